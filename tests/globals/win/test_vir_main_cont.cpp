/*
 * Tests VirMainCont, the control behind each global row. It covers the value-to-frame mapping,
 * circular, vertical and combined drags, the wheel, the hot spots of switches, value boxes,
 * three-spot and two-LED kinds, clamping, and painting by kind. Sends go through the transport to
 * the simulated instrument; afterSends runs pending events, then returns the log. make builds a
 * standalone control of any kind whose sends carry NRPN 1100, for the kinds the table's rows do
 * not use.
 */
#include "GlobalFixture.h"

using globaltest::GlobalUi;

namespace {

class GlobalControl : public GlobalUi {
protected:
    VirMainCont& coarse() { return control(0); }  // knob 0..24, NRPN 1025
    VirMainCont& fine() { return control(1); }    // knob 0..100
    // A record of any kind for the gestures the table's rows do not use.
    static VirMainCont make(int64_t kind, int64_t width, int64_t max, int64_t height = 40) {
        VirMainCont c;
        c.InitializeMe(60, 77, "Test", 10, 40, width, height, 0, max, kind, 8, 1100);
        // Starts the control at 0 without sending, so the log holds only the sends a test
        // provokes.
        c.setValue(0, false);
        return c;
    }
    QList<QPair<int, int>> afterSends() {
        QCoreApplication::processEvents();
        return da1.nrpnLog;
    }
};

}  // namespace

TEST_F(GlobalControl, KnobFrames) {
    // Coarse's 25 values map onto 61 frames, so frames advance by 2 or 3 per value and reach frame
    // 60 at 24.
    const int64_t coarseFrames[] = {0, 2, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 30};
    for (int64_t v = 0; v <= 12; ++v) EXPECT_EQ(coarse().GetValueK(v), coarseFrames[v]) << v;
    EXPECT_EQ(coarse().GetValueK(24), 60);
    // These pins cover both ends and the middle of Fine's 0 to 100 range, which also ends on frame
    // 60.
    const std::pair<int64_t, int64_t> fineFrames[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {50, 30}, {98, 59}, {99, 59}, {100, 60}};
    for (auto [v, frame] : fineFrames) EXPECT_EQ(fine().GetValueK(v), frame) << v;
}

// A range of 0 must not divide: lowest frame, thumb at 0.
TEST_F(GlobalControl, EmptyRangeDividesNothing) {
    // A knob whose maximum is 0 has an empty range, so any value gives frame 0.
    VirMainCont knob = make(VirMainCont::kKnob, 64, 0, 65);
    EXPECT_EQ(knob.GetValueK(5), 0);
    VirMainCont slider = make(VirMainCont::kSlider, 20, 30, 100);  // (30 - 0) / 61 truncates to 0
    EXPECT_EQ(slider.Range, 0);
    slider.MoveSlider(10);
    EXPECT_EQ(slider.ThumbPosition, 0);
}

TEST_F(GlobalControl, CircularKnobPoints) {
    // The points circle the centre (32, 32) clockwise: from straight below, through left, top and
    // right, and back to just right of the bottom. Values rise with the angle toward the top of
    // each range.
    const std::pair<int64_t, int64_t> points[] = {{32, 60}, {4, 32}, {10, 10}, {32, 4}, {54, 10}, {60, 32}, {54, 54}, {40, 60}};
    const int64_t small[] = {0, 4, 8, 12, 15, 19, 23, 24};
    const int64_t large[] = {0, 18, 34, 50, 65, 81, 96, 100};
    for (size_t i = 0; i < std::size(points); ++i) {
        EXPECT_EQ(coarse().KnobImg_Turn(points[i].first, points[i].second, 32), small[i]) << i;
        EXPECT_EQ(fine().KnobImg_Turn(points[i].first, points[i].second, 32), large[i]) << i;
    }
    EXPECT_FALSE(coarse().KnobImg_Turn(32, 32, 32).has_value()) << "the centre has no angle";
}

TEST_F(GlobalControl, CircularDragGuardsAndCentre) {
    // Mode 0 selects circular dragging; the fixture's default, 1, is the vertical drag used in
    // VerticalDrag.
    Pref_Module::Pref_Control[1] = 0;
    coarse().setValue(24, false);
    coarse().chValue = 24;
    EXPECT_TRUE(coarse().MouseDown(40, 40));
    coarse().MouseDrag(10, 10);  // 8: below the middle, a knob at Max does not follow
    coarse().MouseDrag(32, 32);  // the centre: the value stays
    EXPECT_TRUE(afterSends().isEmpty());
    // The point (54, 10) maps to 15 on Coarse, the same value as in the CircularKnobPoints table.
    coarse().MouseDrag(54, 10);
    EXPECT_EQ(afterSends(), (QList<QPair<int, int>>{{1025, 15}}));
    EXPECT_EQ(da1.globals[0], 15) << "the instrument's Coarse";
}

