#include "ParamFixture.h"
#include "ui/params/EnvClass.h"

using paramtest::ParamUi;

namespace {
// The amplifier envelope as the voice page binds it.
struct AmpEnv {
    EnvClass e{3};
    AmpEnv() {
        e.InitializePar(36, 38, 40, 42);
        e.InitializeNR(67, 68, 69, 70);
        e.setBounds(0, 0, 218, 80);
        e.runOpen();
    }
    void set(int64_t a, int64_t d, int64_t s, int64_t r) { e.SetValueS(a, d, s, r); }
};
}  // namespace

TEST_F(ParamUi, EnvelopeGeometryOfTheDesignHeight) {
    AmpEnv env;
    EXPECT_FLOAT_EQ(env.e.Scale, 52.0f / 127.0f);
    env.set(127, 127, 0, 127);
    EXPECT_EQ(env.e.YY[1], 2) << "level 127";
    EXPECT_EQ(env.e.YY[2], 55) << "level 0";
    const int64_t xs[] = {0, 52, 104, 136, 188};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(env.e.XX[size_t(i)], xs[i]) << "point " << i;
    env.set(10, 20, 64, 30);
    EXPECT_EQ(env.e.YY[3], env.e.YY[2]) << "the sustain stage is level";
    env.e.SetValue(2, 200);  // out of range from a program: level unchanged
    EXPECT_EQ(env.e.ValueY[2], 64);
    env.e.SetValue(1, 0);  // decay moves points 2 to 4 together
    EXPECT_EQ(env.e.XX[2], env.e.XX[1]);
    EXPECT_EQ(env.e.XX[3], env.e.XX[1] + 32);
}

TEST_F(ParamUi, EnvelopeHandlesAreTakenWithinFivePixels) {
    AmpEnv env;
    env.set(127, 127, 0, 127);  // attack handle at canvas (62, 12)
    EXPECT_TRUE(env.e.simulatePress(67, 17));
    EXPECT_EQ(env.e.DownIndex, 1);
    env.e.simulateRelease(67, 17);
    EXPECT_FALSE(env.e.simulatePress(68, 12));
    EXPECT_FALSE(env.e.simulatePress(10, 65)) << "point 0 has no handle";
    EXPECT_FALSE(env.e.simulatePress(146, 65)) << "point 3 has no handle";
    env.set(0, 0, 127, 0);  // attack and decay handles coincide
    EXPECT_TRUE(env.e.simulatePress(10, 12));
    EXPECT_EQ(env.e.DownIndex, 1);
    EXPECT_TRUE(sent.empty()) << "a press sends nothing";
    env.e.simulateRelease(10, 12);
}

TEST_F(ParamUi, EnvelopeDragsSendTheirParameterAndRecordUndo) {
    AmpEnv env;
    env.set(100, 50, 64, 20);
    const int ax = int(env.e.XX[1] + 10), ay = int(env.e.YY[1] + 10);
    ASSERT_TRUE(env.e.simulatePress(ax, ay));
    env.e.simulateMove(ax, ay - 20);  // vertical on the attack: nothing
    EXPECT_TRUE(sent.empty());
    env.e.simulateMove(ax + 30, ay - 20);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].index, 36);
    EXPECT_EQ(sent[0].nrpn, 67);
    EXPECT_EQ(sent[0].value, 127) << "100 + 30 is held at 127";
    EXPECT_EQ(byte(36), 127);
    env.e.simulateMove(ax - 200, ay);
    EXPECT_EQ(sent.back().value, 0);
    env.e.simulateRelease(ax - 200, ay);
    EXPECT_EQ(sent.size(), 2u) << "release sends nothing";
    ASSERT_EQ(DA1_Module::UNDO_PAR->Count, 0);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Action[0], 36);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Description[0], "ATTACK");

    // The decay handle moves in time and in level; the level is the sustain parameter.
    sent.clear();
    env.set(0, 50, 64, 20);
    const int dx = int(env.e.XX[2] + 10), dy = int(env.e.YY[2] + 10);
    ASSERT_TRUE(env.e.simulatePress(dx, dy));
    EXPECT_EQ(env.e.DownIndex, 2);
    env.e.simulateMove(dx, dy - 10);  // x new to the drag but the time unchanged: y unread
    EXPECT_TRUE(sent.empty());
    env.e.simulateMove(dx, dy - 11);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].index, 40);
    EXPECT_EQ(sent[0].nrpn, 69);
    EXPECT_EQ(sent[0].value, 75);
    env.e.simulateMove(dx + 5, dy - 12);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].index, 38);
    EXPECT_EQ(sent[1].value, 55);
    EXPECT_EQ(sent[2].index, 40);
    EXPECT_EQ(sent[2].value, 76);
    env.e.simulateRelease(dx + 5, dy - 12);
    EXPECT_FALSE(env.e.Down);
}

TEST_F(ParamUi, EnvelopeFollowsStoredValuesOfItsParameters) {
    AmpEnv env;
    ParamControls::StoreAndShow(36, 40);
    ParamControls::StoreAndShow(40, 100);
    ParamControls::StoreAndShow(35, 9);  // the filter envelope's: not this one
    EXPECT_EQ(env.e.ValueX[1], 40);
    EXPECT_EQ(env.e.ValueY[2], 100);
    EXPECT_EQ(par(36).xValue, 40);
}

// A drag whose release went to a modal window ends at the next plain pointer move:
// the handle's label goes and hovering moves no point.
TEST_F(ParamUi, EnvelopeDragEndsWhenTheButtonIsNoLongerHeld) {
    AmpEnv env;
    env.set(100, 50, 64, 20);
    const int ax = int(env.e.XX[1] + 10), ay = int(env.e.YY[1] + 10);
    ASSERT_TRUE(env.e.simulatePress(ax, ay));
    env.e.simulateMove(ax + 5, ay);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(env.e.Down);
    env.e.simulateMove(ax + 40, ay, Qt::NoButton);
    EXPECT_FALSE(env.e.Down);
    EXPECT_FALSE(env.e.DragOn);
    EXPECT_EQ(sent.size(), 1u);
}
