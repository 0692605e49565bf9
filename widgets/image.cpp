// The picture reader: header, colour lines (key, "c", #rrggbb), then rows of keys. Start at
// XpmToPixmap; ParseColourLine and KeyAt do the per-line work.
#include "widgets/image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/base_display.h"
#include "widgets/images/pictures.h"

namespace {

constexpr int kMaxPictureSide = 4096;  // built-in pictures are small; this only stops nonsense

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The 16-bit key of `cpp` characters at p: one character is itself, two are first * 256 + second.
unsigned KeyOf(const char *p, int cpp) {
    unsigned k = static_cast<unsigned char>(p[0]);
    if (cpp == 2) k = k * 256 + static_cast<unsigned char>(p[1]);
    return k;
}

// "K c #rrggbb" (or "KK c #rrggbb"): the key and the allocated pixel; false when malformed.
bool ParseColourLine(const char *line, int cpp, unsigned *key, unsigned long *pixel) {
    if (!line || strnlen(line, size_t(cpp) + 10) < size_t(cpp) + 10) return false;
    const char *p = line + cpp;
    if (p[0] != ' ' || p[1] != 'c' || p[2] != ' ' || p[3] != '#') return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        int hi = HexDigit(p[4 + 2 * i]), lo = HexDigit(p[5 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    XColor c{};
    c.red = static_cast<unsigned short>(v[0] * 257);
    c.green = static_cast<unsigned short>(v[1] * 257);
    c.blue = static_cast<unsigned short>(v[2] * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dpy, cmap, &c);
    *key = KeyOf(line, cpp);
    *pixel = c.pixel;
    return true;
}

XImage *NewScreenImage(int width, int height) {
    int depth = DefaultDepth(dpy, screen);
    XImage *img = XCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(depth), ZPixmap, 0, nullptr,
                               unsigned(width), unsigned(height), 32, 0);
    if (!img) return nullptr;
    img->data = static_cast<char *>(calloc(size_t(img->bytes_per_line), size_t(height)));
    if (!img->data) {
        XDestroyImage(img);
        return nullptr;
    }
    return img;
}

}  // namespace

XImage *XpmToPixmap(const char *const *data) {
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    if (!data || !data[0] || sscanf(data[0], "%d %d %d %d", &width, &height, &ncolours, &cpp) != 4)
        return nullptr;
    if (cpp < 1 || cpp > 2) return nullptr;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        ncolours < 0 || ncolours > 65536)
        return nullptr;
    // A key without a colour line is drawn black, so a slip in a picture shows at once.
    std::vector<unsigned long> pixels(65536, BlackPixel(dpy, screen));
    for (int i = 0; i < ncolours; ++i) {
        unsigned key;
        unsigned long pixel;
        if (!ParseColourLine(data[1 + i], cpp, &key, &pixel)) return nullptr;
        pixels[key] = pixel;
    }
    XImage *img = NewScreenImage(width, height);
    if (!img) return nullptr;
    for (int y = 0; y < height; ++y) {
        const char *row = data[1 + ncolours + y];
        size_t len = row ? strnlen(row, size_t(width * cpp)) : 0;
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = BlackPixel(dpy, screen);
            if (size_t((x + 1) * cpp) <= len) pixel = pixels[KeyOf(row + x * cpp, cpp)];
            XPutPixel(img, x, y, pixel);
        }
    }
    return img;
}

std::vector<unsigned long> XpmToSquareArgb(const char *const *data) {
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    if (!data || !data[0] || sscanf(data[0], "%d %d %d %d", &width, &height, &ncolours, &cpp) != 4 || cpp != 1 ||
        width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide || ncolours < 1 || ncolours > 256)
        return {};
    unsigned long colours[256] = {};
    for (int i = 0; i < ncolours; ++i) {
        const char *line = data[1 + i];
        if (!line || strnlen(line, 11) < 11 || std::strncmp(line + 1, " c #", 4) != 0) return {};
        unsigned long rgb = std::strtoul(line + 5, nullptr, 16) & 0xffffff;
        colours[static_cast<unsigned char>(line[0])] = 0xff000000ul | rgb;
    }
    int side = width > height ? width : height, left = (side - width) / 2, top = (side - height) / 2;
    std::vector<unsigned long> out(2 + size_t(side) * size_t(side), 0);
    out[0] = out[1] = unsigned(side);
    for (int y = 0; y < height; ++y) {
        const char *row = data[1 + ncolours + y];
        size_t len = row ? strnlen(row, size_t(width)) : 0;
        for (size_t x = 0; x < len; ++x)
            out[2 + size_t(top + y) * size_t(side) + size_t(left) + x] = colours[static_cast<unsigned char>(row[x])];
    }
    return out;
}

void MakeBuiltinImages() {
    logoImage = XpmToPixmap(quorvatlogo);
    upscrollImage = XpmToPixmap(upscrollbar);
    downscrollImage = XpmToPixmap(downscrollbar);
    rightmenuImage = XpmToPixmap(menurightarrow);
}