TEST_F(GlobalControl, VerticalDrag) {
    coarse().setValue(3, false);
    EXPECT_TRUE(coarse().MouseDown(30, 30));
    coarse().MouseDrag(30, 25);
    // Dragging from y 30 to y 25 moves 5 pixels up, so 3 becomes 8.
    EXPECT_EQ(afterSends(), (QList<QPair<int, int>>{{1025, 8}})) << "5 pixels up add 5";
    // On a 0 to 10 knob, one step takes 15 pixels: 14 pixels up send nothing new, 15 send (1100,
    // 1).
    VirMainCont ten = make(VirMainCont::kKnob, 64, 10, 65);
    ten.MouseDown(30, 30);
    ten.MouseDrag(30, 16);
    EXPECT_EQ(afterSends().size(), 1) << "14 pixels are not a step yet";
    ten.MouseDrag(30, 15);
    EXPECT_EQ(afterSends().back(), qMakePair(1100, 1));
    // Mode 2 adds the upward and rightward motion: 3 + 2 + 4 = 9.
    Pref_Module::Pref_Control[1] = 2;
    coarse().setValue(3, false);
    coarse().MouseDown(30, 30);
    coarse().MouseDrag(34, 28);
    EXPECT_EQ(afterSends().back(), qMakePair(1025, 9)) << "up 2 and right 4";
}

TEST_F(GlobalControl, WheelAtMax) {
    coarse().setValue(24, false);
    // At Max, a wheel step up neither changes nor sends anything and returns false.
    EXPECT_FALSE(coarse().MouseWheel(1));
    EXPECT_TRUE(afterSends().isEmpty());
    // With -1, the wheel direction is reversed, so the same step lowers 24 to 23.
    Pref_Module::Pref_Control[0] = -1;
    EXPECT_FALSE(coarse().MouseWheel(1));
    EXPECT_EQ(afterSends(), (QList<QPair<int, int>>{{1025, 23}}));
    // A wheel delta of 0 sends nothing.
    coarse().MouseWheel(0);
    EXPECT_EQ(afterSends().size(), 1);
}

TEST_F(GlobalControl, SwitchAndValueBoxHotSpots) {
    VirMainCont& local = control(10);  // switch, NRPN 1035
    // The switch's hot spot ends at x 39: x 40 does nothing, and x 39 turns it from 0 to 1.
    EXPECT_FALSE(local.MouseDown(40, 5));
    EXPECT_TRUE(afterSends().isEmpty());
    EXPECT_FALSE(local.MouseDown(39, 5));
    EXPECT_EQ(afterSends(), (QList<QPair<int, int>>{{1035, 1}}));

    int menus = 0;
    // The hook counts menus and dismisses each one by returning no choice.
    ParamMenu::ChooserHook = [&](const MenuItem&, QPoint) -> std::optional<int64_t> {
        ++menus;
        return std::nullopt;
    };
    VirMainCont& clock = control(3);  // value box
    EXPECT_TRUE(clock.MouseDown(50, 17));
    // A release inside the box after a press at y 17 opens no menu; the release at y -5 below
    // does.
    clock.MouseUp(50, 20);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(clock.MouseDown(50, 17));
    clock.MouseUp(50, -5);
    EXPECT_EQ(menus, 1) << "a release above the box counts";
    // A press at y 20 is not handled.
    EXPECT_FALSE(clock.MouseDown(50, 20));
    EXPECT_EQ(afterSends().size(), 1) << "a dismissed menu sends nothing";
}

