/*
 * Checks the parameter table built by Load_Orv_Parameters. The sound rows are compared with the
 * sound_rows fixture, the name-character, sequencer-step and unused rows with rules, the reverse
 * map PAMP and its bounded lookup ParamForNrpn with spot values, and the group names and
 * rectangles with groups.csv. The fixture's SetUp rebuilds the table before each test. The last
 * two tests call the builder and a descriptor's InitializeMe and Reserved directly.
 */
#include <gtest/gtest.h>

#include "GoldenCsv.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"

using namespace Zuruzov_DA1_Module;

namespace {

class ParamTable : public ::testing::Test {
protected:
    void SetUp() override { Load_Orv_Parameters(); }
};

}  // namespace

TEST_F(ParamTable, SoundRowsMatchGoldenData) {
    const golden::Table t = golden::load("sound_rows.csv");
    ASSERT_EQ(t.rows.size(), 107u);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const long long index = t.num(r, "index");
        SCOPED_TRACE(index);
        const ParamDescriptor& d = ParV.at(static_cast<size_t>(index));
        EXPECT_EQ(d.xIndex, index);
        EXPECT_EQ(d.Group, t.num(r, "group"));
        EXPECT_EQ(d.Caption, t.at(r, "caption"));
        EXPECT_EQ(d.Min, t.num(r, "min"));
        EXPECT_EQ(d.Max, t.num(r, "max"));
        EXPECT_EQ(d.xValue, 0);
        // Placeholder rows have no layout, control type, kind or NRPN; only index, group, caption
        // and range come from the fixture.
        if (t.at(r, "placeholder") == "1") {
            EXPECT_FALSE(d.Visible);
            EXPECT_EQ(d.NRPN, 0);
            EXPECT_EQ(d.CntType, 0);
            EXPECT_EQ(d.Param, 0);
            EXPECT_EQ(d.Left, 0);
            EXPECT_EQ(d.Top, 0);
            EXPECT_EQ(d.Width, 0);
            EXPECT_EQ(d.Height, 0);
        } else {
            EXPECT_TRUE(d.Visible);
            EXPECT_EQ(d.Left, t.num(r, "left"));
            EXPECT_EQ(d.Top, t.num(r, "top") - 16);  // stored as the row's top minus 16
            EXPECT_EQ(d.Width, t.num(r, "width"));
            EXPECT_EQ(d.Height, t.num(r, "height"));
            EXPECT_EQ(d.CntType, t.num(r, "type"));
            EXPECT_EQ(d.Param, t.num(r, "kind"));
            EXPECT_EQ(d.NRPN, t.num(r, "nrpn"));
        }
        // Row 91 is the only sound row with LED type 2; every other sound row has 0.
        EXPECT_EQ(d.LED_TYPE, index == 91 ? 2 : 0);
    }
}

TEST_F(ParamTable, NameCharactersArePrintableAndRow127StaysNew) {
    for (int j = 107; j <= 126; ++j) {
        SCOPED_TRACE(j);
        const ParamDescriptor& d = ParV[j];
        EXPECT_EQ(d.Min, 32);  // printable ASCII, never control characters
        EXPECT_EQ(d.Max, 126);
        // Name characters 1 to 20 sit on rows 107 to 126 and carry NRPN row plus 236; for example,
        // row 107 carries 343.
        EXPECT_EQ(d.NRPN, j + 236);
        EXPECT_EQ(d.Caption, QStringLiteral("Name Char %1").arg(j - 106));
        EXPECT_EQ(d.Group, 100);
        EXPECT_FALSE(d.Visible);
        // xIndex stays 0 here, unlike the sound and step rows, which store their own row number.
        EXPECT_EQ(d.xIndex, 0);
        EXPECT_EQ(d.CntType, 0);
    }
    // Row 127 lies between the name characters and the step rows and keeps a new descriptor's
    // empty fields.
    const ParamDescriptor& n = ParV[127];
    EXPECT_TRUE(n.Caption.isEmpty());
    EXPECT_EQ(n.Group, 0);
    EXPECT_EQ(n.NRPN, 0);
    EXPECT_FALSE(n.Visible);
}

