// The overlay geometry of a stroke, walked row by row: where the small overlay sits, when it
// grows, when the full-screen overlay takes over, and what the point buffer keeps.
#include <gtest/gtest.h>

#include "app/gesture.h"

namespace {

struct StrokeRow {
    const char *name;
    int x, y;      // the press; motions follow at press + k * (dx, dy) for k = 1 to n
    int dx, dy, n;
    int full, width, height, npts, drawmoved;
};

const StrokeRow kRows[] = {
    // name          press      step     n    full width height npts drawmoved
    {"one motion",  300, 300,   1, 0,    1,   0,   500, 500,   2,   1},
    {"left 400",    600, 400,  -4, 0,  100,   1,   500, 500, 101, 400},
    {"right 400",   100, 300,   4, 0,  100,   0,   811, 500, 101, 400},
    {"down 200",    300, 100,   0, 4,   50,   0,   500, 603,  51, 200},
    {"up 400",      300, 700,   0, -4, 100,   1,   500, 500, 101, 400},
    {"300 motions", 100, 100,   1, 0,  300,   0,   702, 500, 151, 300},
};

TEST(GestureTrack, StrokesGrowOrGoFullScreen) {
    for (const StrokeRow &r : kRows) {
        SCOPED_TRACE(r.name);
        GestureTrack t;
        StartTrack(&t, 500, 500, 1024, 768, r.x, r.y);
        TrailSegment s;
        int requests = 0, x = r.x, y = r.y;
        for (int k = 1; k <= r.n; ++k) {
            x = r.x + k * r.dx;
            y = r.y + k * r.dy;
            int got = TrackMotion(&t, x, y, &s);
            EXPECT_EQ(got & TrackMapSmall, k == 1 ? TrackMapSmall : 0);
            requests |= got;
        }
        EXPECT_EQ(t.full, r.full);
        EXPECT_EQ((requests & TrackGoFull) != 0, r.full != 0);
        EXPECT_EQ(t.width, r.width);
        EXPECT_EQ(t.height, r.height);
        EXPECT_EQ(t.npts, r.npts);
        EXPECT_EQ(t.drawmoved, r.drawmoved);
        EXPECT_EQ(t.xbuf[0], r.x);
        EXPECT_EQ(t.ybuf[0], r.y);
        EXPECT_EQ(t.xbuf[t.npts - 1], x) << "the last point is the final position";
        EXPECT_EQ(t.ybuf[t.npts - 1], y);
    }
}

TEST(GestureTrack, FirstMotionSitsAtThreeQuartersOfTheSmallOverlay) {
    GestureTrack t;
    StartTrack(&t, 500, 500, 1024, 768, 400, 300);
    TrailSegment s;
    ASSERT_EQ(TrackMotion(&t, 402, 301, &s), TrackMapSmall);
    EXPECT_EQ(t.ox, 402 - 375);
    EXPECT_EQ(t.oy, 301 - 375);
    EXPECT_EQ(s.x1, 375);
    EXPECT_EQ(s.y1, 375);
    EXPECT_EQ(s.x2, 375);
    EXPECT_EQ(s.y2, 375);
    ASSERT_EQ(TrackMotion(&t, 412, 306, &s), 0);
    EXPECT_EQ(s.x1, 375);
    EXPECT_EQ(s.x2, 385);
    EXPECT_EQ(s.y2, 380);
}

TEST(GestureTrack, TrailRunsOnUnbrokenIntoTheFullScreenOverlay) {
    GestureTrack t;
    StartTrack(&t, 500, 500, 1024, 768, 600, 400);
    TrailSegment s;
    TrackMotion(&t, 600, 400, &s);  // origin (225, 25)
    ASSERT_EQ(TrackMotion(&t, 240, 400, &s), 0);
    ASSERT_EQ(TrackMotion(&t, 230, 400, &s), TrackGoFull);
    EXPECT_EQ(s.x1, 240) << "the segment starts at the previous point, in root coordinates";
    EXPECT_EQ(s.y1, 400);
    EXPECT_EQ(s.x2, 230);
    EXPECT_EQ(s.y2, 400);
    EXPECT_EQ(TrackMotion(&t, 5, 5, &s), 0) << "no further switch or growth in full-screen mode";
    EXPECT_EQ(s.x1, 230);
    EXPECT_EQ(s.x2, 5);
}

}  // namespace
