// The symbol editor in the real program: made hidden at start-up with its window-manager
// properties; then, through the main window's Symbol menu with real input, a new symbol drawn,
// derived and saved (checked in the file), opened again from the chooser by a double click,
// and deleted through the chooser and the confirmation.
#include <gtest/gtest.h>


#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/runner.h"
#include "support/xserver.h"
#include "ui/main/menubar.h"

namespace {

constexpr int kLogoHeight = 57;

// The top-level window of that name, mapped or not.
Window WindowNamed(Display *d, const char *name) {
    Window r, parent, *kids = nullptr, found = None;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n);
    for (unsigned i = 0; i < n && !found; ++i) {
        char *wname = nullptr;
        if (XFetchName(d, kids[i], &wname) && wname) {
            if (std::strcmp(wname, name) == 0) found = kids[i];
            XFree(wname);
        }
    }
    if (kids) XFree(kids);
    return found;
}

// A shown override-redirect window of that width: the chooser (319) or the confirmation (332).
Window ShownDialog(Display *d, int width) {
    return ShownOverrideWindow(d, [width](const XWindowAttributes &wa) { return wa.width == width; });
}

bool Viewable(Display *d, Window w) {
    XWindowAttributes wa;
    return w && XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable;
}

// The server's clock now, from the time stamp of a property change on a window of our own.
Time ServerTime(Display *d) {
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    Window w = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(d, w, PropertyChangeMask, &e);
    XDestroyWindow(d, w);
    return e.xproperty.time;
}

// The shown child at (x, y) of a window: Next, Finish and Save share one place.
Window ShownChildAt(Display *d, Window parent, int x, int y) {
    Window r, p, *kids = nullptr, found = None;
    unsigned n = 0;
    XQueryTree(d, parent, &r, &p, &kids, &n);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, kids[i], &wa) && wa.map_state == IsViewable && wa.x == x && wa.y == y)
            found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

class SymbolEditorE2E : public ::testing::Test {
protected:
    void SetUp() override {
        InitQuorvatDisplayForTest();  // the label font, to find the menu titles as the program lays them out
        d = OpenTestDisplay();
        ASSERT_TRUE(q.Start(dir));
        mainWindow = q.WaitForMappedWindow("Quorvat");
        ASSERT_NE(mainWindow, Window(None));
        ASSERT_TRUE(WaitFor([&] { return (editor = WindowNamed(d, "Quorvat: Symbol Editor")) != None; }));
    }
    void TearDown() override { XCloseDisplay(d); }

    bool MoveInto(Window w, int x, int y) {
        int rx, ry;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
        return MovePointer(rx, ry);
    }
    bool ClickIn(Window w, int x, int y, unsigned button = Button1) {
        return MoveInto(w, x, y) && PressButton(button) && ReleaseButton(button);
    }
    // Press on the menu title "Symbol", release on its item (0 New, 1 Edit, 2 Delete).
    void SymbolMenu(int item) {
        auto w = [](const XChar *s) { return XTextWidth(labelFontinfo, s, int(std::strlen(s))); };
        int ih = labelFontinfo->max_bounds.ascent + labelFontinfo->max_bounds.descent + 6;
        int x = 8 + w(labelPlugIn) + 16 + w(labelAction) + 16;
        int rx, ry;
        Window child;
        XTranslateCoordinates(d, mainWindow, DefaultRootWindow(d), x + 4, ih / 2, &rx, &ry, &child);
        ASSERT_TRUE(MovePointer(rx, ry) && PressButton(Button1));
        ASSERT_TRUE(MovePointer(rx + 2, ry + ih / 2 + 8 + ih * item + ih / 2));
        ASSERT_TRUE(MovePointer(rx + 4, ry + ih / 2 + 8 + ih * item + ih / 2));
        ASSERT_TRUE(ReleaseButton(Button1));
    }
    void ClickEditor(int x, int y) { ASSERT_TRUE(ClickIn(editor, x, y)); }
    void ClickEditorButton(int bx) { ClickEditor(bx + 32, 414 + 12); }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    Window mainWindow = None, editor = None;
};

