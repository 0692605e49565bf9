// Reading pixels back with XGetImage and writing a window as a PNG with libpng.
#include "pixels.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "spawn.h"
#include "xserver.h"

namespace {

int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

// 8-bit value of one channel: the pixel's bits under the mask, scaled to 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    unsigned long max = mask >> Shift(mask);
    return uint32_t(((pixel & mask) >> Shift(mask)) * 255 / max);
}

uint32_t ToRgb(Display *d, const XImage *img, unsigned long pixel, Colormap cmap, bool trueColor) {
    if (trueColor)
        return Channel(pixel, img->red_mask) << 16 | Channel(pixel, img->green_mask) << 8 |
               Channel(pixel, img->blue_mask);
    XColor c;
    c.pixel = pixel;
    XQueryColor(d, cmap, &c);
    return RgbOf(c);
}

struct WindowImage {
    XImage *img = nullptr;
    Colormap cmap = 0;
    bool trueColor = true;
    ~WindowImage() {
        if (img) XDestroyImage(img);
    }
};

bool Grab(Display *d, Window w, int x, int y, unsigned width, unsigned height, WindowImage *out) {
    XErrorTrap trap(d);
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, w, &wa) || trap.Sync()) return false;
    out->cmap = wa.colormap ? wa.colormap : DefaultColormap(d, DefaultScreen(d));
    out->trueColor = wa.visual->c_class == TrueColor || wa.visual->c_class == DirectColor;
    if (width == 0) width = unsigned(wa.width), height = unsigned(wa.height);
    out->img = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
    if (trap.Sync() && out->img) {
        XDestroyImage(out->img);
        out->img = nullptr;
    }
    return out->img != nullptr;
}

bool WritePng(const std::string &path, int width, int height, const std::vector<uint8_t> &rgb) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    auto fail = [&] {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    };
    if (!png || !info) return fail();
    if (setjmp(png_jmpbuf(png))) return fail();  // libpng reports its errors by longjmp
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &rgb[size_t(y) * size_t(width) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

}  // namespace

uint32_t PixelAt(Display *d, Window w, int x, int y) {
    WindowImage wi;
    if (x < 0 || y < 0 || !Grab(d, w, x, y, 1, 1, &wi)) return kNoPixel;
    return ToRgb(d, wi.img, XGetPixel(wi.img, 0, 0), wi.cmap, wi.trueColor);
}

std::string DumpWindowPng(Display *d, Window w, const std::string &name) {
    WindowImage wi;
    if (!Grab(d, w, 0, 0, 0, 0, &wi)) return "";
    int width = wi.img->width, height = wi.img->height;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = ToRgb(d, wi.img, XGetPixel(wi.img, x, y), wi.cmap, wi.trueColor);
            rgb[i++] = uint8_t(c >> 16), rgb[i++] = uint8_t(c >> 8), rgb[i++] = uint8_t(c);
        }
    std::string path = testsupport::OutputDir() + "/" + testsupport::CurrentTestName() + "-" + name + ".png";
    return WritePng(path, width, height, rgb) ? path : "";
}

::testing::AssertionResult PixelIs(const char *expr, Display *d, Window w, int x, int y,
                                   uint32_t rgb) {
    uint32_t got = PixelAt(d, w, x, y);
    if (got == rgb) return ::testing::AssertionSuccess();
    static int dumps = 0;
    std::string png = DumpWindowPng(d, w, "pixel" + std::to_string(++dumps));
    char text[96];
    if (got == kNoPixel)
        snprintf(text, sizeof text, "unreadable, expected 0x%06x", rgb);
    else
        snprintf(text, sizeof text, "0x%06x, expected 0x%06x", got, rgb);
    return ::testing::AssertionFailure() << expr << " is " << text << "; window written to "
                                         << (png.empty() ? "(no PNG: window unreadable)" : png);
}

std::string WindowPicture(Display *d, Window w) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, w, &wa) || wa.map_state != IsViewable) return "";
    XImage *img = XGetImage(d, w, 0, 0, unsigned(wa.width), unsigned(wa.height), AllPlanes, ZPixmap);
    if (!img) return "";
    std::string bytes(img->data, size_t(img->bytes_per_line) * size_t(img->height));
    XDestroyImage(img);
    return bytes;
}

bool WriteScreenAreaPng(Display *d, int x, int y, int width, int height, const std::string &path) {
    WindowImage wi;
    if (width <= 0 || height <= 0 ||
        !Grab(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), &wi))
        return false;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    size_t i = 0;
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) {
            uint32_t c = ToRgb(d, wi.img, XGetPixel(wi.img, xx, yy), wi.cmap, wi.trueColor);
            rgb[i++] = uint8_t(c >> 16), rgb[i++] = uint8_t(c >> 8), rgb[i++] = uint8_t(c);
        }
    return WritePng(path, width, height, rgb);
}
