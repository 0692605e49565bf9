// The picture reader: header, colour lines (key, "c", #rrggbb), then rows of keys, read once by
// ReadPictureText for both the screen image (XpmToPixmap) and the window-manager icon.
#include "widgets/image.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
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

// "K c #rrggbb" (or "KK c #rrggbb"): the key and the colour; false when malformed.
bool ParseColourLine(const char *line, int cpp, unsigned *key, uint32_t *rgb) {
    if (!line || strnlen(line, size_t(cpp) + 10) < size_t(cpp) + 10) return false;
    const char *p = line + cpp;
    if (p[0] != ' ' || p[1] != 'c' || p[2] != ' ' || p[3] != '#') return false;
    uint32_t v = 0;
    for (int i = 0; i < 6; ++i) {
        int d = HexDigit(p[4 + i]);
        if (d < 0) return false;
        v = v << 4 | uint32_t(d);
    }
    *key = KeyOf(line, cpp);
    *rgb = v;
    return true;
}

// The picture text's header and colour lines, read once for both the screen image and the icon.
struct PictureText {
    int width = 0, height = 0, cpp = 0;
    std::vector<std::pair<unsigned, uint32_t>> colours;  // key, 0xRRGGBB, in the text's order
    const char *const *rows = nullptr;
};

bool ReadPictureText(const char *const *data, PictureText *pic) {
    int ncolours = 0;
    if (!data || !data[0] || sscanf(data[0], "%d %d %d %d", &pic->width, &pic->height, &ncolours, &pic->cpp) != 4)
        return false;
    if (pic->cpp < 1 || pic->cpp > 2) return false;
    if (pic->width < 1 || pic->height < 1 || pic->width > kMaxPictureSide || pic->height > kMaxPictureSide ||
        ncolours < 0 || ncolours > 65536)
        return false;
    for (int i = 0; i < ncolours; ++i) {
        unsigned key;
        uint32_t rgb;
        if (!ParseColourLine(data[1 + i], pic->cpp, &key, &rgb)) return false;
        pic->colours.emplace_back(key, rgb);
    }
    pic->rows = data + 1 + ncolours;
    return true;
}

// The key of pixel (x, y), or -1 where its row is too short.
int KeyAtPixel(const PictureText &pic, int x, int y) {
    const char *row = pic.rows[y];
    size_t len = row ? strnlen(row, size_t(pic.width * pic.cpp)) : 0;
    return size_t((x + 1) * pic.cpp) <= len ? int(KeyOf(row + x * pic.cpp, pic.cpp)) : -1;
}

unsigned long AllocRgb(uint32_t rgb) {
    XColor c{};
    c.red = static_cast<unsigned short>((rgb >> 16 & 0xff) * 257);
    c.green = static_cast<unsigned short>((rgb >> 8 & 0xff) * 257);
    c.blue = static_cast<unsigned short>((rgb & 0xff) * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dpy, cmap, &c);
    return c.pixel;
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
    PictureText pic;
    if (!ReadPictureText(data, &pic)) return nullptr;
    // A key without a colour line is drawn black, so a slip in a picture shows at once.
    std::vector<unsigned long> pixels(65536, BlackPixel(dpy, screen));
    for (auto [key, rgb] : pic.colours) pixels[key] = AllocRgb(rgb);
    XImage *img = NewScreenImage(pic.width, pic.height);
    if (!img) return nullptr;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            int key = KeyAtPixel(pic, x, y);
            XPutPixel(img, x, y, key < 0 ? BlackPixel(dpy, screen) : pixels[size_t(key)]);
        }
    return img;
}

std::vector<unsigned long> XpmToSquareArgb(const char *const *data) {
    PictureText pic;
    if (!ReadPictureText(data, &pic)) return {};
    // A key without a colour line stays transparent, like the square around the picture.
    std::vector<unsigned long> argb(65536, 0);
    for (auto [key, rgb] : pic.colours) argb[key] = 0xff000000ul | rgb;
    int side = std::max(pic.width, pic.height), left = (side - pic.width) / 2, top = (side - pic.height) / 2;
    std::vector<unsigned long> out(2 + size_t(side) * size_t(side), 0);
    out[0] = out[1] = unsigned(side);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            int key = KeyAtPixel(pic, x, y);
            if (key >= 0) out[2 + size_t(top + y) * size_t(side) + size_t(left + x)] = argb[size_t(key)];
        }
    return out;
}

void MakeBuiltinImages() {
    logoImage = XpmToPixmap(quorvatlogo);
    upscrollImage = XpmToPixmap(upscrollbar);
    downscrollImage = XpmToPixmap(downscrollbar);
    rightmenuImage = XpmToPixmap(menurightarrow);
}
