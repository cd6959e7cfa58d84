#include <gtest/gtest.h>

#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "params/Zuruzov_DA1_Module.h"

TEST(GlobalTable, ConstructMainLeavesTheSoundTableAlone) {
    Zuruzov_DA1_Module::Load_Orv_Parameters();
    Global_Module::MprV[3].Caption = "stale";
    const auto parV = Zuruzov_DA1_Module::ParV[5].Caption;
    const auto pamp = Zuruzov_DA1_Module::PAMP;
    PGlobals_Module::ConstructMain();
    EXPECT_TRUE(Global_Module::MprV[3].Caption.isEmpty());  // every slot a new record
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[5].Caption, parV);
    EXPECT_EQ(Zuruzov_DA1_Module::PAMP, pamp);
}
