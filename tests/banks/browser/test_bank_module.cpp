// The bank browser's model: which slots a program grid lists, the row texts, the slot
// exchange and the program-name search, against the bank store and the simulated
// instrument.
#include "support/Hex.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "banks/browser/Bank_Module.h"
#include "banks/browser/BankBrowserState.h"
#include "banks/browser/ProgramSearch.h"
#include "core/Categories.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/ZZZZZ.h"
#include "support/SeamFakes.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

namespace {

struct RowsGrid : Bank_Module::ProgramGrid {
    QList<int64_t> BN{-7}, PR{-7};  // a fill that never ran leaves these
    int fills = 0;
    void setRows(const QList<int64_t>& banks, const QList<int64_t>& programs) override {
        BN = banks;
        PR = programs;
        ++fills;
    }
    QList<QPair<int64_t, int64_t>> listed() const {
        QList<QPair<int64_t, int64_t>> s;
        for (int i = 0; i < BN.size(); ++i) s.append({BN[i], PR[i]});
        return s;
    }
};

// A store as the instrument keeps it: every slot of banks 0..9 a whole record with
// category 0, arpeggiator off, named after its slot; bank 10 empty.
class BankBrowserModel : public ::testing::Test {
protected:
    void SetUp() override {
        resetBankBrowserState();
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p].SetData(record(b, p, 0, 0));
        for (auto& p : Declaration_Module::EVL_PROG[10]) p = TRZ_program();
        for (auto& k : Declaration_Module::MW_Kid) k = TRZ_program();
        Bank_Module::Exch_Bn_A = Bank_Module::Exch_Bn_B = -1;
        Bank_Module::Exch_Pr_A = Bank_Module::Exch_Pr_B = 0;
        ProtocolHooks::bankViews = &views;
    }
    void TearDown() override {
        Declaration_Module::PopupMenuHook = nullptr;
        ProtocolHooks::reset();
    }
    static QByteArray record(int b, int p, int cat, int arp, const QByteArray& name = {}) {
        QByteArray r(1024, '\0');
        r[91] = char(arp);
        r[106] = char(cat);
        r.replace(107, 20, (name.isEmpty() ? "B" + QByteArray::number(b) + "P" + QByteArray::number(p) : name)
                                 .leftJustified(20, ' ', true));
        return r;
    }
    static TRZ_program& slot(int b, int p) { return Declaration_Module::EVL_PROG[size_t(b)][size_t(p)]; }
    static bool waitFor(const std::function<bool()>& done, int ms = 8000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    da1test::FakeBankViews views;
};

}  // namespace

TEST_F(BankBrowserModel, FillsListTheSlotsInBankOrder) {
    RowsGrid grid;
    Bank_Module::Populate_Bank(3, grid);
    ASSERT_EQ(grid.PR.size(), 99);
    EXPECT_EQ(grid.listed().first(), (QPair<int64_t, int64_t>{3, 0}));
    EXPECT_EQ(grid.listed().last(), (QPair<int64_t, int64_t>{3, 98}));

    // Banks outside the store leave the grid as it was.
    for (int64_t bad : {int64_t(-1), int64_t(11), int64_t(1000)}) {
        RowsGrid untouched;
        Bank_Module::Populate_Bank(bad, untouched);
        EXPECT_EQ(untouched.fills, 0) << bad;
    }

    slot(1, 5).Data[106] = 7;
    slot(0, 40).Data[106] = 7;
    slot(5, 0).Data[106] = 7;
    Declaration_Module::EVL_PROG[10][3].SetData(record(10, 3, 7, 1));  // scratch bank: never scanned
    Bank_Module::Populate_Cat(7, grid);
    EXPECT_EQ(grid.listed(), (QList<QPair<int64_t, int64_t>>{{0, 40}, {1, 5}, {5, 0}}));

    Bank_Module::Populate_Cat(12, grid);  // nobody has it
    EXPECT_EQ(grid.fills, 3);
    EXPECT_TRUE(grid.PR.isEmpty());
    Bank_Module::Populate_Cat(40, grid);
    EXPECT_TRUE(grid.PR.isEmpty());

    // A stored category above 25 reads, and is kept, as 0.
    slot(9, 98).Data[106] = 40;
    Bank_Module::Populate_Cat(0, grid);
    EXPECT_EQ(grid.PR.size(), 990 - 3);
    EXPECT_EQ(grid.listed().last(), (QPair<int64_t, int64_t>{9, 98}));
    EXPECT_EQ(slot(9, 98).Data[106], 0);

    slot(2, 0).Data[91] = 1;
    slot(6, 10).Data[91] = char(127);
    Bank_Module::Populate_Arp(grid);
    EXPECT_EQ(grid.listed(), (QList<QPair<int64_t, int64_t>>{{2, 0}, {6, 10}}));
}

