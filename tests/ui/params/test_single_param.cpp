/*
 * Tests Single_Class, which hosts one parameter control and raises Changed. A switch acts on the
 * press alone and ignores the drag and release after it. A knob claims the press and raises
 * Changed on the press, each drag and the release, while a wheel step changes the value silently.
 * A zero-width record leaves no control, so all input does nothing. Host counts the Changed
 * signals.
 */
#include "ui/params/ParamFixture.h"
#include "ui/params/VekVirCont.h"
#include "ui/params/SingleParam.h"

using paramtest::ParamUi;

namespace {
struct Host {
    Single_Class s;
    int changed = 0;
    Host() {
        s.resize(80, 70);
        QObject::connect(&s, &Single_Class::Changed, [this] { ++changed; });
    }
};
}  // namespace

TEST_F(ParamUi, SingleHostClickSwitchesAndShowsTheEditBuffer) {
    Host h;
    h.s.InitializeMe(91, 19, QStringLiteral("ON/OFF"), 10, 20, 50, 30, 0, 1, 101, 12, 160);
    ASSERT_TRUE(h.s.XarV);
    EXPECT_EQ(h.s.XarV->Top, 4);  // the host's canvas starts 16 lower
    const int x = int(h.s.XarV->Left + h.s.XarV->Width / 2), y = int(h.s.XarV->Top + h.s.XarV->Height / 2);
    EXPECT_FALSE(h.s.simulatePress(x, y));  // a switch acts on the press alone
    EXPECT_EQ(byte(91), 1);
    EXPECT_EQ(h.s.XarV->xValue, 1);
    EXPECT_EQ(h.changed, 1);
    h.s.simulateMove(x, y + 20);
    h.s.simulateRelease(x, y + 20);
    EXPECT_EQ(h.changed, 1);  // no drag or release after an unclaimed press
    h.s.grab();
}

TEST_F(ParamUi, SingleHostKnobDragsAndWheelSteps) {
    Host h;
    h.s.InitializeMe(27, 15, QStringLiteral("PRG VOL"), 4, 20, 54, 56, 0, 127, 3, 0, 62);
    ASSERT_TRUE(h.s.XarV);
    const int x = int(h.s.XarV->Left + 27), y = int(h.s.XarV->Top + 28);
    ASSERT_TRUE(h.s.simulatePress(x, y));  // a knob claims the press
    h.s.simulateMove(x, y - 10);
    h.s.simulateMove(x, y - 20);
    h.s.simulateRelease(x, y - 20);
    // Dragging up raises the knob from 0, and the edit byte and the control agree.
    EXPECT_GT(byte(27), 0);
    EXPECT_EQ(h.s.XarV->xValue, byte(27));
    EXPECT_EQ(h.changed, 4);  // press, two drags, release
    const int before = h.changed;
    const int64_t value = byte(27);
    h.s.simulateWheel(x, y, 0, 1);
    EXPECT_EQ(byte(27), value + 1);
    EXPECT_EQ(h.s.XarV->xValue, value + 1);
    EXPECT_EQ(h.changed, before);  // a wheel step raises no Changed
}

TEST_F(ParamUi, SingleHostWithoutARecordDoesNothing) {
    Host h;
    // Width 0 leaves XarV unset, so every input below is ignored and Changed never fires.
    h.s.InitializeMe(27, 15, QStringLiteral("PRG VOL"), 4, 20, 0, 56, 0, 127, 3, 0, 62);
    EXPECT_FALSE(h.s.XarV);
    EXPECT_FALSE(h.s.simulatePress(5, 5));
    h.s.simulateWheel(5, 5, 0, 1);
    h.s.Par_SetValue(0, 3, false);
    h.s.grab();
    EXPECT_EQ(h.changed, 0);
}
