// The real program's menu bar driven from outside: Options, then Preferences, with XTest.
//
//   Window prefs = OpenPreferencesThroughMenu(d, main);   the mapped preferences dialog, or None
//                                                         (gtest failures say which step failed)
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

Window OpenPreferencesThroughMenu(Display *display, Window main);