TEST_F(BankBrowserModel, CategoryMenuListsTheChosenCategoryOrNothing) {
    std::vector<Declaration_Module::MenuItem> shown;
    int answer = -1;
    Declaration_Module::PopupMenuHook = [&](const std::vector<Declaration_Module::MenuItem>& items) {
        shown = items;
        return answer;
    };
    RowsGrid grid;
    Bank_Module::Populate_Cat_Menu(grid);
    EXPECT_EQ(grid.fills, 0);  // dismissed
    ASSERT_EQ(shown.size(), 26u);
    EXPECT_EQ(shown[0].text, "- Not Assigned -");
    EXPECT_EQ(shown[25].text, "Arpeggiator");

    PROG_Lib_Module::CatLabel[3] = "Renamed";
    slot(4, 4).Data[106] = 3;
    answer = 3;
    Bank_Module::Populate_Cat_Menu(grid);
    EXPECT_EQ(shown[3].text, "Renamed");
    EXPECT_EQ(grid.listed(), (QList<QPair<int64_t, int64_t>>{{4, 4}}));
}

TEST_F(BankBrowserModel, KidsAreCopiedIntoTheScratchBank) {
    RowsGrid grid;
    Bank_Module::Populate_FromKids(grid);
    EXPECT_EQ(grid.fills, 0);
    EXPECT_TRUE(Declaration_Module::EVL_PROG[10][0].Data.isEmpty());

    for (int k = 0; k < 99; ++k) Declaration_Module::MW_Kid[size_t(k)].SetData(record(10, k, 2, 0, "Kid A"));
    Bank_Module::Populate_FromKids(grid);
    ASSERT_EQ(grid.PR.size(), 99);
    EXPECT_EQ(grid.BN.first(), 10);
    // A new generation leaves the copies alone until the next fill.
    for (int k = 0; k < 99; ++k) Declaration_Module::MW_Kid[size_t(k)].Data[107] = 'Z';
    EXPECT_EQ(Declaration_Module::EVL_PROG[10][98].Name().trimmed(), "Kid A");
    Bank_Module::Populate_FromKids(grid);
    EXPECT_EQ(Declaration_Module::EVL_PROG[10][98].Name().trimmed(), "Zid A");
    // Bank 10 is still never listed by a scan.
    Bank_Module::Populate_Cat(2, grid);
    EXPECT_TRUE(grid.PR.isEmpty());
}

