// Pictures, bevels, the logo banner and the splash on a private server: the built-in pictures
// pixel by pixel, malformed pictures refused, bevel lines in each mode, the banner's layout and
// the splash window seen from a second connection while it is up.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/recorder.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widgets/bevel.h"
#include "widgets/image.h"
#include "widgets/images/pictures.h"
#include "widgets/logo.h"
#include "widgets/splash.h"
#include "widget_events.h"

namespace {

constexpr uint32_t kWhite = 0xffffff, kLgrey = 0xc0c0c0, kDgrey = 0x707070, kBlack = 0, kBlue = 0x000079;

// One XGetImage of a whole window, for tests that look at many of its pixels.
struct Snapshot {
    XImage *img = nullptr;
    Snapshot(Display *d, Window w) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, w, &wa))
            img = XGetImage(d, w, 0, 0, unsigned(wa.width), unsigned(wa.height), AllPlanes, ZPixmap);
    }
    ~Snapshot() {
        if (img) XDestroyImage(img);
    }
    uint32_t At(int x, int y) const {
        if (!img || x < 0 || y < 0 || x >= img->width || y >= img->height) return kNoPixel;
        return uint32_t(XGetPixel(img, x, y) & 0xffffff);
    }
};

class PictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitQuorvatDisplayForTest(); }
};

// The rows and colours of the submenu arrow, as the picture must show them.
const char *const kArrowRows[11] = {"###########", "#aa########", "#aaaa######", "#aaaaaa####",
                                    "#aa##aaaa##", "#aa####...#", "#aa##....##", "#aa....####",
                                    "#a...######", "#a.########", "###########"};

uint32_t ArrowColour(char c) { return c == '.' ? 0x707070 : c == '#' ? 0xc0c0c0 : 0xe8e8e8; }