TEST_F(GlobalControl, ThreeStateHotSpots) {
    VirMainCont spots = make(VirMainCont::kThreeSpots, 100, 2);
    // On the three-spot control, x 40 picks 1; once the value is 1, presses at x 41 and x 20 send
    // nothing.
    spots.MouseDown(40, 14);
    EXPECT_EQ(afterSends().back(), qMakePair(1100, 1));
    spots.setValue(1, false);
    spots.MouseDown(41, 14);
    spots.MouseDown(20, 15);
    EXPECT_EQ(afterSends().size(), 1);
    VirMainCont leds = make(VirMainCont::kTwoLeds, 60, 2);
    // The two-LED hot spots are x 7 to 29 for 1 and x 31 to 53 for 2; x 6, 30 and 54 fall between
    // them.
    for (int64_t x : {6, 30, 54}) leds.MouseDown(x, 5);
    EXPECT_EQ(afterSends().size(), 1);
    leds.MouseDown(7, 5);
    // Resetting to 0 without sending lets each press that picks a value send again.
    leds.setValue(0, false);
    leds.MouseDown(29, 5);
    leds.setValue(0, false);
    leds.MouseDown(31, 5);
    leds.setValue(0, false);
    leds.MouseDown(53, 5);
    EXPECT_EQ(afterSends().mid(1), (QList<QPair<int, int>>{{1100, 1}, {1100, 1}, {1100, 2}, {1100, 2}}));
}

// The value shown and the value sent are the clamped value, with that value's text.
TEST_F(GlobalControl, ValuesAreClampedForShowingAndSending) {
    // 30 clamps to 24, which selects frame 60 and the caption "12".
    coarse().setValue(30, false);
    EXPECT_EQ(coarse().xValue, 24);
    EXPECT_EQ(coarse().KnobIndex, 60);
    EXPECT_EQ(coarse().xCaption, "12");
    EXPECT_EQ(Global_Module::MprV[0].xValue, 24) << "the descriptor mirrors the control";
    // With sending on, -5 is clamped to 0 before it goes out.
    coarse().setValue(-5, true);
    EXPECT_EQ(afterSends(), (QList<QPair<int, int>>{{1025, 0}}));
    VirMainCont& quick = control(33);  // kind -1: value and text, no picture
    const QImage before = quick.ImageX;
    quick.setValue(12, false);
    EXPECT_EQ(quick.xValue, 9);
    EXPECT_EQ(quick.ImageX, before);
    VirMainCont flat;
    // A height of 0 leaves the control invisible with index 0.
    flat.InitializeMe(5, 77, "x", 1, 1, 10, 0, 0, 1, 0, 8, 1);
    EXPECT_FALSE(flat.Visible);
    EXPECT_EQ(flat.xIndex, 0);
}

TEST_F(GlobalControl, PaintingByKind) {
    using globaltest::testPicture;
    control(2).setValue(3, false);  // "MIDI Channel:" 100 x 22
    const QImage& box = control(2).ImageX;
    const QRgb body = testPicture("LabelBoxL.bmp").pixel(0, 0);
    const QRgb end = testPicture("LabelBoxR.bmp").pixel(0, 0);
    // The box is 100 wide and the end picture is 14 wide, so the body covers x 0 to 85 and the end
    // starts at x 100 - 14 = 86.
    EXPECT_EQ(box.pixel(0, 0), body);
    EXPECT_EQ(box.pixel(85, 17), body);
    EXPECT_EQ(box.pixel(86, 17), end);
    EXPECT_EQ(box.pixel(99, 0), end);
    const QImage back = testPicture("ParGBack.bmp");
    // The box pictures are 18 tall and the control is 22, so row 19 shows the page background at
    // the box's place (330, 34).
    EXPECT_EQ(box.pixel(50, 19), back.pixel(330 + 50, 34 + 19)) << "background under the box";

    control(10).setValue(1, false);  // switch 170 x 20
    const QImage& sw = control(10).ImageX;
    EXPECT_EQ(sw.pixel(39, 19), qRgb(0, 255, 0));
    EXPECT_EQ(sw.height(), 20);
    // No white appears in the first 44 columns; the caption's light ink is looked for from x 44
    // on.
    bool captionFrom44 = false;
    for (int x = 0; x < 44; ++x)
        for (int y = 0; y < 20; ++y) EXPECT_NE(sw.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    for (int x = 44; x < 80 && !captionFrom44; ++x)
        for (int y = 0; y < 14; ++y) captionFrom44 |= qRed(sw.pixel(x, y)) > 200 && qBlue(sw.pixel(x, y)) > 200;
    EXPECT_TRUE(captionFrom44);

    coarse().setValue(12, false);
    EXPECT_EQ(coarse().ImageX.pixel(7 + 28, 20), qRgb(30, 0, 0)) << "frame 30 at x 7";

    VirMainCont leds = make(VirMainCont::kTwoLeds, 60, 2);
    leds.setValue(1, false);
    // Value 1 paints the test picture's red at x 15 and blue at x 35.
    EXPECT_EQ(leds.ImageX.pixel(15, 5), qRgb(255, 0, 0));
    EXPECT_EQ(leds.ImageX.pixel(35, 5), qRgb(0, 0, 255));
}