TEST_F(BankBrowserModel, RowTexts) {
    slot(0, 0).Data[91] = 1;
    slot(3, 3).Data[106] = 60;
    struct Case {
        int bank, program, column;
        QString arpMark, text;
    } cases[] = {
        {0, 0, 0, Bank_Module::kBankArpMark, "U-1 P 01"},
        {4, 98, 0, Bank_Module::kBankArpMark, "U-5 P 99"},
        {5, 0, 0, Bank_Module::kBankArpMark, "F-1 P 01"},
        {9, 98, 0, Bank_Module::kBankArpMark, "F-5 P 99"},
        {2, 7, 1, Bank_Module::kBankArpMark, "B2P7                "},  // as stored
        {1, 1, 2, Bank_Module::kBankArpMark, "- Not Assigned -"},
        {3, 3, 2, Bank_Module::kBankArpMark, "- Not Assigned -"},
        {0, 0, 4, Bank_Module::kBankArpMark, " (A)"},
        {0, 0, 4, Bank_Module::kListArpMark, "(A)"},
        {0, 1, 4, Bank_Module::kBankArpMark, ""},
        {0, 0, 3, Bank_Module::kBankArpMark, ""},
        {0, 0, 5, Bank_Module::kBankArpMark, ""},
        // No whole record behind the row: nothing to show.
        {10, 0, 0, Bank_Module::kBankArpMark, ""},
        {0, 99, 0, Bank_Module::kBankArpMark, ""},
        {-1, 0, 1, Bank_Module::kBankArpMark, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bank_Module::cellText(c.bank, c.program, c.column, c.arpMark), c.text)
            << c.bank << "/" << c.program << "/" << c.column;
    EXPECT_EQ(slot(3, 3).Data[106], 0);
}

TEST_F(BankBrowserModel, ExchangeIsReadyOnlyForTwoDifferentBankSlots) {
    struct Case {
        int64_t bankA, progA, bankB, progB;
        bool ready;
    } cases[] = {
        {0, 0, 9, 98, true},  {2, 5, 2, 6, true},   {2, 5, 2, 5, false}, {-1, 0, 1, 1, false},
        {0, -1, 1, 1, false}, {0, 0, -1, 1, false}, {0, 0, 1, -1, false}, {0, 99, 1, 1, false},
        {0, 0, 1, 99, false}, {10, 0, 1, 1, false}, {0, 0, 10, 1, false},
        {-2147483648LL, 3, 1, 1, false},
    };
    for (const Case& c : cases) {
        Bank_Module::Exchange_SetSource_A(c.bankA, c.progA);
        Bank_Module::Exchange_SetSource_B(c.bankB, c.progB);
        EXPECT_EQ(Bank_Module::is_Exchange_Ready(), c.ready) << c.bankA << "/" << c.progA << " " << c.bankB << "/" << c.progB;
    }
    // A refused exchange changes nothing and keeps the coordinates.
    const QByteArray before = slot(0, 0).Data;
    Bank_Module::Exchange_SetSource_A(0, 0);
    Bank_Module::Exchange_SetSource_B(0, 0);
    Bank_Module::Exchange_Execute();
    EXPECT_EQ(slot(0, 0).Data, before);
    EXPECT_EQ(Bank_Module::Exch_Bn_A, 0);
    EXPECT_EQ(Bank_Module::Exch_Bn_B, 0);
}

TEST_F(BankBrowserModel, ExchangeSwapsInStoreAndOnTheInstrument) {
    VirtualDA1 da1;
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) slot(b, p).SetData(da1.banks[size_t(b)][size_t(p)]);
    da1test::SimLink link(da1, true);
    const QByteArray u1p1 = slot(0, 0).Data, f5p99 = slot(9, 98).Data;

    // The press on the source row selects it and asks for its dump; the exchange
    // follows before the answer is in.
    Program_Module::SelectPrg(0, 0);
    Bank_Module::Exchange_SetSource_A(0, 0);
    Bank_Module::Exchange_SetSource_B(9, 98);
    Bank_Module::Exchange_Execute();

    EXPECT_EQ(slot(0, 0).Data, f5p99);
    EXPECT_EQ(slot(9, 98).Data, u1p1);
    EXPECT_EQ(Bank_Module::EXCH_PROG_A.Data, u1p1);
    EXPECT_EQ(Bank_Module::Exch_Bn_A, -1);
    EXPECT_EQ(Bank_Module::Exch_Pr_A, -1);
    EXPECT_EQ(Bank_Module::Exch_Bn_B, -1);
    EXPECT_EQ(Bank_Module::Exch_Pr_B, -1);
    // Records of their own: changing one slot leaves the copy alone.
    slot(0, 0).Data[0] = char(slot(0, 0).Data[0] + 1);
    EXPECT_EQ(Bank_Module::EXCH_PROG_B.Data, f5p99);
    slot(0, 0).Data = f5p99;

    ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() == 1 && da1.sysexLog.size() >= 3 && da1.banks[0][0] == f5p99; }));
    QList<QByteArray> writes;
    for (const QByteArray& m : da1.sysexLog)
        if (m.size() > 9 && quint8(m[9]) == 0x02) writes << m;
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].mid(10, 2), hex("09 62"));  // target slot first
    EXPECT_EQ(writes[1].mid(10, 2), hex("00 00"));
    // The answer to the press arrives after the writes and carries the program from
    // before them: it shows in the editor but does not undo the swap.
    ASSERT_TRUE(waitFor([&] { return Declaration_Module::EVL_EDIT.Data == u1p1; }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(slot(0, 0).Data, da1.banks[0][0]);
    EXPECT_EQ(slot(9, 98).Data, da1.banks[9][98]);
    EXPECT_EQ(slot(0, 0).Data, f5p99);

    // The next selection of that slot is stored again.
    Program_Module::SelectPrg(0, 0);
    slot(0, 0).Data[5] = char(slot(0, 0).Data[5] + 1);
    ASSERT_TRUE(waitFor([&] { return slot(0, 0).Data == f5p99; }));
}

// Selections the instrument never answered (it was switched off) expire, so a later
// write of the slot does not keep the instrument's genuine answers out of the store.
TEST_F(BankBrowserModel, UnansweredSelectionsExpire) {
    VirtualDA1 da1;
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) slot(b, p).SetData(da1.banks[size_t(b)][size_t(p)]);
    da1test::SimLink link(da1, true);
    const auto timeout = Program_Module::RequestTimeout;
    Program_Module::RequestTimeout = std::chrono::milliseconds(0);  // expired once it has left

    da1.stallAfterProgram = 0;  // off: no program request above slot 0 is answered
    for (int i = 0; i < 3; ++i) Program_Module::SelectPrg(2, 5);
    const bool expired = waitFor(
        [&] { return da1.programRequests.size() == 3 && Program_Module::OutstandingRequests(2, 5) == 0; });
    Program_Module::RequestTimeout = timeout;
    da1.stallAfterProgram = -1;
    ASSERT_TRUE(expired);

    // The editor writes the slot; the program is then changed on the instrument.
    const QByteArray written = VirtualDA1::testRecord(11), changed = VirtualDA1::testRecord(12);
    TRZ_program program;
    program.SetData(written);
    ZZZZZ::Send_Write_Program(program, 2, 5);
    ASSERT_TRUE(waitFor([&] { return da1.banks[2][5] == written; }));
    da1.banks[2][5] = changed;
    Program_Module::SelectPrg(2, 5);
    EXPECT_TRUE(waitFor([&] { return slot(2, 5).Data == changed; }));
    EXPECT_EQ(Program_Module::OutstandingRequests(2, 5), 0);
}