TEST_F(PictureTest, MenuArrowHasItsRowsAndColours) {
    ASSERT_NE(rightmenuImage, nullptr);
    ASSERT_EQ(rightmenuImage->width, 11);
    ASSERT_EQ(rightmenuImage->height, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            ASSERT_EQ(XGetPixel(rightmenuImage, x, y) & 0xffffff, ArrowColour(kArrowRows[y][x]))
                << "(" << x << ", " << y << ")";
}

TEST_F(PictureTest, ScrollArrowsHaveTheirColours) {
    ASSERT_NE(upscrollImage, nullptr);
    ASSERT_NE(downscrollImage, nullptr);
    EXPECT_EQ(XGetPixel(upscrollImage, 5, 0) & 0xffffff, 0xffffffu);  // the tip, highlight
    EXPECT_EQ(XGetPixel(upscrollImage, 0, 0) & 0xffffff, 0xa8a8a8u);
    EXPECT_EQ(XGetPixel(upscrollImage, 5, 7) & 0xffffff, 0xc0c0c0u);
    EXPECT_EQ(XGetPixel(upscrollImage, 10, 10) & 0xffffff, 0x707070u);
    EXPECT_EQ(XGetPixel(downscrollImage, 5, 10) & 0xffffff, 0x707070u);
    EXPECT_EQ(XGetPixel(downscrollImage, 0, 0) & 0xffffff, 0xffffffu);
}

TEST_F(PictureTest, LogoIs125By57InFortyEightColoursWithEveryKeyDefined) {
    int w, h, n, cpp;
    ASSERT_EQ(sscanf(quorvatlogo[0], "%d %d %d %d", &w, &h, &n, &cpp), 4);
    EXPECT_EQ(w, 125);
    EXPECT_EQ(h, 57);
    EXPECT_EQ(n, 48);
    EXPECT_EQ(cpp, 1);
    std::set<char> keys;
    for (int i = 1; i <= n; ++i) keys.insert(quorvatlogo[i][0]);
    EXPECT_EQ(keys.size(), 48u) << "keys are distinct";
    for (int y = 0; y < h; ++y) {
        const char *row = quorvatlogo[1 + n + y];
        ASSERT_EQ(strlen(row), 125u) << "row " << y;
        for (int x = 0; x < w; ++x) ASSERT_TRUE(keys.count(row[x])) << "(" << x << ", " << y << ")";
    }
    ASSERT_NE(logoImage, nullptr);
    std::set<unsigned long> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colours.insert(XGetPixel(logoImage, x, y));
    EXPECT_GT(colours.size(), 40u);
    EXPECT_LE(colours.size(), 48u);
}

TEST_F(PictureTest, MalformedPicturesGiveNull) {
    const char *const threeChars[] = {"1 1 1 3", "abc c #000000", "abc"};
    const char *const noChars[] = {"1 1 1 0", "a c #000000", "a"};
    const char *const monoLine[] = {"1 1 1 1", "a m #000000", "a"};
    const char *const badHeader[] = {"one by one", "a c #000000", "a"};
    EXPECT_EQ(XpmToPixmap(threeChars), nullptr);
    EXPECT_EQ(XpmToPixmap(noChars), nullptr);
    EXPECT_EQ(XpmToPixmap(monoLine), nullptr);
    EXPECT_EQ(XpmToPixmap(badHeader), nullptr);
}

TEST_F(PictureTest, TwoCharacterKeysAndShortRows) {
    const char *const two[] = {"3 2 2 2", "ab c #ff0000", "ba c #0000ff", "abbaab", "ba"};
    XImage *img = XpmToPixmap(two);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(XGetPixel(img, 0, 0) & 0xffffff, 0xff0000u);
    EXPECT_EQ(XGetPixel(img, 1, 0) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(XGetPixel(img, 2, 0) & 0xffffff, 0xff0000u);
    EXPECT_EQ(XGetPixel(img, 0, 1) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(XGetPixel(img, 2, 1) & 0xffffff, 0u) << "a row too short leaves its end black";
}

// The window-manager icon reads the same text: centred on a transparent square, opaque colours.
TEST_F(PictureTest, TheIconIsThePictureOnATransparentSquare) {
    const char *const two[] = {"3 1 2 2", "ab c #ff0000", "ba c #0000ff", "abba"};
    std::vector<unsigned long> icon = XpmToSquareArgb(two);
    ASSERT_EQ(icon.size(), 2u + 9u);
    EXPECT_EQ(icon[0], 3u);
    EXPECT_EQ(icon[1], 3u);
    // Row 0 of the picture is row 1 of the square; its third pixel is missing from the text.
    EXPECT_EQ(std::vector<unsigned long>(icon.begin() + 2, icon.end()),
              (std::vector<unsigned long>{0, 0, 0, 0xffff0000, 0xff0000ff, 0, 0, 0, 0}));
    const char *const threeChars[] = {"1 1 1 3", "abc c #000000", "abc"};
    EXPECT_TRUE(XpmToSquareArgb(threeChars).empty());
    std::vector<unsigned long> logo = XpmToSquareArgb(quorvatlogo);
    ASSERT_FALSE(logo.empty());
    EXPECT_EQ(logo[0], unsigned(std::max(logoImage->width, logoImage->height)));
}

// Bevel of (5, 5, 20, 10): x2 = 24, y2 = 14.
TEST_F(PictureTest, BevelLinesInEachMode) {
    Window w = MakeTestTopLevel(50, 50, 40, 30);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(w); }));
    struct Row {
        int up;
        uint32_t ul, lr;
    } modes[] = {{1, kWhite, kDgrey}, {0, kDgrey, kWhite}, {2, kLgrey, kLgrey}};
    struct Px {
        int x, y;
        bool upperleft;
    } pixels[] = {{5, 5, true},   {6, 6, true},   {5, 14, true},  {24, 5, true},  {23, 6, true},
                  {6, 13, true},  {24, 14, false}, {6, 14, false}, {24, 6, false}, {23, 13, false},
                  {7, 13, false}, {23, 7, false}};
    for (const Row &m : modes) {
        XClearWindow(dpy, w);
        XDrawBevel(m.up, w, buttongc, 5, 5, 20, 10);
        XSync(dpy, False);
        for (const Px &p : pixels) EXPECT_PIXEL(dpy, w, p.x, p.y, p.upperleft ? m.ul : m.lr) << "mode " << m.up;
        EXPECT_PIXEL(dpy, w, 7, 7, kLgrey) << "inside stays";
        EXPECT_PIXEL(dpy, w, 4, 4, kLgrey) << "outside stays";
        XGCValues v;
        XGetGCValues(dpy, buttongc, GCForeground, &v);
        EXPECT_EQ(v.foreground & 0xffffff, m.lr) << "foreground left at the lower-right colour";
    }
    // A flat bevel over a raised one on light grey leaves no frame at all.
    XDrawBevel(1, w, buttongc, 5, 5, 20, 10);
    XDrawBevel(2, w, buttongc, 5, 5, 20, 10);
    XSync(dpy, False);
    Snapshot shot(dpy, w);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(shot.At(x, y), kLgrey) << x << "," << y;
    XSetForeground(dpy, buttongc, black.pixel);
    XDestroyWindow(dpy, w);
}

