// Pixels of a window, read back from the server with XGetImage.
//
//   PixelAt(d, w, x, y)            0xRRGGBB at (x, y) of the window, or kNoPixel when the window
//                                  cannot be read there (unmapped, outside it)
//   DumpWindowPng(d, w, name)      writes <Suite.Test>-<name>.png under
//                                  QUORVAT_TEST_OUTPUT_DIR/<binary>/run-<pid>/
//                                  and returns its path ("" on failure)
//   WindowPicture(d, w)            the window's pixels as bytes, to compare two moments
//   RgbOf(colour)                  an allocated XColor as the 0xRRGGBB that PixelAt reads back
//   EXPECT_PIXEL(d, w, x, y, rgb)  a gtest expectation; on a mismatch it writes the PNG and says
//                                  where it is
// A window's contents are only defined where it is mapped and not covered.
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>

constexpr uint32_t kNoPixel = 0xFF000000u;

inline uint32_t RgbOf(const XColor &c) {
    return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

uint32_t PixelAt(Display *display, Window window, int x, int y);
std::string DumpWindowPng(Display *display, Window window, const std::string &name);
// What a viewable window shows, as its image bytes: equal strings, equal pictures ("" when it
// cannot be read).
std::string WindowPicture(Display *display, Window window);
// Writes an area of the screen (override-redirect menus included) as a PNG at path.
bool WriteScreenAreaPng(Display *display, int x, int y, int width, int height, const std::string &path);
::testing::AssertionResult PixelIs(const char *expr, Display *display, Window window, int x, int y,
                                   uint32_t rgb);

#define EXPECT_PIXEL(display, window, x, y, rgb) \
    EXPECT_TRUE(PixelIs(#window " at (" #x ", " #y ")", (display), (window), (x), (y), (rgb)))