TEST_F(ParamTable, StepRowsAndUnusedRows) {
    struct Case {
        int index;
        const char* caption;
        int nrpn;
        int top;
    };
    // Note rows run from 128 to 191, velocity rows start at 192 and slew rows run from 256 to 319.
    // Each NRPN is the row plus 128, and each step sits 30 below the one before, starting at 24;
    // step 64 is at 30*63+40-16 = 1914. Captions keep their trailing space.
    const Case cases[] = {
        {128, "Seq Step 1 Note ", 256, 40 - 16},
        {191, "Seq Step 64 Note ", 319, 30 * 63 + 40 - 16},
        {192, "Seq Step 1 Vel ", 320, 40 - 16},
        {215, "Seq Step 24 Vel ", 343, 30 * 23 + 40 - 16},
        {256, "Seq Step 1 Slew ", 384, 40 - 16},
        {319, "Seq Step 64 Slew ", 447, 30 * 63 + 40 - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const ParamDescriptor& d = ParV[c.index];
        EXPECT_EQ(d.xIndex, c.index);
        EXPECT_EQ(d.Caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(d.NRPN, c.nrpn);
        EXPECT_EQ(d.Group, 22);
        EXPECT_EQ(d.Left, 1000);
        EXPECT_EQ(d.Top, c.top);
        EXPECT_EQ(d.Width, 100);
        EXPECT_EQ(d.Height, 30);
        EXPECT_EQ(d.Min, 0);
        EXPECT_EQ(d.Max, 255);
        EXPECT_EQ(d.CntType, -1);
        EXPECT_EQ(d.Param, 0);
        EXPECT_TRUE(d.Visible);
    }
    // Sampled rows from the unused tail after the slew block share one caption, stay hidden and
    // carry no NRPN.
    for (int i : {320, 700, 1023}) {
        const ParamDescriptor& d = ParV[i];
        EXPECT_EQ(d.xIndex, i);
        EXPECT_EQ(d.Caption, "---SEQ_UNUSED_1");
        EXPECT_FALSE(d.Visible);
        EXPECT_EQ(d.NRPN, 0);
        EXPECT_EQ(d.Group, 0);
    }
}

TEST_F(ParamTable, ReverseMapSpotValues) {
    // Numbers that no row carries, such as 12, 168, 172 and 448, map to row 0, so 0 also stands
    // for no parameter.
    const std::pair<int64_t, int64_t> cases[] = {
        {0, 0},     {5, 1},     {12, 0},    {160, 91},  {161, 89},  {167, 87},
        {168, 0},   {170, 95},  {172, 0},   {256, 128}, {319, 191}, {320, 192},
        {343, 215}, {362, 234}, {384, 256}, {447, 319}, {448, 0},   {1024, 0},
    };
    for (auto [number, index] : cases) {
        EXPECT_EQ(PAMP[static_cast<size_t>(number)], index) << number;
        // Inside the map, ParamForNrpn must agree with indexing PAMP directly.
        EXPECT_EQ(ParamForNrpn(number), index) << number;
    }
    // Numbers past the map address nothing instead of reading past it.
    for (int64_t number : {int64_t{-1}, int64_t{1025}, int64_t{16383}, INT64_MAX, INT64_MIN})
        EXPECT_EQ(ParamForNrpn(number), 0) << number;
}

TEST_F(ParamTable, EveryCarriedNumberMapsToItsHighestRow) {
    // When rows share an NRPN, the map keeps the highest row, because the scan lets later rows
    // overwrite earlier ones. Number 0 is skipped, since the unused rows all carry it.
    for (int n = 1; n < kNrpnMapSize; ++n) {
        int expected = 0;
        for (int j = 0; j < kParams; ++j)
            if (ParV[j].NRPN == n)
                expected = j;
        EXPECT_EQ(PAMP[n], expected) << n;
    }
}

TEST_F(ParamTable, GroupNamesAndRectanglesMatchGoldenData) {
    const golden::Table t = golden::load("groups.csv");
    ASSERT_EQ(t.rows.size(), 20u);
    // Marks the groups the fixture lists, so the second loop can require zero rectangles and empty
    // names for every other group.
    std::array<bool, kGroupRects> listed{};
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto g = static_cast<size_t>(t.num(r, "group"));
        SCOPED_TRACE(g);
        listed[g] = true;
        // Names exist only below kGroupNames, while rectangles go up to kGroupRects; a group at or
        // above kGroupNames is checked for its rectangle only.
        if (g < kGroupNames) {
            EXPECT_EQ(GrpName[g], t.at(r, "long_name"));
            EXPECT_EQ(GrpNameS[g], t.at(r, "short_name"));
        }
        EXPECT_EQ(GrpLEFT[g], t.num(r, "left"));
        EXPECT_EQ(GrpTOP[g], t.num(r, "top"));
        EXPECT_EQ(GrpWIDTH[g], t.num(r, "width"));
        EXPECT_EQ(GrpHEIGHT[g], t.num(r, "height"));
    }
    for (size_t g = 0; g < kGroupRects; ++g) {
        if (listed[g])
            continue;
        SCOPED_TRACE(g);
        EXPECT_EQ(GrpLEFT[g], 0);
        EXPECT_EQ(GrpTOP[g], 0);
        EXPECT_EQ(GrpWIDTH[g], 0);
        EXPECT_EQ(GrpHEIGHT[g], 0);
        if (g < kGroupNames) {
            EXPECT_TRUE(GrpName[g].isEmpty());
            EXPECT_TRUE(GrpNameS[g].isEmpty());
        }
    }
}

TEST(ParamTableBuild, ClearsTheReceivedNrpnNumber) {
    // With the MIDI hooks installed, building the table resets both received NRPN bytes to 255.
    // The last two lines unset the hooks so later tests run without MIDI wiring.
    MIDI_Module::InstallHooks();  // as the start-up wiring does
    MIDI_Module::PAR_MSB = 1;
    MIDI_Module::PAR_LSB = 40;
    Load_Orv_Parameters();
    EXPECT_EQ(MIDI_Module::PAR_MSB, 255);
    EXPECT_EQ(MIDI_Module::PAR_LSB, 255);
    ResetReceivedNrpnHook.reset();
    SendNrpnHook.reset();
}

TEST(ParamDescriptorRows, InitializeMeNeedsASizeAndPreparesTheControlType) {
    ParamDescriptor d;
    // Arguments run index, group, caption, left, top, width, height, min, max, control type, kind,
    // NRPN. A width of 0 or a height of -1 leaves the descriptor unset: hidden, with no caption
    // and no NRPN.
    d.InitializeMe(5, 1, "X", 10, 40, 0, 56, 0, 127, 3, 0, 4);
    d.InitializeMe(5, 1, "X", 10, 40, 54, -1, 0, 127, 3, 0, 4);
    EXPECT_FALSE(d.Visible);
    EXPECT_TRUE(d.Caption.isEmpty());
    EXPECT_EQ(d.NRPN, 0);

    // Range is max minus min, 127 - 2 = 125, and Top is 40 - 16 = 24, copied into mTop as a real
    // number. Control type 3 sets LedType 1.
    d.InitializeMe(5, 1, "X", 10, 40, 54, 56, 2, 127, 3, 0, 4);
    EXPECT_TRUE(d.Visible);
    EXPECT_EQ(d.Top, 24);
    EXPECT_EQ(d.LedType, 1);
    EXPECT_EQ(d.Range, 125);
    EXPECT_EQ(d.mTop, 24.0);

    ParamDescriptor slider;
    slider.InitializeMe(1, 1, "S", 0, 16, 20, 100, 0, 255, 4, 0, 9);
    EXPECT_EQ(slider.THUMBSize, 31);
    // With control type 4 the slider zone takes the height, 100.
    EXPECT_EQ(slider.SliderZone, 100);
    EXPECT_EQ(slider.Range, 4);  // 255 / 61, truncated

    // A placeholder keeps what it had besides its own five fields.
    slider.Reserved(7, 0, "---", 0, 0);
    EXPECT_FALSE(slider.Visible);
    EXPECT_EQ(slider.NRPN, 9);
    EXPECT_EQ(slider.Width, 20);
    // The index comes from Reserved's first argument, 7.
    EXPECT_EQ(slider.xIndex, 7);
}
