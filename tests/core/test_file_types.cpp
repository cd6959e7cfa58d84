/*
 * Checks the file-type registry: _Initialize builds nine types in a fixed order, each accessor
 * returns the same object every time, and the types join into a dialog filter string. The registry
 * is process-wide, so the test allows that another test may already have built it, and checks that
 * repeat initialisation and filter-text requests do not register a type twice.
 */
#include <gtest/gtest.h>

#include "core/Orv_FileTypes.h"

TEST(FileTypes, NineTypesBuiltOnceInOrder) {
    // The null check holds only while nothing has built the types yet.
    if (Orv_FileTypes::pAllFileTypes().empty()) {  // another test of this run may have made them
        EXPECT_EQ(Orv_FileTypes::TRZ_SingleProgram(), nullptr) << "nothing before initialisation";
    }
    // Calling _Initialize again must still leave nine types.
    Orv_FileTypes::_Initialize();
    const auto& all = Orv_FileTypes::pAllFileTypes();
    ASSERT_EQ(all.size(), 9u);
    FileType* const expected[] = {Orv_FileTypes::TRZ_SingleProgram(),      Orv_FileTypes::TRZ_MainSettings(),
                                  Orv_FileTypes::TRZ_ProgramBank(),        Orv_FileTypes::TRZ_Library(),
                                  Orv_FileTypes::RawSysex(),               Orv_FileTypes::TRZ_AllData(),
                                  Orv_FileTypes::TRZ_SequencerTemplates(), Orv_FileTypes::TRZ_FilterTemplates(),
                                  Orv_FileTypes::TRZ_ArpTemplates()};
    for (int k = 0; k < 9; ++k) {
        ASSERT_NE(expected[k], nullptr);
        EXPECT_EQ(all[k], expected[k]);
        EXPECT_TRUE(all[k]->Imported);
        EXPECT_TRUE(all[k]->MacType.isEmpty());
        EXPECT_TRUE(all[k]->MimeType.isEmpty());
        // Only index 4, RawSysex, has a creator code.
        EXPECT_EQ(all[k]->MacCreator, k == 4 ? "PE01" : "");
    }
    EXPECT_EQ(Orv_FileTypes::TRZ_SingleProgram(), Orv_FileTypes::TRZ_SingleProgram());
    EXPECT_EQ(Orv_FileTypes::TRZ_SingleProgram()->Name, "Vavede AS Program");
    EXPECT_EQ(Orv_FileTypes::TRZ_ProgramBank()->Name, "Vavede AS  Program Bank");
    EXPECT_EQ(Orv_FileTypes::TRZ_FilterTemplates()->Extensions, ".vorn_filter");
    // Matching ignores the letter case of the extension but requires it at the very end of the
    // name.
    EXPECT_TRUE(Orv_FileTypes::RawSysex()->matches("dump.SYX"));
    EXPECT_FALSE(Orv_FileTypes::RawSysex()->matches("dump.syx.txt"));

    // Registered once each, however often the filter text is taken.
    EXPECT_EQ(Orv_FileTypes::registrations().size(), 9);
    // Adding types joins their filter texts with ";;", the separator Qt file dialogs use between
    // filters.
    EXPECT_EQ(*Orv_FileTypes::TRZ_SingleProgram() + *Orv_FileTypes::RawSysex(), "Vavede AS Program (*.vorn_prg);;Raw SysEx Data (*.syx)");
    EXPECT_EQ(*Orv_FileTypes::TRZ_Library() + *Orv_FileTypes::TRZ_ProgramBank() + *Orv_FileTypes::RawSysex(),
              "Vavede AS  Program Library (*.vorn_lib);;Vavede AS  Program Bank (*.vorn_bank);;Raw SysEx Data (*.syx)");
    // Taking a filter text again must not register the type again.
    Orv_FileTypes::TRZ_Library()->FilterText();
    EXPECT_EQ(Orv_FileTypes::registrations().size(), 9);
}