TEST_F(SymbolEditorE2E, StartsHiddenWithItsWindowManagerProperties) {
    EXPECT_FALSE(Viewable(d, editor));
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(d, editor, &wa));
    EXPECT_EQ(wa.width, 560);
    EXPECT_EQ(wa.height, 454);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(d, editor, &hint));
    EXPECT_STREQ(hint.res_name, "SymbolEditor");
    EXPECT_STREQ(hint.res_class, "Quorvat");
    XFree(hint.res_name);
    XFree(hint.res_class);
    Atom *protocols = nullptr;
    int n = 0;
    ASSERT_TRUE(XGetWMProtocols(d, editor, &protocols, &n));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(protocols[0], XInternAtom(d, "WM_DELETE_WINDOW", False));
    XFree(protocols);
}

TEST_F(SymbolEditorE2E, NewSymbolIsSavedThenEditedAndDeletedThroughTheMenu) {
    SymbolMenu(0);
    ASSERT_TRUE(WaitFor([&] { return Viewable(d, editor); })) << "Symbol > New opens the editor";
    for (auto [x, y] : {std::pair{16 + 40, 100 + 40}, {16 + 200, 100 + 40}, {16 + 201, 100 + 41}})
        ClickEditor(x, y);  // a line along row 3, closed on its end
    for (const char *step : {"Next", "Finish"}) {  // one place, so wait for the next button there
        Window shown = ShownChildAt(d, editor, 400, 414);
        ClickEditorButton(400);
        ASSERT_TRUE(WaitFor([&] {
            Window now = ShownChildAt(d, editor, 400, 414);
            return now != None && now != shown;
        })) << step << " does not lead on";
    }
    ASSERT_TRUE(ClickIn(editor, 16 + 100, 100 + 12));  // the name field takes the focus
    for (KeySym k : {XK_z, XK_z}) ASSERT_TRUE(TypeKeysym(k));
    ClickEditorButton(400);  // Save
    std::string file = dir.Sub("symbols/zz.qls");
    ASSERT_TRUE(WaitFor([&] { return FileExists(file) && !Viewable(d, editor); }));
    std::string bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 441u);
    EXPECT_EQ(bytes.substr(13, 3), std::string("zz\0", 3));
    EXPECT_EQ(bytes[45], 2);
    EXPECT_EQ(bytes.substr(305 + 4 * 3, 4), std::string("\xf8\xff\xff\x00", 4)) << "row 3, cells 3 to 23";

    SymbolMenu(1);  // Edit: the new symbol stands first in the chooser
    Window chooser = None;
    ASSERT_TRUE(WaitFor([&] { return (chooser = ShownDialog(d, 319)) != None; }));
    ASSERT_TRUE(MoveInto(chooser, 4 + 8 + 30, kLogoHeight + 8 + 8 + 10));
    ASSERT_TRUE(DoubleClick(Button1));  // chosen
    Time chosen = ServerTime(d);
    ASSERT_TRUE(WaitFor([&] { return Viewable(d, editor) && !Viewable(d, chooser); }));
    // The editor maps before it paints: wait for the picture, not only for the window.
    WaitFor([&] { return PixelAt(d, editor, 16 + 40 - 3, 100 + 40 - 3) == 0x000000u; });
    EXPECT_PIXEL(d, editor, 16 + 40 - 3, 100 + 40 - 3, 0x000000u) << "the saved vector is shown";
    ClickEditorButton(480);  // Cancel
    ASSERT_TRUE(WaitFor([&] { return !Viewable(d, editor); }));

    SymbolMenu(2);  // Delete
    ASSERT_TRUE(WaitFor([&] { return (chooser = ShownDialog(d, 319)) != None; }));
    // A single click, well after the double click of Edit.
    ASSERT_TRUE(WaitFor([&] { return ServerTime(d) - chosen > 600; }, 2000));
    XWindowAttributes wa;
    XGetWindowAttributes(d, chooser, &wa);
    ASSERT_TRUE(ClickIn(chooser, 4 + 8 + 30, kLogoHeight + 8 + 8 + 10));
    ASSERT_TRUE(ClickIn(chooser, wa.width - 144 + 32, wa.height - 32 + 12));  // OK
    Window confirm = None;
    ASSERT_TRUE(WaitFor([&] { return (confirm = ShownDialog(d, 332)) != None; }));
    XGetWindowAttributes(d, confirm, &wa);
    ASSERT_TRUE(ClickIn(confirm, wa.width - 144 + 32, wa.height - 32 + 12));  // Yes
    EXPECT_TRUE(WaitFor([&] { return !FileExists(file); })) << "the symbol file is deleted";
    EXPECT_EQ(q.Stderr(), "");
}

}  // namespace
