// Opening the preferences through the main window's menu bar; see main_menu.h.
#include "main_menu.h"

#include <cstring>

#include "input.h"
#include "runner.h"
#include "runtime/base_display.h"
#include "xserver.h"

Window OpenPreferencesThroughMenu(Display *d, Window main) {
    XFontStruct *label = XLoadQueryFont(d, buttonFontname);
    if (!label) label = XLoadQueryFont(d, "fixed");
    EXPECT_NE(label, nullptr);
    if (!label) return None;
    // The Options entry of the menu bar at the top of the main window, after three entries.
    int x = 8;
    for (const char *s : {"Plug-In", "Action", "Symbol"}) x += XTextWidth(label, s, int(std::strlen(s))) + 16;
    int row = label->max_bounds.ascent + label->max_bounds.descent + 6;
    XFreeFont(d, label);
    RootRect m = RootRectOf(d, main);
    Window menu = None, prefs = None;
    bool opened = MovePointer(m.x + x + 10, m.y + 8) && PressButton(1) &&
                  WaitFor([&] { return (menu = TopMenuOrDialog(d)) != None; });
    EXPECT_TRUE(opened) << "the Options menu opens";
    if (!opened) return None;
    RootRect mr = RootRectOf(d, menu);
    bool chosen = MovePointer(mr.x + 20, mr.y + 4 + row / 2) && MovePointer(mr.x + 22, mr.y + 4 + row / 2) &&
                  ReleaseButton(1) &&
                  WaitFor([&] { return (prefs = FindMappedWindow(d, "Quorvat.Preferences")) != None; });
    EXPECT_TRUE(chosen) << "Preferences maps the dialog";
    return prefs;
}
