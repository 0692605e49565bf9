// Choosing items of the main window's menu bar; see main_menu.h.
#include "main_menu.h"

#include <cstring>

#include "input.h"
#include "runner.h"
#include "runtime/base_display.h"
#include "xserver.h"

bool ChooseMenuItem(Display *d, Window main, int column, int row) {
    XFontStruct *label = XLoadQueryFont(d, buttonFontname);
    if (!label) label = XLoadQueryFont(d, "fixed");
    EXPECT_NE(label, nullptr);
    if (!label) return false;
    // The menu bar's entries stand from x 8 on, each its label's width and 16 apart.
    const char *titles[] = {"Plug-In", "Action", "Symbol", "Options", "Help"};
    int x = 8;
    for (int i = 0; i < column && i < 5; ++i) x += XTextWidth(label, titles[i], int(std::strlen(titles[i]))) + 16;
    int pitch = label->max_bounds.ascent + label->max_bounds.descent + 6;
    XFreeFont(d, label);
    RootRect m = RootRectOf(d, main);
    Window menu = None;
    bool opened = MovePointer(m.x + x + 10, m.y + 8) && PressButton(1) &&
                  WaitFor([&] { return (menu = TopMenuOrDialog(d)) != None; });
    EXPECT_TRUE(opened) << "menu " << column << " opens";
    if (!opened) return false;
    RootRect mr = RootRectOf(d, menu);
    int y = mr.y + 4 + row * pitch + pitch / 2;
    bool chosen = MovePointer(mr.x + 20, y) && MovePointer(mr.x + 22, y) && ReleaseButton(1);
    EXPECT_TRUE(chosen) << "item " << row << " of menu " << column;
    return chosen;
}

Window OpenPreferencesThroughMenu(Display *d, Window main) {
    Window prefs = None;
    bool shown = ChooseMenuItem(d, main, 3, 0) &&
                 WaitFor([&] { return (prefs = FindMappedWindow(d, "Quorvat.Preferences")) != None; });
    EXPECT_TRUE(shown) << "Preferences maps the dialog";
    return prefs;
}
