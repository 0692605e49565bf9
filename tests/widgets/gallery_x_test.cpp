// The widget gallery: one window holding one of each widget of the toolkit, with a menu bar
// entry and a cascade open, saved as a PNG so a person can look at the toolkit.
// scripts/widget-gallery runs it; the picture goes to $QUORVAT_GALLERY_PNG, else to the test
// output directory. The checks are only that each widget drew something of its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/spawn.h"
#include "support/xserver.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"
#include "widgets/logo.h"
#include "widgets/menu.h"
#include "widgets/scrollbar.h"
#include "widgets/tabbar.h"
#include "widgets/textfield.h"
#include "widgets/textlist.h"
#include "widget_events.h"

namespace {

constexpr int kX = 20, kY = 20, kW = 560, kH = 520;  // the lowest 180 rows hold a dialog

void Nothing(XMenu *, void *) {}
void NoTab(XTabBar *, void *, int) {}

XMenu *GalleryMenu(std::initializer_list<const char *> labels) {
    XMenuItem **items = MakeMenuItemArray(int(labels.size()));
    int i = 0;
    for (const char *l : labels) items[i++] = MakeMenuItem(l, Nothing, nullptr);
    return MakeMenu(root, 0, 0, labelFontinfo, items, int(labels.size()));
}

void Settle() {
    PumpWidgets();
    XSync(dpy, False);
    PumpWidgets();
}

void Caption(Window w, int x, int y, const char *text) {
    XSetForeground(dpy, buttongc, black.pixel);
    XDrawString(dpy, w, buttongc, x, y, text, int(std::char_traits<char>::length(text)));
}

TEST(WidgetGallery, OneOfEachWidget) {
    InitQuorvatDisplayForTest();
    MovePointer(1000, 760);
    Window top = MakeTestTopLevel(kX, kY, kW, kH);
    MakeLogo(top, 0, 0, kW, nullptr, "Widget Gallery");
    int y = logoImage->height + 4;

    XMenu *file = GalleryMenu({"New Plugin", "Open...", "Save", "Exit"});
    XMenu *edit = GalleryMenu({"Cut", "Copy", "Paste"});
    XPulldown **entries = MakePulldownArray(3);
    entries[0] = MakePulldown("File", file);
    entries[1] = MakePulldown("Edit", edit);
    entries[2] = MakePulldown("Help", GalleryMenu({"About"}));
    XMenuBar *bar = MakeMenuBar(top, 0, y, kW, labelFontinfo, entries, 3);
    XMapWindow(dpy, bar->window);

    MakeButton(nullptr, top, "OK", nullptr, 130, y + 40);
    XButton *off = MakeButton(nullptr, top, "Cancel", nullptr, 204, y + 40);
    off->state = 0;
    XButton *down = MakeButton(nullptr, top, "Next", nullptr, 278, y + 40);
    down->state = 2;
    XMenu *plugins = GalleryMenu({"Default", "XTerm.XTerm", "Emacs.Emacs"});
    XButton *pull = MakeButtonSized(nullptr, top, "Default", nullptr, 130, y + 80, 160);
    pull->menu = plugins;
    plugins->pulldown = pull;
    SetHandler(pull->wobj, Expose, DrawPulldownButton);
    SetHandler(pull->wobj, ButtonPress, PulldownButtonPress);
    XCheckBox *on = MakeCheckBox(nullptr, top, nullptr, 130, y + 124);
    XCheckBox *unchecked = MakeCheckBox(nullptr, top, nullptr, 130, y + 146);
    unchecked->state = 0;
    ASSERT_TRUE(PumpUntil([&] { return Viewable(bar->window) && Viewable(unchecked->window); }));
    DrawButton(off, nullptr);
    DrawButton(down, nullptr);
    DrawCheckBox(unchecked, nullptr);
    Caption(top, 150, y + 135, "Show splash (on)");
    Caption(top, 150, y + 157, "Show actions (off)");

    // A popup with a cascade, opened and driven the way the main window's popup is.
    XMenu *more = GalleryMenu({"XTerm.xterm", "Editor.editor"});
    XMenuItem **items = MakeMenuItemArray(4);
    const char *labels[] = {"Cut Action", "Copy Action", "Paste Action", "more..."};
    for (int i = 0; i < 4; ++i) items[i] = MakeMenuItem(labels[i], Nothing, nullptr);
    items[3]->submenu = more;
    XMenu *popup = MakeMenu(root, 0, 0, labelFontinfo, items, 4);
    PopUpMenu(kX + 370, kY + y + 40, popup);
    XGrabPointer(dpy, popup->window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    Settle();
    MovePointer(popup->x + 20, popup->y + 3 * popup->itemheight + 10);
    Settle();
    MovePointer(more->x + 20, more->y + more->itemheight / 2 + 4);
    Settle();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(more->window) && more->selected == 0; }));

    // The bar's File entry as if pressed; its menu opens below it.
    XEvent e{};
    e.type = ButtonPress;
    e.xbutton.x = bar->itemx[0];
    e.xbutton.y = 5;
    MenuBarTrackMouse(bar, &e);
    Settle();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(file->window); }));
    file->selected = -1;
    XEvent m = e;
    m.type = MotionNotify;
    m.xmotion.x = 10;
    m.xmotion.y = 2 * file->itemheight + 8;
    MenuTrackMouse(file, &m);
    Settle();

    // A text list with its scrollbar and a row selected, and a symbol icon, passive and clickable.
    static XChar *names[] = {(XChar *)"circle", (XChar *)"zigzag", (XChar *)"arrow left",
                             (XChar *)"arrow right", (XChar *)"check", (XChar *)"cross",
                             (XChar *)"square", (XChar *)"triangle"};
    XTextList *list = MakeTextList(top, 10, y + 175, 120, 84, txtFontinfo);
    XScrollbar *sb = MakeScrollbar(top, 130, y + 175, 84);
    AttachScrollbar(list, sb);
    list->selected = 1;
    static QuorvatSymbol zigzag{};
    const int zx[] = {16, 264, 16, 264}, zy[] = {16, 16, 264, 264};
    zigzag.npoints = 4;
    for (int i = 0; i < 4; ++i) zigzag.x[i + 1] = uint16_t(zx[i]), zigzag.y[i + 1] = uint16_t(zy[i]);
    VectorToBitmap(&zigzag);
    IconWindow *passive = MakeIconWindow(top, 160, y + 175, &zigzag, nullptr);
    IconWindow *clickable = MakeIconWindow(top, 210, y + 175, &zigzag, &zigzag);
    for (Window w : {list->window, sb->window, passive->window, clickable->window}) XMapWindow(dpy, w);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(clickable->window) && Viewable(list->window); }));
    SetListItems(list, names, 8);
    Settle();

    // A tab bar with the third tab selected and a text field on its page; the About dialog below.
    static const XChar *tabs[] = {"HotKey", "Menu", "Text", "Sound"};
    XTabItem **titems = MakeTabItemArray(4);
    for (int i = 0; i < 4; ++i) titems[i] = MakeTabItem(tabs[i], NoTab, nullptr);
    XTabBar *tbar = MakeTabBar(top, 270, y + 144, 280, 80, labelFontinfo, titems, 4);
    tbar->selected = 2;
    TextEditor *field = MakeTextEditor(tbar->window, 12, tbar->itemheight + 18, 200, 24);
    TextEditorInit(field, "Control-x");
    XMapWindow(dpy, field->window);
    XMapWindow(dpy, tbar->window);
    XDialog *dlog = MakeMsgDialog(labelAboutQuorvat, AboutQuorvatMsgs, 300, 50);
    PopUpDialog(dlog, labelAboutQuorvat, kX + 10 + dlog->width / 2, kY + 345 + dlog->height / 2);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(field->window) && Viewable(dlog->window); }));
    Settle();
    EXPECT_PIXEL(dpy, tbar->window, tbar->itemx[2], 2, 0xffffffu);  // the selected tab's frame
    EXPECT_PIXEL(dpy, field->window, 0, 12, 0xc0c0c0u);             // the field's outline

    std::string out = getenv("QUORVAT_GALLERY_PNG") ? getenv("QUORVAT_GALLERY_PNG")
                                                     : testsupport::OutputDir() + "/widget-gallery.png";
    int w = std::max(kW, more->x + more->width - kX) + 16;
    ASSERT_TRUE(WriteScreenAreaPng(dpy, kX - 8, kY - 8, w, kH + 16, out)) << out;
    printf("widget gallery: %s\n", out.c_str());
    EXPECT_EQ(file->selected, 2);
    EXPECT_PIXEL(dpy, on->window, 5, 5, 0xa8a8a8u);
    EXPECT_NE(PixelAt(dpy, passive->window, 4, 4), 0xffffffu) << "the icon's first pixel";
    EXPECT_EQ(PixelAt(dpy, list->window, 110, list->itemheight + 10), 0x000000u) << "selection bar";

    XUngrabPointer(dpy, CurrentTime);
    PopDownMenu(popup);
    PullUpMenu(file);
    XUnmapWindow(dpy, dlog->window);
    XUnmapWindow(dpy, top);
    Settle();
}

}  // namespace
