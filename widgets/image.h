// Built-in colour pictures turned into client-side images of the screen's depth.
// XpmToPixmap reads the picture text of widgets/images/pictures.h; MakeBuiltinImages makes the
// four image globals at start-up.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// A new image of the picture, or null for a malformed header (characters per pixel other than
// 1 or 2, sizes out of range) or a colour line whose type letter is not "c". Never freed.
XImage *XpmToPixmap(const char *const *data);
// The picture as the window-manager icon property wants it: side, side, then side * side
// 0xAARRGGBB pixels, the picture centred on a transparent square; empty when malformed.
std::vector<unsigned long> XpmToSquareArgb(const char *const *data);
// logoImage, upscrollImage, downscrollImage, rightmenuImage.
void MakeBuiltinImages();
