#include "ToolkitFixture.h"
#include "ui/toolkit/ScrollBars.h"

namespace {
// A list with a fixed row count and view height.
struct FakeList : toolkit::ScrollLinkedList {
    int64_t rows = 20, height = 220, rowH = 22, first = -1;
    int64_t rowCount() const override { return rows; }
    int64_t listHeight() const override { return height; }
    int64_t defaultRowHeight() const override { return rowH; }
    void setScrollPosition(int64_t r) override { first = r; }
};
}  // namespace

using ScrollTest = ToolkitTest;

TEST_F(ScrollTest, SetPositionClampsAndReportsRealChangesOnly) {
    LscrollClass s;
    s.resize(16, 200);
    Spy& changed = spy(&s, &LscrollClass::Changed);
    s.Value = 3;
    s.SetPosition(-5);
    EXPECT_EQ(s.Value, 0);
    s.SetPosition(500);
    EXPECT_EQ(s.Value, 100);
    s.SetPosition(100);
    s.SetPosition(900);  // clamps to the value it has
    EXPECT_EQ(changed.count(), 2);
    s.Max = 0;
    s.Value = 0;
    s.SetPosition(7);
    EXPECT_EQ(s.Value, 0);
    EXPECT_EQ(changed.count(), 2);
    s.Max = -2;  // lower bound first, then Max
    s.SetPosition(5);
    EXPECT_EQ(s.Value, -2);
}

TEST_F(ScrollTest, LinkedListSetsRangeVisibilityAndHeight) {
    FakeList list;
    LscrollClass s;
    s.resize(16, 100);
    s.LSB = &list;
    s.SetMax();
    EXPECT_FALSE(s.isHidden());
    EXPECT_EQ(s.Max, 11);
    EXPECT_EQ(s.height(), 220);
    s.SetPosition(4);
    EXPECT_EQ(list.first, 4);
    list.rows = 8;  // fits: hidden, and Max row count + 1 - rows
    s.SetMax();
    EXPECT_TRUE(s.isHidden());
    EXPECT_EQ(s.Max, -1);
    list.rowH = 0;  // a list without a row height never divides by zero
    s.SetMax();
}

TEST_F(ScrollTest, PressZonesDragAndWheel) {
    LscrollClass v;  // vertical, 42-pixel thumb
    v.resize(16, 200);
    v.LargeChange = 10;
    v.Value = 50;
    const int64_t top = v.CalculateTop();
    EXPECT_EQ(top, 16 + 62);  // 50 x the single-precision 1.26, multiplied in double
    EXPECT_TRUE(v.simulatePress(5, int(top)));  // both thumb ends grasp
    v.simulateRelease(5, int(top));
    EXPECT_TRUE(v.simulatePress(5, int(top + 42)));
    v.simulateRelease(5, int(top + 42));
    EXPECT_FALSE(v.simulatePress(5, int(top + 43)));
    EXPECT_EQ(v.Value, 60);
    EXPECT_FALSE(v.simulatePress(5, 3));  // a vertical arrow pages
    EXPECT_EQ(v.Value, 50);
    v.simulatePress(5, int(v.CalculateTop()) + 1);
    v.simulateMove(5, 10000);
    EXPECT_EQ(v.Value, 100);
    v.simulateMove(5, -10000);
    EXPECT_EQ(v.Value, 0);
    v.simulateRelease(5, 0);
    EXPECT_FALSE(v.simulateWheel(5, 5, 0, -1));  // never reported handled
    EXPECT_EQ(v.Value, 1);
    v.simulateWheel(5, 5, 3, 0);  // horizontal motion does nothing
    EXPECT_EQ(v.Value, 1);

    HorScrollClass h;  // horizontal, 60-pixel thumb, arrows step by 1
    h.resize(209, 15);
    h.Orient = 1;
    h.Max = 7;
    h.LargeChange = 2;
    h.simulatePress(208, 5);
    EXPECT_EQ(h.Value, 1);
    h.simulatePress(100, 5);
    EXPECT_EQ(h.Value, 3);
    h.simulateWheel(50, 5, 0, 1);
    EXPECT_EQ(h.Value, 2);
    QString asked;
    QObject::connect(&h, &HorScrollClass::GetCaption, [&](QString& t) { t = asked = QStringLiteral("2 %"); });
    h.grab();
    EXPECT_EQ(asked, "2 %");
}

TEST_F(ScrollTest, NoRangeOrTravelLeavesTheThumbAtTheTop) {
    LscrollClass s;
    s.resize(16, 60);  // shorter than the ends and the thumb
    s.Value = 5;
    EXPECT_EQ(s.CalculateTop(), 16);
    s.Max = 0;
    s.resize(16, 200);
    EXPECT_EQ(s.CalculateTop(), 16);
    s.simulatePress(5, 16);
    s.simulateMove(5, 150);  // a drag without range does nothing
    EXPECT_EQ(s.Value, 5);
    s.grab();
}

// A thumb drag whose release went elsewhere ends at the next move without a button;
// hovering then leaves the value alone.
TEST_F(ScrollTest, AThumbDragEndsWhenTheButtonIsNoLongerHeld) {
    LscrollClass v;
    v.resize(16, 200);
    v.Value = 50;
    ASSERT_TRUE(v.simulatePress(5, int(v.CalculateTop()) + 1));
    v.simulateMove(5, 120);
    const int64_t dragged = v.Value;
    v.simulateMove(5, 10000, Qt::NoButton);
    v.simulateMove(5, -10000, Qt::NoButton);
    EXPECT_EQ(v.Value, dragged);
    EXPECT_FALSE(v.pressClaimed());
}