TEST_F(PictureTest, BannerShowsLogoFrameAndCentredTitle) {
    Window top = MakeTestTopLevel(40, 300, 420, 80);
    static const XChar title[] = "Symbol Editor";
    XLogo *logo = MakeLogo(top, 10, 10, 400, nullptr, title);
    ASSERT_EQ(logo->height, 61);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(logo->window) && PixelAt(dpy, logo->window, 0, 0) == kDgrey; }));
    EXPECT_PIXEL(dpy, logo->window, 0, 60, kDgrey);
    EXPECT_PIXEL(dpy, logo->window, 399, 60, kWhite);
    for (int y = 0; y < 57; y += 7)
        for (int x = 0; x < 125; x += 9)
            ASSERT_EQ(PixelAt(dpy, logo->window, 6 + x, 2 + y), XGetPixel(logoImage, x, y) & 0xffffff)
                << "logo pixel (" << x << ", " << y << ")";
    int tw = XTextWidth(logoFontinfo, title, int(StrLength(title)));
    int tx = 125 + (400 - 8 - 125 - tw) / 2 + 6, base = 57 / 2 + logoCharht / 2;
    int minx = 1000, maxx = -1;
    Snapshot shot(dpy, logo->window);
    for (int y = 2; y < 59; ++y)
        for (int x = 133; x < 396; ++x)
            if (shot.At(x, y) == kBlack) {
                minx = std::min(minx, x);
                maxx = std::max(maxx, x);
                EXPECT_LE(y, base + logoFontinfo->max_bounds.descent);
            }
    XCharStruct ext;
    int dir, asc, desc;
    XTextExtents(logoFontinfo, title, int(StrLength(title)), &dir, &asc, &desc, &ext);
    EXPECT_EQ(minx, tx + ext.lbearing);
    EXPECT_EQ(maxx, tx + ext.rbearing - 1);
    XDestroyWindow(dpy, top);
}

struct SplashSeen {
    std::atomic<bool> found{false};
    int x = -1, y = -1;
    uint32_t corner = 0, farCorner = 0, logoCorner = 0, logoMid = 0;
    bool black = false, blue = false;
};

Window FindSplash(Display *d) {
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, kids[i], &wa) && wa.override_redirect && wa.map_state == IsViewable &&
            wa.width == 125 + 48 && wa.height == 57 + 48)
            found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

void WatchSplash(SplashSeen *seen) {
    Display *d = OpenTestDisplay();
    Window w = 0;
    WaitFor([&] { return (w = FindSplash(d)) != 0 && PixelAt(d, w, 172 / 2, 104 - 8) != kNoPixel &&
                         PixelAt(d, w, 0, 0) == kWhite; }, 1800);
    if (w) {
        XWindowAttributes wa;
        XGetWindowAttributes(d, w, &wa);
        seen->x = wa.x;
        seen->y = wa.y;
        seen->corner = PixelAt(d, w, 0, 0);
        seen->farCorner = PixelAt(d, w, 172, 104);
        seen->logoCorner = PixelAt(d, w, 24, 24);
        seen->logoMid = PixelAt(d, w, 24 + 60, 24 + 30);
        Snapshot shot(d, w);
        for (int y = 0; y < 24; ++y)
            for (int x = 2; x < 171; ++x) seen->black |= shot.At(x, y) == kBlack;
        for (int y = 81; y < 103; ++y)
            for (int x = 2; x < 171; ++x) seen->blue |= shot.At(x, y) == kBlue;
        seen->found = true;
    }
    XCloseDisplay(d);
}

TEST_F(PictureTest, SplashShowsCentredForTwoSecondsWithItsSound) {
    Recorder rec;
    user = GetUserOptions();
    FieldCopy(user->sndcmd, rec.Command("%s").c_str());
    QuorvatPath = "/opt/quorvat-test";
    SplashSeen seen;
    std::thread watcher(WatchSplash, &seen);
    auto start = std::chrono::steady_clock::now();
    DoSplash();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    watcher.join();
    ASSERT_TRUE(seen.found) << "no splash window seen";
    EXPECT_EQ(seen.x, 1024 / 2 - 173 / 2);
    EXPECT_EQ(seen.y, 768 / 2 - 105 / 2);
    EXPECT_EQ(seen.corner, kWhite);
    EXPECT_EQ(seen.farCorner, kDgrey);
    EXPECT_EQ(seen.logoCorner, kWhite) << "raised bevel over the logo's edge";
    EXPECT_EQ(seen.logoMid, XGetPixel(logoImage, 60, 30) & 0xffffff);
    EXPECT_TRUE(seen.black) << "\"Powered By\" in black at the top";
    EXPECT_TRUE(seen.blue) << "the host name in blue at the bottom";
    EXPECT_GE(secs, 1.9);
    Display *d = OpenTestDisplay();
    EXPECT_EQ(FindSplash(d), 0u) << "the splash is gone afterwards";
    XCloseDisplay(d);
    ASSERT_TRUE(WaitFor([&] { return !rec.Invocations().empty(); }));
    EXPECT_EQ(rec.Invocations()[0], std::vector<std::string>{"/opt/quorvat-test/TheQuorvatSound.wav"});
}

}  // namespace
