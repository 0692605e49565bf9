// The real program's menu bar driven from outside with XTest.
//
//   ChooseMenuItem(d, main, 2, 1)                  presses on the third menu (Symbol), releases
//                                                  on its second item (Edit); false, with gtest
//                                                  failures saying which step failed, otherwise
//   Window prefs = OpenPreferencesThroughMenu(d, main);   Options, Preferences: the mapped
//                                                  preferences dialog, or None
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

bool ChooseMenuItem(Display *display, Window main, int column, int row);
Window OpenPreferencesThroughMenu(Display *display, Window main);
