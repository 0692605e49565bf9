// The shared drawing resources on a real server: the six colours, the fonts and the message of
// the fallback to "fixed", the cursors, the graphics contexts and the atoms.
#include <gtest/gtest.h>

#include "runtime/base_display.h"
#include "support/pixels.h"
#include "support/xserver.h"

namespace {

uint32_t Rgb(unsigned long pixel) {
    XColor c;
    c.pixel = pixel;
    XQueryColor(dpy, cmap, &c);
    return RgbOf(c);
}

}  // namespace

TEST(SharedResources, ColoursHaveTheirShades) {
    InitQuorvatDisplayForTest();
    EXPECT_EQ(white.pixel, WhitePixel(dpy, screen));
    EXPECT_EQ(black.pixel, BlackPixel(dpy, screen));
    const struct {
        const char *name;
        const XColor &colour;
        uint32_t rgb;
    } rows[] = {{"white", white, 0xffffff}, {"black", black, 0x000000}, {"lgrey", lgrey, 0xc0c0c0},
                {"dgrey", dgrey, 0x707070}, {"grey", grey, 0xa8a8a8},   {"blue", blue, 0x000079}};
    for (const auto &r : rows) EXPECT_EQ(Rgb(r.colour.pixel), r.rgb) << r.name;
}

TEST(SharedResources, FontsCursorsGCsAndAtoms) {
    InitQuorvatDisplayForTest();
    ASSERT_NE(txtFontinfo, nullptr);
    ASSERT_NE(labelFontinfo, nullptr);
    ASSERT_NE(logoFontinfo, nullptr);
    EXPECT_EQ(txtCharht, txtFontinfo->max_bounds.ascent + txtFontinfo->max_bounds.descent);
    EXPECT_EQ(logoCharht, logoFontinfo->max_bounds.ascent + logoFontinfo->max_bounds.descent);
    EXPECT_GT(logoCharht, txtCharht) << "the 18-point logo font was not found";
    for (Cursor c : {handCursor, xCursor, ptCursor, txtCursor, targetCursor}) EXPECT_NE(c, None);
    const struct {
        GC gc;
        Font font;
    } gcs[] = {{buttongc, labelFont}, {logogc, logoFont}, {txtgc, txtFont}};
    for (const auto &g : gcs) {
        XGCValues v;
        ASSERT_TRUE(XGetGCValues(dpy, g.gc, GCForeground | GCBackground | GCFont, &v));
        EXPECT_EQ(v.foreground, black.pixel);
        EXPECT_EQ(v.background, lgrey.pixel);
        EXPECT_EQ(v.font, g.font);
    }
    EXPECT_EQ(wm_delete, XInternAtom(dpy, "WM_DELETE_WINDOW", True));
    EXPECT_EQ(wm_protocols, XInternAtom(dpy, "WM_PROTOCOLS", True));
    EXPECT_NE(wm_delete, None);
}

TEST(LoadFontOrFixed, MissingFontFallsBackToFixedWithTheMessage) {
    InitQuorvatDisplayForTest();
    XFontStruct *fixed = XLoadQueryFont(dpy, "fixed");
    ASSERT_NE(fixed, nullptr);
    testing::internal::CaptureStdout();
    XFontStruct *got = LoadFontOrFixed("-nobody-nosuchfont-medium-r-normal--12-*");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Text font -nobody-nosuchfont-medium-r-normal--12-* not found, using fixed.");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->max_bounds.width, fixed->max_bounds.width);
    EXPECT_EQ(got->ascent, fixed->ascent);

    testing::internal::CaptureStdout();
    EXPECT_NE(LoadFontOrFixed("fixed"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
