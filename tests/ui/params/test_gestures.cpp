/*
 * Drives VekVirCont pointer, drag and wheel handling through the ParamUi fixture. The fixture's
 * SendParamChange hook records each change in sent and stores it with StoreAndShow. It also
 * records in wire whatever would go to the instrument. Pref_Control[1] selects the knob drag mode
 * and Pref_Control[0] the wheel step. Standalone controls test gesture arithmetic in isolation,
 * while table controls reached through par() also check stored bytes, undo entries and the busy
 * flag.
 */
#include "ParamFixture.h"

using paramtest::ParamUi;

namespace {
// Builds a control outside the parameter table with the given range, type and size; the remaining
// InitializeMe arguments are the same for every case.
VekVirCont standalone(int64_t min, int64_t max, int64_t type, int64_t width = 54,
                      int64_t height = 56) {
    VekVirCont c;
    c.InitializeMe(2000, 4, "T", 0, 16, width, height, min, max, type, 0, 901);
    return c;
}
}  // namespace

TEST_F(ParamUi, LinearKnobGesturesFollowTheTotalMovement) {
    struct Case { int64_t mode, max, dx, dy, expected; };
    // Mode 1 reads vertical movement only, so 10 up from 64 gives 74 and horizontal movement does
    // nothing. With max 3, one step needs 15 pixels: 14 up stays at 1. Mode 2 adds the horizontal
    // and vertical movement, so 10 right and 10 up gives 84, while 10 left and 10 up cancel out to
    // 64.
    const Case cases[] = {
        {1, 127, 0, -10, 74}, {1, 127, 0, 10, 54}, {1, 127, 30, 0, 64},
        {1, 3, 0, -14, 1},    {1, 3, 0, -15, 2},   {1, 3, 0, -30, 3},
        {2, 127, 10, -10, 84}, {2, 127, -10, -10, 64}, {2, 127, 5, 0, 69},
        {3, 127, 0, -10, 64},  // an unknown mode does nothing
    };
    for (const Case& c : cases) {
        Pref_Module::Pref_Control[1] = c.mode;
        VekVirCont k = standalone(0, c.max, VekVirCont::kKnob);
        k.setValue(c.max == 3 ? 1 : 64, false);
        sent.clear();
        EXPECT_TRUE(k.MouseDown(27, 30));
        k.MouseDrag(27 + c.dx, 30 + c.dy);
        // When nothing was sent, the control's own value is the result; this covers the unknown
        // mode.
        const int64_t got = sent.empty() ? k.xValue : sent.back().value;
        EXPECT_EQ(got, c.expected) << "mode " << c.mode << " max " << c.max << " d " << c.dx << ","
                                   << c.dy;
        k.MouseUp(0, 0);
        EXPECT_FALSE(k.DragOn);
    }
}

TEST_F(ParamUi, CircularKnobGestureAndItsDeadZone) {
    Pref_Module::Pref_Control[1] = 0;
    VekVirCont k = standalone(0, 127, VekVirCont::kKnob);
    // KnobImg_Turn turns the angle around the centre into a value. Straight up is the middle of
    // the range: 63 of 127, or 127 of 255. The centre itself and the point straight below both
    // give 0.
    EXPECT_EQ(k.KnobImg_Turn(27, 5, 27), 63) << "straight above the centre";
    EXPECT_EQ(standalone(0, 255, 3).KnobImg_Turn(27, 5, 27), 127);
    EXPECT_EQ(k.KnobImg_Turn(27, 27, 27), 0) << "on the centre";
    EXPECT_EQ(k.KnobImg_Turn(27, 50, 27), 0) << "straight below: dead zone";
    EXPECT_EQ(k.KnobImg_Turn(50, 27, 27), 102) << "level to the right: 235 degrees";

    // Standing at the top, a request below the middle is ignored.
    k.chValue = 127;
    // With chValue at 127 the knob stands at the top. Requests that land below the middle of the
    // range are then dropped until the pointer asks for a value above it.
    k.MouseDown(27, 27);
    k.MouseDrag(20, 50);  // below-left: under 35 degrees, asks for 0
    EXPECT_TRUE(sent.empty());
    k.MouseDrag(5, 27);  // 90 degrees: 24, still below 63.5
    EXPECT_TRUE(sent.empty());
    k.MouseDrag(50, 10);  // upper right: above the middle
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GE(sent[0].value, 64);
}

TEST_F(ParamUi, WheelStepsByThePreferenceAndStopsAtTheEnds) {
    VekVirCont k = standalone(0, 127, VekVirCont::kKnob);
    k.setValue(10, false);
    Pref_Module::Pref_Control[0] = -1;
    // Only the sign of the wheel delta counts, times the preference step. With step -1, one notch
    // takes 10 to 9. From 0 with step 1, a delta of -3 would go below Min and sends nothing, 2
    // gives 1, and 0 sends nothing.
    EXPECT_FALSE(k.MouseWheel(1));
    EXPECT_EQ(sent.back().value, 9);
    k.setValue(0, false);
    sent.clear();
    k.MouseWheel(1);
    EXPECT_TRUE(sent.empty()) << "at Min nothing is sent";
    Pref_Module::Pref_Control[0] = 1;
    k.MouseWheel(-3);
    EXPECT_TRUE(sent.empty());
    k.MouseWheel(2);
    EXPECT_EQ(sent.back().value, 1);
    k.MouseWheel(0);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ParamUi, ValueMenuOpensOnlyForAPressAndReleaseInItsTopStrip) {
    // The fixture answers each kind 99 call with menuAnswer; a negative answer drops the call as a
    // dismissed menu. The control accepts a press only in its top strip (y 10, not y 20), and the
    // menu opens only if the release also stays in that strip.
    VekVirCont& seqLen = par(95);  // value menu, 0..63
    menuAnswer = 17;
    EXPECT_FALSE(seqLen.MouseDown(10, 20));
    EXPECT_FALSE(seqLen.DownOn);
    EXPECT_TRUE(seqLen.MouseDown(10, 10));
    seqLen.MouseUp(10, 30);
    EXPECT_TRUE(sent.empty()) << "released below the strip: no menu";
    EXPECT_TRUE(seqLen.MouseDown(10, 10));
    seqLen.MouseUp(12, 11);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, 99);
    EXPECT_EQ(byte(95), 17);
    EXPECT_EQ(seqLen.xValue, 17);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, -1) << "a menu choice records no undo step";
    menuAnswer = -1;
    seqLen.MouseDown(10, 10);
    seqLen.MouseUp(10, 10);
    EXPECT_EQ(byte(95), 17) << "a dismissed menu changes nothing";
}

