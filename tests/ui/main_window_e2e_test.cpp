// The main window of the real quorvat binary, driven from outside: the Default plugin's icons on
// the grid at start-up, Exit through the menu bar and its confirmation (status 0, no file
// written), and the window manager's close, which only hides the window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/runner.h"
#include "support/symbol_points.h"
#include "support/wm.h"
#include "support/xserver.h"
#include "widgets/icon.h"

namespace {

constexpr uint32_t kBlue = 0x000079, kWhite = 0xffffff;

QuorvatAction *ShapeAction(const char *name, const std::vector<std::pair<int, int>> &points) {
    auto *a = new QuorvatAction{};
    a->sym = SymbolThrough(points);
    VectorToBitmap(&a->sym);
    FieldCopy(a->name, name);
    return a;
}

// The Default plugin of a few actions, each with a drawn shape.
void WriteDefaultPlugin() {
    QuorvatPlugin p{};
    FieldCopy(p.appname, "Default");
    FieldCopy(p.classname, "Default");
    p.actions[p.nactions++] = ShapeAction("Close Window", {{16, 16}, {264, 264}, {16, 264}, {264, 16}});
    p.actions[p.nactions++] = ShapeAction("Back", {{264, 136}, {16, 136}, {80, 72}});
    p.actions[p.nactions++] = ShapeAction("Forward", {{16, 136}, {264, 136}, {200, 72}});
    p.actions[p.nactions++] = ShapeAction("Scroll Down", {{136, 16}, {136, 264}});
    p.actions[p.nactions++] = ShapeAction("Terminal", {{16, 16}, {16, 264}, {264, 264}});
    ASSERT_NE(UnLoadPlugin(&p, "Default"), nullptr);
}

struct Rect {
    int x, y, w, h;
};

// The first child of the main window, in creation order, is its menu bar.
Rect MenuBarOf(Display *d, Window main) {
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    Rect bar{0, 0, 0, 0};
    if (XQueryTree(d, main, &r, &parent, &kids, &n) && n > 0) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, kids[0], &wa)) bar = {wa.x, wa.y, wa.width, wa.height};
    }
    if (kids) XFree(kids);
    return bar;
}

// The confirmation dialog is the only such window of its width.
Window PopupOfWidth(Display *d, int width) {
    return ShownOverrideWindow(d, [width](const XWindowAttributes &wa) { return wa.width == width; });
}

Window PopupAt(Display *d, int x, int y, int height) {
    return ShownOverrideWindow(
        d, [=](const XWindowAttributes &wa) { return wa.x == x && wa.y == y && wa.height == height; });
}

InputPoint RootPoint(Display *d, Window w, int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    return {rx, ry};
}

bool InkIn(Display *d, Window w, int x, int y, int width, int height, uint32_t rgb) {
    XImage *img = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    bool found = false;
    for (int j = 0; img && j < height && !found; ++j)
        for (int i = 0; i < width && !found; ++i) found = (XGetPixel(img, i, j) & 0xffffff) == rgb;
    if (img) XDestroyImage(img);
    return found;
}

class MainWindowE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        WriteDefaultPlugin();
    }
    void TearDown() override { XCloseDisplay(d); }
    void StartQuorvat() {
        ASSERT_TRUE(q.Start(dir));
        main = q.WaitForMappedWindow("Quorvat");
        ASSERT_NE(main, Window(None));
        bar = MenuBarOf(d, main);
        ASSERT_GT(bar.h, 6);
    }
    // The grid's top from the menu bar and the logo picture (57 rows), as the window lays it out.
    int IconY() const { return 4 + bar.h + 57 + 2 + 26; }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    Window main = None;
    Rect bar{};
};

TEST_F(MainWindowE2E, StartUpShowsTheDefaultPluginsIconsInTheGrid) {
    StartQuorvat();
    const int y = IconY() + 8;
    // Five actions: icons in the first five cells of the first row, none in the sixth.
    for (int col = 0; col < 6; ++col) {
        const int x = 8 + 72 * col + 16;
        bool drawn = false;
        WaitFor([&] { return (drawn = InkIn(d, main, x, y, 32, 32, kBlue)) || col == 5; });
        EXPECT_EQ(drawn, col < 5) << "column " << col;
    }
    EXPECT_PIXEL(d, main, 8 + 72 * 5 + 2, y + 40, kWhite);
    DumpWindowPng(d, main, "main-window");
    q.Kill();
}

