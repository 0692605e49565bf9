// One file per plugin, through the real binary: a plugin read from a file not named after its
// class keeps that file through an action deleted from the popup menu and a new display name,
// and deleting the plugin removes that file, so it does not come back at the next start.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/runner.h"
#include "support/xserver.h"

namespace {

QuorvatAction *NamedAction(const char *name) {
    auto *a = new QuorvatAction{};
    a->sym.npoints = 2;
    a->sym.x[1] = a->sym.y[1] = 16;
    a->sym.x[2] = a->sym.y[2] = 264;
    FieldCopy(a->name, name);
    return a;
}

InputPoint RootPoint(Display *d, Window w, int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    return {rx, ry};
}

// The plugin files whose class field holds cls, by file name.
std::vector<std::string> FilesOfClass(const std::string &dir, const std::string &cls) {
    std::vector<std::string> found;
    DIR *d = opendir(dir.c_str());
    while (struct dirent *e = d ? readdir(d) : nullptr) {
        std::string bytes = ReadFile(dir + "/" + e->d_name);
        if (bytes.size() >= 13 + 128 && std::string(bytes.c_str() + 13 + 64) == cls) found.push_back(e->d_name);
    }
    if (d) closedir(d);
    return found;
}

int ActionsIn(const std::string &fname) {
    QuorvatPlugin p{};
    return ReadPluginActions(fname.c_str(), &p) ? p.nactions : -1;
}

class PluginFileE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        QuorvatPlugin def{};
        FieldCopy(def.appname, "Default");
        FieldCopy(def.classname, "Default");
        ASSERT_NE(UnLoadPlugin(&def, "Default"), nullptr);
        // The Desktop plugin in a file named after neither its class nor the extension.
        QuorvatPlugin desk{};
        FieldCopy(desk.appname, "Desk");
        FieldCopy(desk.classname, "Desktop");
        desk.actions[desk.nactions++] = NamedAction("one");
        desk.actions[desk.nactions++] = NamedAction("two");
        ASSERT_NE(UnLoadPlugin(&desk, "desk"), nullptr);
        ASSERT_EQ(rename(dir.Sub("plugins/desk.qla").c_str(), dir.Sub("plugins/desk").c_str()), 0);
    }
    void TearDown() override { XCloseDisplay(d); }

    // Menu bar entry k's item i: press on the entry, drag down to the item, release. Returns once
    // the menu has gone, so that the dialog the item opens is not taken for it.
    void BarItem(int entryX, int i) {
        InputPoint entry = RootPoint(d, main, entryX, barh / 2);
        ASSERT_TRUE(MovePointer(entry.x, entry.y));
        ASSERT_TRUE(PressButton(1));
        Window shown = None;
        ASSERT_TRUE(WaitFor([&] { return (shown = TopMenuOrDialog(d)) != None; })) << "the menu opens";
        InputPoint menu = RootPoint(d, main, 0, ih + 4);
        ASSERT_TRUE(MovePointer(menu.x + 10, menu.y + i * ih + ih / 2 + 4));
        ASSERT_TRUE(MovePointer(menu.x + 12, menu.y + i * ih + ih / 2 + 4));
        ASSERT_TRUE(ReleaseButton(1));
        ASSERT_TRUE(Gone(shown)) << "the menu closes";
    }
    bool Gone(Window w) {
        return WaitFor([&] {
            XWindowAttributes wa;
            return !XGetWindowAttributes(d, w, &wa) || wa.map_state != IsViewable;
        });
    }
    Window Dialog() {
        Window w = None;
        EXPECT_TRUE(WaitFor([&] {
            return (w = ShownOverrideWindow(d, [](const XWindowAttributes &wa) { return wa.width < 500; })) != None;
        }));
        return w;
    }
    void ClickDialogYes(Window dialog) {
        XWindowAttributes wa;
        ASSERT_TRUE(XGetWindowAttributes(d, dialog, &wa));
        InputPoint yes = RootPoint(d, dialog, wa.width - 144 + 20, wa.height - 32 + 12);
        ASSERT_TRUE(MovePointer(yes.x, yes.y));
        ASSERT_TRUE(Click(1));
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    Window main = None;
    int barh = 0, ih = 0;
};

