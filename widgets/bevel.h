// The two-pixel frame that every widget draws around itself.
#pragma once

#include <X11/Xlib.h>

enum BevelStyle { BevelSunken = 0, BevelRaised = 1, BevelFlat = 2 };

// Draws a two-pixel bevel inside (x, y, w, h): up 1 raised (white upper-left, dark grey
// lower-right), 0 sunken (the reverse), 2 flat (light grey both, erasing a bevel on light grey).
// The GC's foreground is left at the lower-right colour.
void XDrawBevel(int up, Window win, GC gc, int x, int y, int w, int h);
