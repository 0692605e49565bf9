// Window objects and the dispatch of one event: which object receives it, the default object,
// types outside the core range, a table far beyond 128 entries, and the window-manager close.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "tests/support/xserver.h"

namespace {

struct Received {
    void *obj = nullptr;
    int type = 0;
    int calls = 0;
};
Received received;

void Record(void *obj, XEvent *e) {
    received.obj = obj;
    received.type = e->type;
    ++received.calls;
}

// A window id that no server window has; each test takes its own range.
Window FakeWindow(int n) { return Window(0x7f000000 + n); }

XEvent EventFor(Window w, int type) {
    XEvent e{};
    e.type = type;
    e.xany.window = w;
    return e;
}

void Dispatch(Window w, int type) {
    received = Received{};
    XEvent e = EventFor(w, type);
    DispatchEvent(&e);
}

WindowObj *ObjectRecording(Window w, void *owner, int type) {
    WindowObj *o = AllocWindowObj(w, owner);
    EXPECT_EQ(SetHandler(o, type, Record), 1);
    return o;
}

}  // namespace

TEST(Dispatch, LaterOfTwoObjectsForOneWindowReceivesItsEvents) {
    int first, second;
    WindowObj *a = ObjectRecording(FakeWindow(1), &first, ButtonPress);
    WindowObj *b = ObjectRecording(FakeWindow(1), &second, ButtonPress);
    Dispatch(FakeWindow(1), ButtonPress);
    EXPECT_EQ(received.obj, &second);
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(HasWindowObj(FakeWindow(1)), a);
    Dispatch(FakeWindow(1), KeyPress);  // never registered: NoHandler
    EXPECT_EQ(received.calls, 0);
    ReleaseWindowObj(b);
    ReleaseWindowObj(a);
}

TEST(Dispatch, WindowsWithoutAnObjectReachTheDefaultObject) {
    int owner;
    WindowObj *saved = defaultWindowObj;
    defaultWindowObj = ObjectRecording(Window(1), &owner, EnterNotify);
    Dispatch(FakeWindow(100), EnterNotify);
    EXPECT_EQ(received.obj, &owner);
    EXPECT_EQ(received.type, EnterNotify);
    Dispatch(FakeWindow(100), ButtonPress);
    EXPECT_EQ(received.calls, 0);
    ReleaseWindowObj(defaultWindowObj);
    defaultWindowObj = saved;
}

TEST(Dispatch, TypesOutsideTheCoreRangeAreReportedAndDropped) {
    int owner;
    WindowObj *saved = defaultWindowObj;
    defaultWindowObj = AllocWindowObj(Window(1), &owner);
    for (int t = 2; t < kEventTypes; ++t) SetHandler(defaultWindowObj, t, Record);
    for (int type : {64, 35, 1, 0, 127}) {
        testing::internal::CaptureStdout();
        Dispatch(FakeWindow(200), type);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Unknown event type " + std::to_string(type) + "\n");
        EXPECT_EQ(received.calls, 0) << type;
    }
    testing::internal::CaptureStdout();
    Dispatch(FakeWindow(200), MappingNotify);  // 34, the last core type
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(received.calls, 1);
    ReleaseWindowObj(defaultWindowObj);
    defaultWindowObj = saved;
}

TEST(Dispatch, SetHandlerTakesOnlyTypesZeroTo34) {
    WindowObj *o = AllocWindowObj(FakeWindow(300), nullptr);
    for (int type : {-1, 35, 64, 1000}) EXPECT_EQ(SetHandler(o, type, Record), 0) << type;
    for (int type = 0; type <= 34; ++type) EXPECT_EQ(SetHandler(o, type, Record), 1) << type;
    for (EventHandler h : o->eh) EXPECT_EQ(h, Record);
    EXPECT_EQ(SetHandler(nullptr, KeyPress, Record), 0);
    ReleaseWindowObj(o);
}

TEST(Dispatch, TenThousandEntriesNeverMoveAndStillDispatch) {
    constexpr int kMany = 10000;
    std::vector<WindowObj *> entries;
    std::vector<int> owners(kMany);
    int before = nWindowObjects;
    for (int i = 0; i < kMany; ++i)
        entries.push_back(ObjectRecording(FakeWindow(1000 + i), &owners[size_t(i)], KeyPress));
    EXPECT_EQ(nWindowObjects, before + kMany);
    for (int i = 0; i < kMany; ++i) {
        ASSERT_EQ(entries[size_t(i)]->window, FakeWindow(1000 + i)) << "entry " << i << " moved";
        ASSERT_EQ(entries[size_t(i)]->obj, &owners[size_t(i)]);
    }
    for (int i : {0, 127, 128, 129, 4999, kMany - 1}) {
        Dispatch(FakeWindow(1000 + i), KeyPress);
        EXPECT_EQ(received.obj, &owners[size_t(i)]) << i;
        EXPECT_EQ(HasWindowObj(FakeWindow(1000 + i)), entries[size_t(i)]);
    }
    for (WindowObj *e : entries) ReleaseWindowObj(e);
    EXPECT_EQ(nWindowObjects, before);
}

