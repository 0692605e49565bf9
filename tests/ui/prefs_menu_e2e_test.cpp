// The preferences dialog through the real binary: Options, then Preferences, opens it on the
// stored values; a new sensitivity and OK write options/default.user, and the other values stay.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/main_menu.h"
#include "support/pixels.h"
#include "support/runner.h"
#include "support/xserver.h"

namespace {

TEST(PrefsMenuE2E, PreferencesOpensOnTheStoredValuesAndOkWritesTheFile) {
    Display *d = OpenTestDisplay();
    XFontStruct *label = XLoadQueryFont(d, buttonFontname);
    if (!label) label = XLoadQueryFont(d, "fixed");
    XFontStruct *text = XLoadQueryFont(d, "fixed");
    ASSERT_TRUE(label && text);
    TempInstallDir dir;
    TestOptions options;
    options.sensitivity = 6;
    options.tolerance = 4;
    options.sndcmd = "snd %s";
    dir.WriteOptions(options);
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    Window main = q.WaitForMappedWindow("Quorvat");
    ASSERT_NE(main, Window(None));

    Window prefs = OpenPreferencesThroughMenu(d, main);
    ASSERT_NE(prefs, Window(None));

    const int h = text->max_bounds.ascent + text->max_bounds.descent;
    RootRect p = RootRectOf(d, prefs);
    ASSERT_TRUE(MovePointer(p.x + 20, p.y + h + 152));  // the sensitivity field takes the focus
    ASSERT_TRUE(TypeKeysym(XK_a, {XK_Control_L}));
    ASSERT_TRUE(TypeKeysym(XK_k, {XK_Control_L}));
    ASSERT_TRUE(TypeKeysym(XK_9));
    if (const char *out = getenv("QUORVAT_PREFS_SHOT")) WriteScreenAreaPng(d, p.x - 1, p.y - 1, p.w + 2, p.h + 2, out);
    ASSERT_TRUE(MovePointer(p.x + 560 - 160 + 32, p.y + p.h - 40 + 12));
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(WaitFor([&] { return FindMappedWindow(d, "Quorvat.Preferences") == None; }));
    std::string b;
    ASSERT_TRUE(WaitFor([&] { return (b = ReadFile(dir.Sub("options/default.user"))).size() == 305 && I32At(b, 17) == 9; }))
        << "OK writes the new sensitivity";
    EXPECT_EQ(I32At(b, 13), 3);
    EXPECT_EQ(I32At(b, 21), 4) << "the stored tolerance came back unchanged";
    EXPECT_EQ(I32At(b, 25), 0);
    EXPECT_EQ(std::string(b.c_str() + 177), "snd %s");
    XCloseDisplay(d);
}

}  // namespace
