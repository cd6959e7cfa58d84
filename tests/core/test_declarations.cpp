/*
 * Tests for the shared declarations: the 9-byte header and controller labels, the busy guard, the
 * clamping and padding helpers, the credits list, the category popup, the default program write
 * and the summary texts of TRZ_program. Several tests replace process-wide hooks such as
 * PopupMenuHook, SendWriteProgram or ProgramHooks entries and put them back at the end, since
 * later tests run against the same globals.
 */
#include <gtest/gtest.h>

#include "banks/library/PROG_Lib_Module.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "protocol/ZZZZZ.h"
#include "core/ProgramHooks.h"
#include "core/TRZ_program.h"

TEST(Declarations, HeaderAndControllerNames) {
    const QByteArray h = Declarations::header();
    ASSERT_EQ(h.size(), 9);
    EXPECT_EQ(uint8_t(h[0]), 0xF0);
    // Labels are read only after LoadLabels has filled CCCol.
    Declarations::LoadLabels();
    const auto& cc = Declaration_Module::CCCol;
    EXPECT_EQ(cc[32], "BankSelLSB");
    // Controllers without a name get "CC# " plus the number, padded to two digits below 10 (09)
    // and left as is from 100 on.
    EXPECT_EQ(cc[9], "CC# 09");
    EXPECT_EQ(cc[68], "CC# 68");
    EXPECT_EQ(cc[100], "CC# 100");
    EXPECT_EQ(cc[127], "CC# 127");
    EXPECT_EQ(cc[0], "Bank Change");
    EXPECT_EQ(cc[97], "Data Decr");
}

// A BusyGuard sets GONOT while it lives and puts back the value it found: the inner guard finds
// true and restores true, the outer one finds false.
TEST(Declarations, BusyGuardRestoresThePreviousValue) {
    Declarations::GONOT = false;
    {
        Declarations::BusyGuard outer;
        {
            Declarations::BusyGuard inner;
        }
        EXPECT_TRUE(Declarations::GONOT);
    }
    EXPECT_FALSE(Declarations::GONOT);
    // Unwinding through a throw still runs the guard's restore.
    try {
        Declarations::BusyGuard g;
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Declarations::GONOT);
}

TEST(SharedHelpers, AssertSizeAndAssertString) {
    using Declaration_Module::AssertSize;
    EXPECT_EQ(AssertSize(5, 0, 10), 5);
    EXPECT_EQ(AssertSize(-3, 0, 10), 0);
    EXPECT_EQ(AssertSize(12, 0, 10), 10);
    // With the bounds reversed the checks run in order: 3 is below low 10 and gives 10; 12 is not
    // below 10, so it gives high 0.
    EXPECT_EQ(AssertSize(3, 10, 0), 10);  // high below low: below low gives low,
    EXPECT_EQ(AssertSize(12, 10, 0), 0);  // anything else gives high
    using Declaration_Module::AssertString;
    // Strings are padded with spaces or cut to exactly the given length.
    EXPECT_EQ(AssertString("abc", 5), "abc  ");
    EXPECT_EQ(AssertString("abcdefg", 5), "abcde");
    EXPECT_EQ(AssertString("", 0), "");
}

TEST(SharedHelpers, CreditsAreAFreshListOf18Lines) {
    QStringList c = Declaration_Module::GetCredits();
    ASSERT_EQ(c.size(), 18);
    EXPECT_EQ(c[0], "Special thanks to:");
    EXPECT_TRUE(c[16].isEmpty() && c[17].isEmpty());
    // Changing the returned list must not reach the next call, which shows each call builds a new
    // list.
    c[0] = "changed";
    EXPECT_EQ(Declaration_Module::GetCredits()[0], "Special thanks to:");
}

