// The cursor the server shows at the pointer, read with XFixes, so a test can tell which cursor
// a window has defined (the core protocol cannot read a window's cursor back).
//
//   ShownCursor(d)   the image, size and hot spot of the cursor on screen now
//   CursorOf(d, c)   the same for cursor c, shown once over a window of its own
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

struct CursorPicture {
    int width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const CursorPicture &) const = default;
};

CursorPicture ShownCursor(Display *display);
CursorPicture CursorOf(Display *display, Cursor cursor);
