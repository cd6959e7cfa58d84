#include "CoreTestSupport.h"
#include "editor/EditorCommands.h"

using namespace coretest;
using Declaration_Module::EVL_EDIT;

class SectionClipboards : public CoreTest {};

TEST_F(SectionClipboards, SequencerCopyAndPasteChangeOnlyTheSequence) {
    TRZ_program source = programCounting();
    source.setByte(91, 1);
    source.Copy_Sequencer_Data();
    source.setByte(130, 0);  // later changes do not reach the clipboard
    ASSERT_TRUE(Declaration_Module::SEQ_COPY.has_value());
    const QByteArray before = EVL_EDIT.Data;
    EVL_EDIT.Paste_Sequencer(*Declaration_Module::SEQ_COPY, false, true, true);
    for (int i = 0; i < 1024; ++i) {
        const bool seq = i == 95 || (i >= 128 && i <= 319);
        EXPECT_EQ(EVL_EDIT.Data[i], seq ? programCounting().Data[i] : before[i]) << i;
    }
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0].size(), 1182);
    EXPECT_TRUE(nrpns.empty());

    // The template SEND turns the arpeggiator off before the dump is made.
    EVL_EDIT.setByte(91, 1);
    EVL_EDIT.Paste_Sequencer(source, true, true, true);
    EXPECT_EQ(EVL_EDIT.byteAt(91), 0);
    EXPECT_EQ(uint8_t(sysex.back()[10 + 13 * 8 + 1]), 0);  // byte 91 as packed in the dump
}

TEST_F(SectionClipboards, FilterPasteSendsFourteenParametersHighPassFirst) {
    TRZ_program tmpl = programCounting();
    EVL_EDIT.Paste_Filter(tmpl, false, false, false);
    const std::vector<std::pair<int, int>> expected = {
        {49, 23}, {50, 24}, {51, 25}, {52, 26}, {82, 30}, {45, 19}, {46, 20},
        {77, 29}, {48, 22}, {47, 21}, {78, 35}, {79, 37}, {80, 39}, {81, 41}};
    ASSERT_EQ(nrpns.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(nrpns[k].first, expected[k].first);
        EXPECT_EQ(nrpns[k].second, expected[k].second);  // the counting program holds its index
        EXPECT_EQ(EVL_EDIT.byteAt(expected[k].second), expected[k].second);
    }
}

TEST_F(SectionClipboards, ArpCopyAndPasteUseTheFixedList) {
    TRZ_program source = programFilledWith(0);
    const int values[6] = {3, 2, 1, 7, 140, 55};  // bytes 89, 90, 91, 92, 87, 88
    for (int k = 0; k < 6; ++k) source.setByte(TRZ_program::kArpBytes[k], static_cast<uint8_t>(values[k]));
    source.Copy_Arpeg();
    source.Copy_Arpeg();
    ASSERT_EQ(DA1_FunctionsModule::Copy_ARP.size(), 6u);

    int seqOff = 0;
    ProgramHooks::setSequencerOnOff = [&](int v, bool) { seqOff += v == 0; };
    EVL_EDIT.Paste_Arp(false, false);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(EVL_EDIT.byteAt(TRZ_program::kArpBytes[k]), values[k]);
    // Byte 88 has no NRPN and is never sent; the on/off value goes out twice.
    const std::vector<std::pair<int, int>> expected = {{161, 3}, {162, 2}, {160, 1}, {163, 7}, {167, 140}, {160, 1}};
    EXPECT_EQ(nrpns, expected);
    EXPECT_EQ(seqOff, 1);  // turning the arpeggiator on stops the sequencer

    // A group copy of group 19 leaves three values: the arp paste then does nothing.
    nrpns.clear();
    source.Copy_Group(19);
    EVL_EDIT.Paste_Arp(true, true);
    EXPECT_TRUE(nrpns.empty());
}

TEST_F(SectionClipboards, BusyFlagStoresButSendsNothing) {
    TRZ_program source = programFilledWith(0);
    source.setByte(89, 4);
    source.Copy_Arpeg();
    Declarations::GONOT = true;
    EVL_EDIT.Paste_Arp(true, true);
    EXPECT_EQ(EVL_EDIT.byteAt(89), 4);
    EXPECT_TRUE(nrpns.empty());
    EXPECT_TRUE(sysex.empty());
}

TEST_F(SectionClipboards, ArpTemplateWithSwitchOffStaysOff) {
    TRZ_program tmpl = programFilledWith(0);
    tmpl.setByte(89, 2);
    EVL_EDIT.setByte(91, 0);
    EVL_EDIT.Paste_Arpegio(tmpl, true, true, true);
    EXPECT_EQ(EVL_EDIT.byteAt(91), 0);
    EXPECT_EQ(EVL_EDIT.byteAt(89), 2);
    EXPECT_EQ(nrpns.back(), std::make_pair(160, 0));
    for (const auto& n : nrpns) EXPECT_NE(n.first, 0) << "a placeholder's NRPN 0 must never be sent";
}

// Edit > Copy Arp and Paste Arp reach the arpeggiator clipboard: a paste before any
// copy changes and sends nothing; after a copy the edit buffer takes the copied values.
TEST_F(SectionClipboards, EditMenuCopyAndPasteArp) {
    auto run = [](const char* name) {
        for (const auto& c : EditorCommands::table())
            if (QString::fromLatin1(c.name) == QLatin1String(name)) return c.run(-1);
        ADD_FAILURE() << name;
        return false;
    };
    DA1_FunctionsModule::Copy_ARP = {0};
    EVL_EDIT.SetData(programFilledWith(0).Data);
    EXPECT_TRUE(run("EditPasteArp"));
    EXPECT_TRUE(nrpns.empty());
    EXPECT_TRUE(sysex.empty());
    EXPECT_EQ(EVL_EDIT.Data, programFilledWith(0).Data);

    const int values[6] = {3, 2, 1, 7, 100, 55};
    for (int k = 0; k < 6; ++k) EVL_EDIT.setByte(TRZ_program::kArpBytes[k], uint8_t(values[k]));
    EXPECT_TRUE(run("EditCopyArp"));
    EXPECT_TRUE(run("EditCopyArp"));
    EXPECT_EQ(DA1_FunctionsModule::Copy_ARP.size(), 6u);
    EVL_EDIT.SetData(programFilledWith(0).Data);
    EXPECT_TRUE(run("EditPasteArp"));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(EVL_EDIT.byteAt(TRZ_program::kArpBytes[k]), values[k]) << k;
    ASSERT_FALSE(sysex.empty());
    EXPECT_EQ(sysex.back().size(), 1182);  // the pasted program goes to the instrument
}