TEST(Categories, CategoryMenuListsTheNamesAndAppliesTheChoice) {
    // InitCat fills the category names the menu lists: 26 items, "- Not Assigned -" first.
    AppModel::InitCat();
    std::vector<Declaration_Module::MenuItem> shown;
    int answer = 18;
    Declaration_Module::PopupMenuHook = [&](const std::vector<Declaration_Module::MenuItem>& items) {
        shown = items;
        return answer;
    };
    std::vector<std::tuple<int, int, int>> written;
    // SendWriteProgram is global, so its state is saved here and restored at the end of the test.
    const auto savedWrite = Declaration_Module::SendWriteProgram.state();
    Declaration_Module::SendWriteProgram = [&](const TRZ_program& p, int b, int s) {
        written.emplace_back(b, s, p.byteAt(106));
    };
    TRZ_program& slot = Declaration_Module::EVL_PROG[2][7];
    slot.INITIALIZE();

    // For "BN" the chosen category goes into byte 106 of EVL_PROG[2][7], and the program is
    // written once to bank 2, slot 7.
    EXPECT_EQ(Declaration_Module::PopCatMenu("BN", 2, 7), 18);
    ASSERT_EQ(shown.size(), 26u);
    EXPECT_EQ(shown[0].text, "- Not Assigned -");
    EXPECT_EQ(shown[25].text, "Arpeggiator");
    EXPECT_EQ(slot.byteAt(106), 18);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], std::make_tuple(2, 7, 18));

    // The dialogs only get the answer; a dismissed menu changes nothing.
    EXPECT_EQ(Declaration_Module::PopCatMenu("WR", 0, 0), 18);
    // -1 stands for a dismissed menu: it is returned, but no slot changes and no write is made.
    answer = -1;
    EXPECT_EQ(Declaration_Module::PopCatMenu("BN", 2, 7), -1);
    EXPECT_EQ(Declaration_Module::PopCatMenu("XX", 0, 0), -1);
    EXPECT_EQ(written.size(), 1u);

    Declaration_Module::PopupMenuHook = nullptr;
    Declaration_Module::SendWriteProgram.restore(savedWrite);
}

// Bank 10 or slot 99 sends nothing, while bank 9, slot 98 is sent as one 1184-byte dump and also
// stored in EVL_PROG[9][98].
TEST(Categories, DefaultWriteProgramOnlyForRealSlots) {
    std::vector<QByteArray> sent;
    ProgramHooks::sendSysex = [&](const QByteArray& m) { sent.push_back(m); };
    ProgramHooks::formatProgramDump = [](const TRZ_program& p, int64_t bank, int64_t slot) {
        return ZZZZZ::Format_TRZ_program(p, bank, slot);
    };
    Declarations::QHEAD = Declarations::header();
    TRZ_program p;
    p.INITIALIZE();
    Declaration_Module::SendWriteProgram(p, 10, 0);
    Declaration_Module::SendWriteProgram(p, 0, 99);
    EXPECT_TRUE(sent.empty());
    Declaration_Module::SendWriteProgram(p, 9, 98);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 1184);
    EXPECT_EQ(Declaration_Module::EVL_PROG[9][98].Data, p.Data);
    // The sysex hook captured the local list, so the hooks are reset before it goes out of scope.
    ProgramHooks::resetDefaults();
}

TEST(SummaryTexts, LabelsAndValueTexts) {
    // Stub texts: only kind 25 with value 0 and kind 26 with value 2 have text; every other pair
    // yields an empty string.
    ProgramHooks::valueText = [](int kind, int value) -> QString {
        if (kind == 25 && value == 0) return "S: 127 P: 0";
        if (kind == 26 && value == 2) return " F1 + F2";
        return {};
    };
    TRZ_program p;
    p.SetData(QByteArray(1024, '\0'));
    // Byte 87 holds the tempo, printed as the number followed by " BPM".
    EXPECT_EQ(p.Arp_Tempo(), "0 BPM");
    p.setByte(87, 120);
    EXPECT_EQ(p.Arp_Tempo(), "120 BPM");
    EXPECT_EQ(p.Filter_SerParMix(), "Mix: S: 127 P: 0");
    p.setByte(85, 2);
    EXPECT_EQ(p.Filter_Route(), "Route:  F1 + F2");
    // Route 7 has no stub text, so only the prefix is left.
    p.setByte(85, 7);
    EXPECT_EQ(p.Filter_Route(), "Route: ");
    EXPECT_EQ(p.Arp_Mode(), "Mode: ");
    EXPECT_EQ(p.Arp_ClockDiv(), " : ");
    ProgramHooks::resetDefaults();
}

