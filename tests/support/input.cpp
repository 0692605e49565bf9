// XTest input on its own connection. Each fake event is followed by XSync under an error trap,
// so the server has processed it before the helper returns.
#include "input.h"

#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <set>

#include "xserver.h"

namespace {

Display *inputDisplay = nullptr;
std::set<unsigned> heldButtons, heldKeys;

// At the end of every test, whatever it left pressed (a failed assertion between a press and
// its release) is released, so the next test starts with the pointer and keyboard at rest.
class ReleaseHeldInput : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override {
        for (unsigned b : std::set<unsigned>(heldButtons)) ReleaseButton(b);
        for (unsigned k : std::set<unsigned>(heldKeys))
            XTestFakeKeyEvent(inputDisplay, k, False, CurrentTime);
        heldKeys.clear();
        XSync(inputDisplay, False);
    }
};

bool Checked(Status sent, const char *what) {
    XErrorTrap trap(InputDisplay());
    int code = trap.Sync();
    EXPECT_TRUE(sent) << what << ": XTest refused the request";
    EXPECT_EQ(code, 0) << what << ": X error " << code;
    return sent && code == 0;
}

bool FakeKey(KeySym keysym, Bool down) {
    KeyCode code = XKeysymToKeycode(InputDisplay(), keysym);
    EXPECT_NE(code, 0) << "no key for keysym " << XKeysymToString(keysym);
    if (!code) return false;
    if (down)
        heldKeys.insert(code);
    else
        heldKeys.erase(code);
    return Checked(XTestFakeKeyEvent(InputDisplay(), code, down, CurrentTime),
                   down ? "KeyDown" : "KeyUp");
}

}  // namespace

Display *InputDisplay() {
    if (!inputDisplay) {
        inputDisplay = OpenTestDisplay();
        int ev, err, major, minor;
        if (!XTestQueryExtension(inputDisplay, &ev, &err, &major, &minor))
            ADD_FAILURE() << "the server has no XTest extension";
        XTestGrabControl(inputDisplay, True);  // input still flows while another client grabs the server
        ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldInput);
    }
    return inputDisplay;
}

bool MovePointer(int x, int y) {
    return Checked(XTestFakeMotionEvent(InputDisplay(), 0, x, y, CurrentTime), "MovePointer");
}

bool PressButton(unsigned button) {
    heldButtons.insert(button);
    return Checked(XTestFakeButtonEvent(InputDisplay(), button, True, CurrentTime), "PressButton");
}

bool ReleaseButton(unsigned button) {
    heldButtons.erase(button);
    return Checked(XTestFakeButtonEvent(InputDisplay(), button, False, CurrentTime),
                   "ReleaseButton");
}

bool Click(unsigned button) { return PressButton(button) && ReleaseButton(button); }

bool DoubleClick(unsigned button) {
    Status sent = True;
    for (int i = 0; i < 4; ++i) sent = XTestFakeButtonEvent(InputDisplay(), button, i % 2 == 0, CurrentTime) && sent;
    return Checked(sent, "DoubleClick");
}

bool DragPath(unsigned button, const std::vector<InputPoint> &path) {
    if (path.empty()) return false;
    bool ok = MovePointer(path[0].x, path[0].y) && PressButton(button);
    for (size_t i = 1; ok && i < path.size(); ++i) ok = MovePointer(path[i].x, path[i].y);
    return ReleaseButton(button) && ok;
}

bool KeyDown(KeySym keysym) { return FakeKey(keysym, True); }

bool KeyUp(KeySym keysym) { return FakeKey(keysym, False); }

bool TypeKeysym(KeySym keysym, const std::vector<KeySym> &modifiers) {
    bool ok = true;
    size_t down = 0;
    while (ok && down < modifiers.size()) {
        ok = KeyDown(modifiers[down]);
        if (ok) ++down;
    }
    if (ok) ok = KeyDown(keysym) && KeyUp(keysym);
    while (down > 0) ok = KeyUp(modifiers[--down]) && ok;
    return ok;
}