TEST_F(MainWindowE2E, ExitAsksAndYesEndsWithStatusZeroWritingNothing) {
    const std::string pluginBefore = ReadFile(dir.Sub("plugins/Default.qla"));
    const std::string optionsBefore = ReadFile(dir.Sub("options/default.user"));
    StartQuorvat();
    const int ih = bar.h - 6;  // the bar is one menu row and 6 pixels high
    InputPoint entry = RootPoint(d, main, 12, bar.h / 2);
    ASSERT_TRUE(MovePointer(entry.x, entry.y));
    ASSERT_TRUE(PressButton(1));
    InputPoint menu = RootPoint(d, main, 0, ih + 4);
    ASSERT_TRUE(MovePointer(menu.x + 10, menu.y + 5 * ih + ih / 2 + 4));  // "Exit", the sixth item
    ASSERT_TRUE(ReleaseButton(1));
    Window dialog = None;
    ASSERT_TRUE(WaitFor([&] { return (dialog = PopupOfWidth(d, 332)) != None; })) << "no confirmation";
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(d, dialog, &wa));
    EXPECT_TRUE(q.Running()) << "asking is all that Exit does";
    InputPoint yes = RootPoint(d, dialog, wa.width - 144 + 20, wa.height - 32 + 12);
    ASSERT_TRUE(MovePointer(yes.x, yes.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(q.WaitForExit(5000));
    EXPECT_EQ(q.exit_status(), 0);
    EXPECT_EQ(ReadFile(dir.Sub("plugins/Default.qla")), pluginBefore);
    EXPECT_EQ(ReadFile(dir.Sub("options/default.user")), optionsBefore);
}

// The right button is the draw button here: a short press on the grid reaches the window as the
// click that gesture capture passes on, and must still open the action menu.
TEST_F(MainWindowE2E, SelectThenDeleteThroughTheRightButtonMenuRewritesThePlugin) {
    StartQuorvat();
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    const int ih = bar.h - 6;  // menus share the bar's row height
    InputPoint cell = RootPoint(d, main, 8 + 72 + 30, IconY() + 8 + 10);  // "Back"
    ASSERT_TRUE(MovePointer(cell.x, cell.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(d, main, 8 + 72 + 1, IconY() + 8 - 1) == 0x000000; }))
        << "the selection is highlighted";
    ASSERT_TRUE(Click(3));
    Window menu = None;
    ASSERT_TRUE(WaitFor([&] { return (menu = PopupAt(d, cell.x, cell.y, 8 * ih + 6)) != None; }))
        << "the action menu of eight items opens at the pointer";
    ASSERT_TRUE(MovePointer(cell.x + 10, cell.y + 3 * ih + ih / 2 + 4));  // "Delete"
    ASSERT_TRUE(Click(1));
    QuorvatPlugin back{};
    std::vector<std::string> names;
    ASSERT_TRUE(WaitFor([&] {
        back = QuorvatPlugin{};
        names.clear();
        if (!ReadPluginActions("Default.qla", &back)) return false;
        for (int k = 0; k < back.nactions; ++k) names.push_back(back.actions[k]->name);
        return back.nactions == 4;
    })) << "the plugin file still holds " << int(back.nactions) << " actions";
    EXPECT_EQ(names, (std::vector<std::string>{"Close Window", "Forward", "Scroll Down", "Terminal"}));
    q.Kill();
}

TEST_F(MainWindowE2E, TheWindowManagersCloseOnlyHidesTheWindow) {
    StartTwm();
    StartQuorvat();
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // start-up done: the message meets the main loop
    SendDeleteWindow(d, main);
    EXPECT_TRUE(WaitFor([&] {
        XWindowAttributes wa;
        return XGetWindowAttributes(d, main, &wa) && wa.map_state != IsViewable;
    }));
    EXPECT_TRUE(q.Running());
    q.Kill();
    StopTwm();
}

}  // namespace
