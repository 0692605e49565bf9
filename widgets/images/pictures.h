// The built-in colour pictures, as lines of the picture text that XpmToPixmap reads:
// a header "width height colours chars-per-pixel", one line per colour, one line per row.
#pragma once

extern const char *const quorvatlogo[];
extern const char *const upscrollbar[];
extern const char *const downscrollbar[];
extern const char *const menurightarrow[];