TEST(Dispatch, ReleasedEntriesAreReusedAndNoLongerServeTheirWindow) {
    int owner;
    WindowObj *old = ObjectRecording(FakeWindow(20000), &owner, KeyPress);
    ReleaseWindowObj(old);
    EXPECT_EQ(HasWindowObj(FakeWindow(20000)), nullptr);
    Dispatch(FakeWindow(20000), KeyPress);
    EXPECT_NE(received.obj, &owner);
    WindowObj *fresh = AllocWindowObj(FakeWindow(20001), nullptr);
    EXPECT_EQ(fresh, old);
    for (EventHandler h : fresh->eh) EXPECT_EQ(h, NoHandler);
    EXPECT_EQ(fresh->obj, nullptr);
    EXPECT_EQ(HasWindowObj(FakeWindow(20001)), fresh);
    // Menus rebuilt over and over give back what they took: the same entry serves every round.
    int inUse = nWindowObjects;
    WindowObj *reused = nullptr;
    for (int round = 0; round < 1000; ++round) {
        WindowObj *menu = AllocWindowObj(FakeWindow(20002), nullptr);
        if (round == 0) reused = menu;
        ASSERT_EQ(menu, reused) << "round " << round;
        ReleaseWindowObj(menu);
    }
    EXPECT_EQ(nWindowObjects, inUse);
    ReleaseWindowObj(fresh);
}

TEST(Dispatch, ButtonToMotionMask) {
    const struct {
        int button;
        long mask;
    } rows[] = {{1, Button1MotionMask}, {2, Button2MotionMask}, {3, Button3MotionMask},
                {4, Button4MotionMask}, {5, Button5MotionMask}, {0, 1024}, {7, 1024}, {-1, 1024}};
    for (const auto &r : rows) EXPECT_EQ(ButtonToMotionMask(r.button), r.mask) << r.button;
    EXPECT_EQ(Button1MotionMask, 256);
    EXPECT_EQ(Button5MotionMask, 4096);
}

namespace {

// A top-level window of dpy, mapped, with WMClientMessage as its ClientMessage handler.
Window MappedWindowWithCloseHandler() {
    Window w = XCreateSimpleWindow(dpy, root, 10, 10, 50, 50, 0, black.pixel, white.pixel);
    SetHandler(AllocWindowObj(w, nullptr), ClientMessage, WMClientMessage);
    XMapWindow(dpy, w);
    XSync(dpy, False);
    return w;
}

int MapState(Display *d, Window w) {
    XWindowAttributes wa;
    XGetWindowAttributes(d, w, &wa);
    return wa.map_state;
}

// Sends the message as a window manager would, then dispatches what dpy receives.
void CloseFromOutside(Display *wm, Window w, Atom type, Atom data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(data);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(wm, w, False, NoEventMask, &e);
    XSync(wm, False);
    ASSERT_TRUE(WaitFor([] { return XPending(dpy) > 0; }));
    while (XPending(dpy)) {
        XEvent got;
        XNextEvent(dpy, &got);
        DispatchEvent(&got);
    }
}

}  // namespace

TEST(WMClientMessage, DeleteWindowHidesTheWindowAndOtherMessagesDoNot) {
    InitQuorvatDisplayForTest();
    ASSERT_NE(wm_delete, None);
    ASSERT_NE(wm_protocols, None);
    Display *wm = OpenTestDisplay();
    Window w = MappedWindowWithCloseHandler();
    ASSERT_TRUE(WaitFor([&] { return MapState(wm, w) == IsViewable; }));

    const struct {
        Atom type, data;
        int mapState;
    } rows[] = {
        {wm_protocols, XInternAtom(wm, "WM_TAKE_FOCUS", False), IsViewable},
        {XInternAtom(wm, "SOMETHING_ELSE", False), wm_delete, IsViewable},
        {wm_protocols, wm_delete, IsUnmapped},
    };
    for (const auto &r : rows) {
        CloseFromOutside(wm, w, r.type, r.data);
        XSync(dpy, False);
        EXPECT_EQ(MapState(wm, w), r.mapState) << XGetAtomName(wm, r.type);
    }
    XMapWindow(dpy, w);  // hidden, not destroyed: it can be shown again
    XSync(dpy, False);
    EXPECT_TRUE(WaitFor([&] { return MapState(wm, w) == IsViewable; }));
    XDestroyWindow(dpy, w);
    XCloseDisplay(wm);
}
