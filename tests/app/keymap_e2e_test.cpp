// A keyboard map change while the real binary runs: xmodmap swaps the a and b keys, and the next
// Text command still types a, then b, on the keys that now carry them, delivered either way; it
// swaps w and z, and a hot key recorded as Control-w on the old w key follows w with XTest delivery.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/layouts.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

bool Xmodmap(const std::vector<std::string> &expressions) {
    testsupport::SpawnOptions so;
    so.argv = {"xmodmap"};
    for (const std::string &e : expressions) so.argv.insert(so.argv.end(), {"-e", e});
    pid_t pid = testsupport::Spawn(so);
    int status = -1;
    return pid > 0 && testsupport::WaitChild(pid, 5000, &status) && status == 0;
}

// Whether `keycode` is one of the modifier map's keys (XTest delivery presses Control as a key).
bool IsModifierKey(Display *d, unsigned keycode) {
    XModifierKeymap *m = XGetModifierMapping(d);
    bool found = false;
    for (int i = 0; m && i < 8 * m->max_keypermod; ++i) found = found || m->modifiermap[i] == keycode;
    if (m) XFreeModifiermap(m);
    return found;
}

TEST(KeymapE2E, AfterXmodmapSwapsTwoLettersTextTypesTheIntendedOnes) {
    Display *d = OpenTestDisplay();
    const int ka = XKeysymToKeycode(d, XK_a), kb = XKeysymToKeycode(d, XK_b);
    for (bool xtest : {false, true}) {
        SCOPED_TRACE(xtest ? "XTest delivery" : "synthetic delivery");
        TempInstallDir dir;
        QuorvatPath = dir.path();
        WriteBehaviourOptions(xtest ? BehaveXTest : 0);
        WriteTestPlugin("Probe.probe", {DiagonalAction(CmdText, "ab")});

        QuorvatProcess q;
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        Probe probe("probe", "Probe", "probe", 300, 200, 400, 400);
        ASSERT_TRUE(probe.Map());
        ASSERT_TRUE(Xmodmap({"keycode " + std::to_string(ka) + " = b B", "keycode " + std::to_string(kb) + " = a A"}));
        DrawStroke(d, 320, 220, 10, 10, 20);
        bool typed = probe.WaitForEvent([&](const ProbeEvent &) { return probe.Count(KeyRelease) >= 2; });
        ASSERT_TRUE(Xmodmap({"keycode " + std::to_string(ka) + " = a A", "keycode " + std::to_string(kb) + " = b B"}));
        ASSERT_TRUE(typed) << "no keys arrived";
        std::vector<unsigned> pressed;
        for (const ProbeEvent &e : probe.events())
            if (e.type == KeyPress) pressed.push_back(e.keycode);
        EXPECT_EQ(pressed, (std::vector<unsigned>{unsigned(kb), unsigned(ka)})) << "a is now on the old b key";
    }
    XCloseDisplay(d);
}

// As on a French keyboard, where z sits on the key that is w on a US one: a hot key stored with
// the old w key's code still sends w with XTest delivery on, after xmodmap swaps the two keys or
// xkbcomp loads the French layout; with every flag off it sends the stored code.
TEST(KeymapE2E, AfterWAndZSwapAHotKeyFollowsItsTextWithXTestAndKeepsItsCodeWithout) {
    Display *d = OpenTestDisplay();
    ASSERT_EQ(XKeysymToKeycode(d, XK_w), 25);
    ASSERT_EQ(XKeysymToKeycode(d, XK_z), 52);
    struct Case {
        const char *name;
        bool xtest;
        bool french;  // xkbcomp loads the French layout; else xmodmap swaps w and z
        unsigned sent;
    } cases[] = {{"every flag off", false, false, 25}, {"XTest, xmodmap", true, false, 52}, {"XTest, French layout", true, true, 52}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempInstallDir dir;
        QuorvatPath = dir.path();
        WriteBehaviourOptions(c.xtest ? BehaveXTest : 0);
        QuorvatAction *close = DiagonalAction(CmdHotKey, "Control-w");
        close->cmds[0]->nkeys = 1;
        close->cmds[0]->keycode[0] = 25;
        close->cmds[0]->keystate[0] = ControlMask;
        WriteTestPlugin("Probe.probe", {close});

        QuorvatProcess q;
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        Probe probe("probe", "Probe", "probe", 300, 200, 400, 400);
        ASSERT_TRUE(probe.Map());
        ASSERT_TRUE(c.french ? LoadXkbLayout("fr") : Xmodmap({"keycode 25 = z Z", "keycode 52 = w W"}));
        DrawStroke(d, 320, 220, 10, 10, 20);
        bool sent = probe.WaitForEvent([&](const ProbeEvent &e) { return e.type == KeyRelease && !IsModifierKey(d, e.keycode); });
        ASSERT_TRUE(c.french ? LoadXkbLayout("us") : Xmodmap({"keycode 25 = w W", "keycode 52 = z Z"}));
        ASSERT_TRUE(sent) << "no key arrived";
        std::vector<std::pair<unsigned, unsigned>> pressed;
        for (const ProbeEvent &e : probe.events())
            if (e.type == KeyPress && !IsModifierKey(d, e.keycode)) pressed.push_back({e.keycode, e.state & ControlMask});
        std::vector<std::pair<unsigned, unsigned>> want = {{c.sent, unsigned(ControlMask)}};
        EXPECT_EQ(pressed, want);
    }
    XCloseDisplay(d);
}

}  // namespace