TEST_F(BankBrowserModel, SearchListsEveryNamedSlotAndSelectsTheFirstMatch) {
    slot(1, 4).SetData(record(1, 4, 0, 0, "  Shared Pad"));
    slot(7, 0).SetData(record(7, 0, 0, 0, "Shared Pad"));
    slot(9, 98).SetData(record(9, 98, 0, 0, "LAST ONE"));
    slot(3, 3).SetData(record(3, 3, 0, 0, "                    "));
    ProgramSearch search;
    search.PREPARESEARCH(-1, "1");
    EXPECT_EQ(search.ListUBound, -1);
    search.PREPARESEARCH(-1, "4");
    ASSERT_EQ(search.ITEMZ.size(), 990);
    EXPECT_EQ(search.ListUBound, 989);
    EXPECT_EQ(search.ENO.last(), 9098);
    EXPECT_EQ(ProgramSearch::bankOf(9098), 9);
    EXPECT_EQ(ProgramSearch::programOf(9098), 98);
    EXPECT_EQ(search.ITEMZ[0], "B0P0");

    struct Case {
        QString text;
        int64_t index;
    } cases[] = {
        {"shared pad", 1 * 99 + 4},  // case ignored, the first in list order
        {"last one", 989},
        {"Last One ", -1},           // a trailing blank is not trimmed
        {"Shared", -1},              // whole names only
        {"", -1},                    // never matches, not even an empty name
    };
    for (const Case& c : cases) EXPECT_EQ(search.FindSelected(c.text), c.index) << c.text.toStdString();

    QList<QPair<int, int>> selected;
    views.onListIndex = [&](int b, int r) {
        if (r >= 0) selected << QPair<int, int>{b, r};
    };
    Declarations::GONOT = true;  // nothing to the instrument in this test
    const auto found = search.SEARCH(989);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bank, 9);
    EXPECT_EQ(found->program, 98);
    EXPECT_EQ(found->name, "LAST ONE");
    EXPECT_EQ(Program_Module::Cur_SBn, 9);
    EXPECT_EQ(selected, (QList<QPair<int, int>>{{9, 98}}));
    // The name is read at the time of the search.
    slot(3, 3).SetData(record(3, 3, 0, 0, "Renamed Later"));
    EXPECT_EQ(search.SEARCH(3 * 99 + 3)->name, "Renamed Later");
    EXPECT_FALSE(search.SEARCH(-1).has_value());
    EXPECT_FALSE(search.SEARCH(990).has_value());
    search.PREPARESEARCH(-1, "");
    EXPECT_FALSE(search.SEARCH(0).has_value());
    Declarations::GONOT = false;
}
