/*
 * Checks the key-zone strip's pixel columns for low and high keys, its size and hit test after
 * Constructor, and that Set_KeyZone clamps keys to 0..127 and, once hidden, only records them.
 */
#include <gtest/gtest.h>

#include "ui/params/ZoneKeyClass_V.h"

TEST(KeyZoneStrip, ZoneGeometryAndHitTest) {
    struct Case { int64_t low, high, x0, right; };
    const Case cases[] = {{60, 71, 125, 151}, {61, 61, 128, 129}, {60, 60, 125, 125},
                          {0, 127, 0, 266},   {-5, 300, 0, 266}};  // keys held to 0..127
    for (const Case& c : cases) {
        EXPECT_EQ(ZoneKeyClass_V::keyLeft(c.low), c.x0);
        EXPECT_EQ(ZoneKeyClass_V::keyRight(c.high), c.right);
    }
    ZoneKeyClass_V z;
    z.Constructor(10, 20, 999, 999, true);
    EXPECT_EQ(z.Width, 269);
    EXPECT_EQ(z.Height, 18);
    // IsMe leaves out x = Left and y = Top and stops before Left + Width = 279, so 11,21 is the
    // first point inside.
    EXPECT_FALSE(z.IsMe(10, 25));
    EXPECT_FALSE(z.IsMe(15, 20));
    EXPECT_TRUE(z.IsMe(11, 21));
    EXPECT_FALSE(z.IsMe(279, 25));
    QImage host(400, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&host);
    z.Set_KeyZone(-3, 500, &g, 1.0f);
    EXPECT_EQ(z.KeyL, 0);
    EXPECT_EQ(z.KeyR, 127);
    z.Visible = false;
    EXPECT_FALSE(z.IsMe(11, 21));
    z.Set_KeyZone(60, 71, &g, 1.0f);  // records, paints nothing
    EXPECT_EQ(z.mValueL, 60);
    EXPECT_EQ(z.mValueR, 71);
}