TEST_F(ParamUi, PressControlsChooseAtThePress) {
    // Three-state with two LEDs, 65 wide: left spot 9..32, right spot 33..56.
    struct Case { int64_t x, from, expected; };
    // Pressing a LED spot selects its state, and pressing the spot of the current state goes back
    // to 0. So from 1 at x 20 gives 0, and from 2 at x 20 gives 1. Presses outside 9..56 leave the
    // value unchanged.
    const Case cases[] = {{9, 0, 1},  {32, 0, 1}, {20, 1, 0}, {20, 2, 1}, {33, 0, 2},
                          {56, 1, 2}, {40, 2, 0}, {8, 0, 0},  {57, 0, 0}};
    for (const Case& c : cases) {
        VekVirCont t = standalone(0, 2, VekVirCont::kThreeLeds, 65, 26);
        t.setValue(c.from, false);
        sent.clear();
        // MouseDown returns false because the choice is made at the press and no drag follows.
        EXPECT_FALSE(t.MouseDown(c.x, 5));
        EXPECT_EQ(sent.empty() ? c.from : sent.back().value, c.expected) << "x " << c.x;
    }
    // Three-state with two hot spots, only in its top 15 pixels.
    VekVirCont spots = standalone(0, 2, VekVirCont::kThreeSpots, 100, 30);
    spots.MouseDown(30, 5);
    EXPECT_EQ(sent.back().value, 1);
    sent.clear();
    spots.MouseDown(30, 16);
    EXPECT_TRUE(sent.empty());
    spots.MouseDown(70, 5);
    EXPECT_EQ(sent.back().value, 2);
    // An on/off switch flips at the press and claims nothing.
    VekVirCont sw = standalone(0, 1, VekVirCont::kSwitch, 50, 30);
    sw.setValue(1, false);
    EXPECT_FALSE(sw.MouseDown(10, 10));
    EXPECT_EQ(sent.back().value, 0);
}

TEST_F(ParamUi, LedStripGesturesPickTheBandUnderThePointer) {
    struct Case { int64_t index, x, y, expected; };
    // Each strip is divided into equal bands by height; parameter 90 has 3 bands of 17 pixels, so
    // y 16 falls in band 0 and y 17 in band 1. The start value always differs from the expected
    // one, so a press that did nothing would fail.
    const Case cases[] = {{90, 5, 16, 0},  {90, 5, 17, 1},  {90, 5, 50, 2},  // 3 bands of 17
                          {92, 100, 20, 6}, {92, 79, 20, 1}, {92, 150, 77, 9},
                          {89, 5, 79, 4},   {15, 5, 0, 0}};
    for (const Case& c : cases) {
        VekVirCont& s = par(c.index);
        s.setValue(c.expected == 0 ? 1 : 0, false);
        EXPECT_FALSE(s.MouseDown(c.x, c.y));
        EXPECT_EQ(s.xValue, c.expected) << "param " << c.index << " at " << c.x << "," << c.y;
    }
}

TEST_F(ParamUi, KnobDragMakesOneUndoEntryAndSendsEachNewValue) {
    Pref_Module::Pref_Control[1] = 1;
    par(7).setValue(64, false);
    par(7).MouseDown(27, 30);
    // Forty one-pixel drags in mode 1 send forty values, ending at 64 + 40 = 104. The undo history
    // still gets only one entry, which holds the value from before the drag.
    for (int dy = 1; dy <= 40; ++dy) par(7).MouseDrag(27, 30 - dy);
    par(7).MouseUp(27, -10);
    EXPECT_EQ(wire.size(), 40u);
    EXPECT_EQ(wire.back().value, 104);
    EXPECT_EQ(wire.back().nrpn, 2);
    ASSERT_EQ(DA1_Module::UNDO_PAR->Count, 0);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Value[0], 64);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Description[0], "OSC 1");
    // Undo restores both the control and its stored byte, and sends the old value on the wire.
    DA1_Module::UNDO_PAR->Undo();
    EXPECT_EQ(par(7).xValue, 64);
    EXPECT_EQ(byte(7), 64);
    EXPECT_EQ(wire.back().value, 64) << "undo sends the old value";
}

TEST_F(ParamUi, NothingGoesOutWhileTheEditorIsBusy) {
    // While BusyGuard is alive, the hook still records and stores each change in sent, but the
    // busy flag keeps wire empty.
    Declarations::BusyGuard busy;
    par(7).MouseDown(27, 30);
    par(7).MouseDrag(27, 20);
    par(7).MouseWheel(1);
    par(11).MouseDown(10, 10);
    EXPECT_FALSE(sent.empty());
    EXPECT_TRUE(wire.empty());
}