TEST_F(PluginFileE2E, APluginKeepsTheFileItWasReadFromUntilItIsDeleted) {
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    main = q.WaitForMappedWindow("Quorvat");
    ASSERT_NE(main, Window(None));
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    XWindowAttributes wa;
    ASSERT_TRUE(XQueryTree(d, main, &r, &parent, &kids, &n) && n > 0);
    ASSERT_TRUE(XGetWindowAttributes(d, kids[0], &wa));  // the menu bar comes first
    XFree(kids);
    barh = wa.height;
    ih = barh - 6;
    const int iconY = 4 + barh + 57 + 2 + 26;

    // A short press-drag on the bare desktop (a click, not a stroke) shows the Desktop plugin's
    // two actions; merely crossing the desktop leaves the plugin the main window shows.
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // painted
    std::string showingDefault = WindowPicture(d, main);
    InputPoint inside = RootPoint(d, main, 200, 200);
    ASSERT_TRUE(MovePointer(inside.x, inside.y));
    ASSERT_TRUE(MovePointer(800, 600));
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));
    EXPECT_EQ(WindowPicture(d, main), showingDefault);
    DrawStroke(d, 800, 600, 1, 0, 2);
    ASSERT_TRUE(WaitFor([&] { return WindowPicture(d, main) != showingDefault; }));

    InputPoint cell = RootPoint(d, main, 8 + 30, iconY + 8 + 10);
    ASSERT_TRUE(MovePointer(cell.x, cell.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(d, main, 8 + 1, iconY + 8 - 1) == 0x000000; })) << "selected";
    ASSERT_TRUE(Click(3));
    Window popup = None;
    ASSERT_TRUE(WaitFor([&] {
        popup = ShownOverrideWindow(d, [&](const XWindowAttributes &a) { return a.x == cell.x && a.y == cell.y; });
        return popup != None;
    })) << "the action menu opens";
    ASSERT_TRUE(MovePointer(cell.x + 10, cell.y + 3 * ih + ih / 2 + 4));  // "Delete"
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(WaitFor([&] { return ActionsIn("desk") == 1; })) << "the action is deleted in the plugin's file";
    EXPECT_EQ(FilesOfClass(dir.Sub("plugins"), "Desktop"), std::vector<std::string>{"desk"});
    ASSERT_TRUE(Gone(popup));

    ASSERT_NO_FATAL_FAILURE(BarItem(12, 1));  // Plug-In, Edit: a new display name
    Window editname = Dialog();
    ASSERT_NE(editname, Window(None));
    Window field = None;
    ASSERT_TRUE(XQueryTree(d, editname, &r, &parent, &kids, &n));
    for (unsigned k = 0; k < n; ++k)
        if (XGetWindowAttributes(d, kids[k], &wa) && wa.width == 200) field = kids[k];
    if (kids) XFree(kids);
    ASSERT_NE(field, Window(None)) << "the name field";
    InputPoint f = RootPoint(d, field, 100, 12);
    ASSERT_TRUE(MovePointer(f.x, f.y));
    ASSERT_TRUE(TypeKeysym(XK_e, {XK_Control_L}));
    ASSERT_TRUE(TypeKeysym(XK_2));
    ClickDialogYes(editname);
    EXPECT_TRUE(WaitFor([&] { return std::string(ReadFile(dir.Sub("plugins/desk")).c_str() + 13) == "Desk2"; }))
        << "the new name is written to the plugin's file";
    EXPECT_EQ(FilesOfClass(dir.Sub("plugins"), "Desktop"), std::vector<std::string>{"desk"});
    ASSERT_TRUE(Gone(editname));

    ASSERT_NO_FATAL_FAILURE(BarItem(12, 2));  // Plug-In, Delete
    Window confirm = Dialog();
    ASSERT_NE(confirm, Window(None));
    ClickDialogYes(confirm);
    EXPECT_TRUE(WaitFor([&] { return !FileExists(dir.Sub("plugins/desk")); })) << "its file is deleted";
    EXPECT_TRUE(FilesOfClass(dir.Sub("plugins"), "Desktop").empty()) << "nothing brings it back at the next start";
    EXPECT_TRUE(FileExists(dir.Sub("plugins/Default.qla")));
}

}  // namespace
