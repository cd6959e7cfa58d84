/*
 * Checks the global parameter table that PGlobals_Module::ConstructMain builds in
 * Global_Module::MprV. It covers which records are rebuilt, which positions the page lists, how
 * rows are laid out, and how NRPN numbers and positions map both ways through PositionOfNrpn. The
 * table is shared static state, so each test rebuilds it first.
 */
#include <gtest/gtest.h>

#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "params/Zuruzov_DA1_Module.h"

using Global_Module::MprV;

TEST(GlobalTable, ConstructMainLeavesTheSoundTableAlone) {
    Zuruzov_DA1_Module::Load_Orv_Parameters();
    // Stale captions are written first so the test can show that every record is replaced rather
    // than patched; position 16 comes back with an empty caption.
    Global_Module::MprV[3].Caption = "stale";
    Global_Module::MprV[16].Caption = "stale";
    // The sound table's values are captured before construction so the test can show that
    // ConstructMain leaves them as they were.
    const auto parV = Zuruzov_DA1_Module::ParV[5].Caption;
    const auto pamp = Zuruzov_DA1_Module::PAMP;
    PGlobals_Module::ConstructMain();
    EXPECT_EQ(Global_Module::MprV[3].Caption, "MIDI Clock Mode");
    EXPECT_TRUE(Global_Module::MprV[16].Caption.isEmpty());  // every slot a new record
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[5].Caption, parV);
    EXPECT_EQ(Zuruzov_DA1_Module::PAMP, pamp);
}

TEST(GlobalTable, PageListsTheSettingsAndQuickProgramsButNotPosition16) {
    PGlobals_Module::ConstructMain();
    std::vector<int64_t> expected;
    // Positions 0 to 47 without 16 give 47 rows.
    for (int64_t p = 0; p <= 47; ++p)
        if (p != 16) expected.push_back(p);
    EXPECT_EQ(Global_Module::ListedPositions(), expected);  // 47 rows
    // Position 16 and positions past 47 stay unlisted: invisible, with no NRPN and zero width.
    for (int64_t p : {16, 48, 70, 100}) {
        EXPECT_FALSE(MprV[size_t(p)].Visible) << p;
        EXPECT_EQ(MprV[size_t(p)].NRPN, 0) << p;
        EXPECT_EQ(MprV[size_t(p)].Width, 0) << p;
    }
}

TEST(GlobalTable, RowsKeepTheirTopMinus16) {
    PGlobals_Module::ConstructMain();
    const ParamDescriptor& clock = MprV[3];
    EXPECT_EQ(clock.Left, 130);
    EXPECT_EQ(clock.Top, 132);
    EXPECT_EQ(clock.CntType, 0);
    EXPECT_EQ(clock.Param, 4);
    // Coarse runs from 0 to 24, so its range is 24 - 0 = 24.
    EXPECT_EQ(MprV[0].Range, 24) << "a knob's range is Max - Min";
    const ParamDescriptor& bank13 = MprV[45];
    EXPECT_EQ(bank13.Caption, " PQ 13 Bank ");
    // A quick-program bank row has a top of -16 and kind -1, so it shows only a value and text,
    // with no picture; bank values run from 0 to 9.
    EXPECT_EQ(bank13.Top, -16);
    EXPECT_EQ(bank13.Width, 10);
    EXPECT_EQ(bank13.CntType, -1);
    EXPECT_EQ(bank13.Max, 9);
    EXPECT_EQ(MprV[32].Caption, " PQ 13 Program ");
    EXPECT_EQ(MprV[32].Max, 98);
}

// Sent and received numbers meet in the same positions, and they are not 1024 + position.
TEST(GlobalTable, NrpnMapBothWays) {
    PGlobals_Module::ConstructMain();
    // The pairs are deliberately out of order, for example 1034 to 15 and 1035 to 10, so no fixed
    // offset can pass the test.
    const std::pair<int64_t, int64_t> pairs[] = {{1024, 1},  {1025, 0},  {1026, 2},  {1034, 15},
                                                 {1035, 10}, {1045, 46}, {1049, 17}, {1062, 32},
                                                 {1075, 45}, {1050, 20}, {1063, 33}};
    for (auto [number, position] : pairs) {
        EXPECT_EQ(MprV[size_t(position)].NRPN, number) << position;
        EXPECT_EQ(Global_Module::PositionOfNrpn(number), position) << number;
    }
    // Every listed row must survive the round trip from position to NRPN and back to the same
    // position.
    for (int64_t p : Global_Module::ListedPositions())
        EXPECT_EQ(Global_Module::PositionOfNrpn(MprV[size_t(p)].NRPN), p) << "row " << p;
    // 1048 still resolves to position 16 even though the page does not list 16.
    EXPECT_EQ(Global_Module::PositionOfNrpn(1048), 16) << "only stored";
    // Numbers in gaps, numbers just outside 1024 to 1075, and 172 all resolve to -1.
    for (int64_t n : {1036, 1038, 1039, 1040, 1023, 1076, 172})
        EXPECT_EQ(Global_Module::PositionOfNrpn(n), -1) << n;
}
