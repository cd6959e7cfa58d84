/*
 * Tests how SetParamChange stores one byte of the edit buffer and which views it refreshes, the
 * sequence-length rule that sets the high bit of each step up to the length, and Display_Sound,
 * which shows a whole program under the busy flag. The fixture records view calls, NRPNs and
 * sysex, so each test can also check that a local change sends nothing out.
 */
#include "core/TRZ_program.h"
#include "CoreTestSupport.h"

using namespace coretest;
using Declaration_Module::EVL_EDIT;

class ProgramChange : public CoreTest {};

// Each index reaches its view by offset: 200 is step 8 from 192, 130 is step 2 from 128 and 260 is
// slew 4 from 256; 104 only updates its control.
TEST_F(ProgramChange, SetParamChangeRefreshesTheRightViewInOrder) {
    struct Case {
        int index, value;
        QStringList calls;
    };
    const Case cases[] = {
        {36, 50, {"env 3 0 50", "control 36 50", "voice 3 36 50"}},
        {41, 9, {"env 12 3 9", "control 41 9", "voice 12 41 9"}},
        {200, 90, {"control 200 90", "step 8"}},
        {130, 61, {"control 130 61", "step 2"}},
        {260, 12, {"control 260 12", "slew 4"}},
        {104, 7, {"control 104 7"}},
        {91, 1, {"control 91 1", "top 19 91 1"}},
        {87, 10, {"control 87 10", "top 17 87 10"}},
    };
    for (const Case& c : cases) {
        views.calls.clear();
        EVL_EDIT.SetParamChange(c.index, c.value);
        EXPECT_EQ(views.calls, c.calls) << "index " << c.index;
        EXPECT_EQ(EVL_EDIT.byteAt(c.index), c.value) << "index " << c.index;
    }
    EXPECT_TRUE(nrpns.empty());
}

// Step bytes start at 192; a length of 15 sets bit 0x80 in steps 0 to 15, so byte 207 becomes
// 0x8F, and the later steps keep their values.
TEST_F(ProgramChange, SequenceLengthRewritesVelocityBitsOnly) {
    for (int s = 0; s < 64; ++s) EVL_EDIT.setByte(192 + s, static_cast<uint8_t>(s));
    EVL_EDIT.SetParamChange(95, 15);
    EXPECT_EQ(EVL_EDIT.byteAt(95), 15);
    for (int s = 0; s < 64; ++s) EXPECT_EQ(EVL_EDIT.byteAt(192 + s), s <= 15 ? (s | 0x80) : s) << s;
    EXPECT_EQ(views.calls, QStringList({"control 95 15", "length"}));
    // A length past the last step sets every bit and touches no slew.
    EVL_EDIT.setByte(256, 33);
    // A length of 200 runs past step 63, so all 64 steps get the bit while byte 256 keeps 33.
    EVL_EDIT.Set_SeqLength(200);
    EXPECT_EQ(EVL_EDIT.byteAt(255) & 0x80, 0x80);
    EXPECT_EQ(EVL_EDIT.byteAt(256), 33);
}

TEST_F(ProgramChange, LengthIsClampedAndUnknownIndexesChangeNothing) {
    // A received NRPN 170 may carry any number: the length stays a step index.
    EVL_EDIT.SetParamChange(95, 101);
    // The length is clamped to 0..63: 101 gives 63 and -4 gives 0.
    EXPECT_EQ(EVL_EDIT.byteAt(95), 63);
    EVL_EDIT.SetParamChange(95, -4);
    EXPECT_EQ(EVL_EDIT.byteAt(95), 0);

    const QByteArray before = EVL_EDIT.GetData();
    views.calls.clear();
    // Indexes outside 0..1023 change no byte and call no view.
    EVL_EDIT.SetParamChange(-1, 5);
    EVL_EDIT.SetParamChange(1024, 5);
    EXPECT_EQ(EVL_EDIT.GetData(), before);
    EXPECT_TRUE(views.calls.isEmpty());
}

TEST_F(ProgramChange, DisplaySoundShowsWithBusyFlagAndResetsBadCategory) {
    EVL_EDIT.setByte(106, 30);
    EVL_EDIT.Display_Sound();
    // Category 30 is reset to 0 by the display.
    EXPECT_EQ(EVL_EDIT.byteAt(106), 0);
    EXPECT_EQ(views.stored, 1024);
    // Five calls in order: LCD, undo reset, panels with the busy flag set, sequence length,
    // sequencer.
    ASSERT_EQ(views.calls.size(), 5);
    EXPECT_TRUE(views.calls[0].startsWith("lcd Basic Program|"));
    EXPECT_TRUE(views.calls[0].endsWith("|U-1 P 01"));
    EXPECT_EQ(views.calls[1], "undo reset");
    EXPECT_EQ(views.calls[2], "panels busy=1");
    EXPECT_EQ(views.calls[3], "length");
    EXPECT_EQ(views.calls[4], "sequencer");
    // The flag is clear again once the display has finished.
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(nrpns.empty());
    EXPECT_TRUE(sysex.empty());
}

TEST_F(ProgramChange, BusyFlagIsRestoredEvenWhenDisplayFails) {
    Declarations::GONOT = true;
    // The guard restores the value it found, so a display nested inside a busy caller leaves the
    // flag set.
    EVL_EDIT.Display_Sound();
    EXPECT_TRUE(Declarations::GONOT) << "a nested display must not clear the caller's flag";
    Declarations::GONOT = false;
    TRZ_program shortRecord;
    shortRecord.SetData(QByteArray(50, '\0'));
    // A 50-byte record throws out_of_range, and unwinding still clears the flag.
    EXPECT_THROW(shortRecord.Display_Sound(), std::out_of_range);
    EXPECT_FALSE(Declarations::GONOT);
}
