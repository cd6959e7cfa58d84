// The bank page offscreen: the strip of bank grids, the category browser, the slot
// exchange by dragging and the search window, against the simulated instrument.
#include "support/Hex.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "banks/browser/Bank_Module.h"
#include "banks/browser/BankBrowserState.h"
#include "banks/browser/win/BankLista_cont.h"
#include "banks/browser/win/CatBankCont.h"
#include "banks/browser/win/PRBK_cont.h"
#include "banks/browser/win/ProgSearch.h"
#include "core/AppModel.h"
#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Orv_FileTypes.h"
#include "files/win/FileDrops.h"
#include "midi/MIDI_Hooks.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/FactoryBanks.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/ZZZZZ.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/ToolkitHooks.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

namespace {

// A bank page on a 1100 x 600 area, linked as the editor links it, over a bank store
// that matches the simulated instrument's memory.
class BankPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals are reset and the store is filled before the page is built, so the grids it
        // creates read slots that already equal the simulated instrument's banks; TearDown clears
        // the same hooks that are set here.
        resetBankBrowserState();
        Prefer_Module::ButStyle_app = 203;
        Orv_FileTypes::_Initialize();
        // As the start-up wiring links it: a re-filed program goes to its slot.
        Declaration_Module::SendWriteProgram = [](const TRZ_program& p, int b, int s) { ZZZZZ::Send_Write_Program(p, b, s); };
        // Each of the 10 banks gets its 99 slots copied from da1, so tests can compare slot(b,
        // p).Data with da1.banks[b][p].
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p) slot(b, p).SetData(da1.banks[size_t(b)][size_t(p)]);
        // Both exchange ends start at -1, so no drag from an earlier test carries over.
        Bank_Module::Exch_Bn_A = Bank_Module::Exch_Bn_B = -1;
        page = std::make_unique<PRBK_cont>();
        links.setPage(page.get());
        ProtocolHooks::bankViews = &links;
        ToolkitHooks::bankExchange = &links;
        page->resize(1100, 600);
        // The page is opened, shown and given one event pass, so layout done on showing has run
        // before a test reads any geometry.
        toolkit::openTree(page.get());
        page->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The page goes first, while the links it was registered through are still alive.
        page.reset();
        ProtocolHooks::reset();
        ToolkitHooks::reset();
        Declaration_Module::PopupMenuHook = nullptr;
        Declaration_Module::SendWriteProgram = nullptr;
        Declarations::GONOT = false;
    }
    // Bank b runs 0 to 9 and program p 0 to 98, the same indexing as da1.banks.
    static TRZ_program& slot(int b, int p) { return Declaration_Module::EVL_PROG[size_t(b)][size_t(p)]; }
    VekGridCont* grid(int b) const { return page->BankHolder()->PBGrid(b); }
    // GetCaption fills text through its reference argument, so the result is whatever the
    // connected handler wrote; a row past the end, such as 99, gives an empty string.
    QString caption(VekGridCont* g, int row, int column) const {
        QString text;
        emit g->GetCaption(row, column, text);
        return text;
    }
    // Runs events in 5 ms slices until done() holds or ms milliseconds pass, then checks once
    // more, so a condition met on the last slice still counts.
    static bool waitFor(const std::function<bool()>& done, int ms = 8000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    // True when the key was taken (not passed on to the window).
    static bool key(QWidget* w, int k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
        return press.isAccepted();
    }
    // Saves a picture of the widget when DA1_SCREENSHOTS names a folder.
    static void shot(QWidget* w, const QString& name) {
        const QByteArray dir = qgetenv("DA1_SCREENSHOTS");
        if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    // A press in the middle of a row's first line (selects the row).
    static void clickRow(VekGridCont* g, int visibleRow, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The press is at x 20, 8 pixels below the row's top: with RowHeight 46, visible row 2 is
        // pressed at y 100.
        g->simulatePress(20, int(visibleRow * g->RowHeight + 8), Qt::LeftButton, mods);
    }

    // Members are destroyed in reverse order, so page goes before links and da1.
    VirtualDA1 da1;
    BankPageLinks links;
    std::unique_ptr<PRBK_cont> page;
};

}  // namespace

TEST_F(BankPage, ViewsAndScrollPositions) {
    BankLista_cont* strip = page->BankHolder();
    EXPECT_EQ(strip->pos(), QPoint(4, 25));  // as laid out until a button places it
    EXPECT_FALSE(page->CatBank()->isVisible());
    EXPECT_EQ(page->BankScr()->Value, 0);
    // Grid i stands at x 240 * i and y 20 inside the strip.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(grid(i)->geometry().topLeft(), QPoint(240 * i, 20));
    EXPECT_EQ(grid(0)->Rows, 99);
    EXPECT_EQ(page->BUT_FB()->Caption, "FACTORY");
    EXPECT_EQ(page->BUT_SEARCH()->Caption, "SEARCH");

    // The user-bank button moves the strip to (0, 26).
    page->BUT_UB_Changed();
    EXPECT_EQ(strip->pos(), QPoint(0, 26));
    slot(0, 2).Data[91] = 1;
    grid(1)->ListIndex(3);
    shot(page.get(), "bank_page_strip");
    // Scroll value v puts grid v at the strip's left edge: 3 gives -240 * 3 = -720.
    page->BankScr()->SetPosition(3);
    EXPECT_EQ(strip->x(), -720);
    // FACTORY shows grid 5, the F-1 bank, first: -240 * 5 = -1200, without changing the scroll
    // value, so the next step goes from 3 to 4 and lands at -960.
    page->BUT_FB_Changed();
    EXPECT_EQ(strip->pos(), QPoint(-1200, 26));
    EXPECT_EQ(page->BankScr()->Value, 3);  // left alone by FACTORY
    page->BankScr()->SetPosition(page->BankScr()->Value + 1);
    EXPECT_EQ(strip->x(), -240 * 4);
    // Every value from 0 to 7 maps to -240 * v.
    for (int v = 0; v <= 7; ++v) {
        page->BankScr()->SetPosition(v);
        EXPECT_EQ(strip->x(), -240 * v) << v;
    }
    // 7 is the highest value, so 6 plus LargeChange is held at 7.
    page->BankScr()->SetPosition(6);
    page->BankScr()->SetPosition(6 + page->BankScr()->LargeChange);
    EXPECT_EQ(page->BankScr()->Value, 7);

    // The category view takes the strip's place at (0, 26) and the strip is hidden.
    page->BUT_CT_Changed();
    EXPECT_TRUE(page->CatBank()->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(page->CatBank()->pos(), QPoint(0, 26));
    page->CatBank()->ButC_Changed(0);
    shot(page.get(), "bank_page_category");
    page->BankScr()->SetPosition(7);  // unchanged value: the category view stays
    EXPECT_TRUE(page->CatBank()->isVisible());
    // A new value hides the category view and scrolls the strip: 2 gives -480.
    page->BankScr()->SetPosition(2);
    EXPECT_FALSE(page->CatBank()->isVisible());
    EXPECT_EQ(strip->x(), -480);
}

TEST_F(BankPage, ResizingFitsTheScrollBarTheViewsAndWholeRows) {
    PRBK_cont fresh;
    fresh.show();  // a hidden page gets its size when the editor shows it
    // The scroll bar gets the width beyond 574 pixels: 594 leaves 20 and shows it, 593 hides it,
    // and 900 gives 326.
    fresh.resize(594, 600);
    EXPECT_FALSE(fresh.BankScr()->isHidden());
    EXPECT_EQ(fresh.BankScr()->width(), 20);
    fresh.resize(593, 600);
    EXPECT_TRUE(fresh.BankScr()->isHidden());
    fresh.resize(900, 600);
    EXPECT_FALSE(fresh.BankScr()->isHidden());
    EXPECT_EQ(fresh.BankScr()->width(), 900 - 574);
    // The strip has not been placed yet: both views take its layout top, 25.
    EXPECT_EQ(fresh.BankHolder()->height(), 573);
    EXPECT_EQ(fresh.CatBank()->height(), 573);
    fresh.BUT_UB_Changed();
    // A resize to the same size does nothing, so the page goes to 601 and back to lay out again
    // with the strip's new top.
    fresh.resize(900, 601);
    fresh.resize(900, 600);
    // With the strip at y 26, both views get 600 - 26 - 2 = 572, one less than the 573 they had
    // with top 25.
    EXPECT_EQ(fresh.BankHolder()->height(), 572);
    EXPECT_EQ(fresh.CatBank()->height(), 572);

    // Grids show whole rows; without a row height nothing changes.
    BankLista_cont* strip = page->BankHolder();
    // The strip takes its row height from grid 0: with 0, grid 3 keeps its height.
    strip->PBGrid(0)->RowHeight = 0;
    const int before = strip->PBGrid(3)->height();
    strip->resize(2609, 700);
    EXPECT_EQ(strip->PBGrid(3)->height(), before);
    strip->PBGrid(0)->RowHeight = 46;
    // Every grid holds whole rows below its top at 20, with 4 pixels to spare: (416 - 20 - 4) / 46
    // = 8 rows, 368 pixels.
    strip->resize(2609, 416);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(grid(i)->height(), 368);
    // 69 leaves 45 pixels, less than one row, so 0; 10 leaves negative room and also gives 0.
    strip->resize(2609, 69);
    EXPECT_EQ(grid(9)->height(), 0);
    strip->resize(2609, 10);
    EXPECT_EQ(grid(9)->height(), 0);
}

// The editor sizes the page before its first showing, when the grids have no row
// height yet; the grids fit the strip once they have one.
TEST_F(BankPage, GridsFillAPageSizedBeforeItsFirstShowing) {
    PRBK_cont fresh;
    // Here the size comes before show(); the expected height uses the same whole-row rule as the
    // resize test.
    fresh.resize(1100, 600);
    fresh.show();
    QCoreApplication::processEvents();
    BankLista_cont* strip = fresh.BankHolder();
    for (int i : {0, 9}) {
        VekGridCont* g = strip->PBGrid(i);
        ASSERT_EQ(g->RowHeight, 46);
        EXPECT_EQ(g->height(), (strip->height() - g->y() - 4) / 46 * 46) << "grid " << i;
        EXPECT_GT(g->height(), 399) << "taller than its design height";
    }
}

TEST_F(BankPage, RowTextsOfGridsAndList) {
    // The byte set here is what column 4 shows as " (A)"; the category list shows the same mark
    // without the leading blank.
    slot(0, 0).Data[91] = 1;
    // Bank 0 is U-1 and bank 9 is F-5; program p shows as P p + 1 with two digits.
    EXPECT_EQ(caption(grid(0), 0, 0), "U-1 P 01");
    EXPECT_EQ(caption(grid(9), 98, 0), "F-5 P 99");
    EXPECT_EQ(caption(grid(0), 0, 4), " (A)");
    EXPECT_EQ(caption(grid(0), 0, 1), slot(0, 0).Name());
    EXPECT_EQ(caption(grid(0), 99, 0), "");
    CatBankCont* cats = page->CatBank();
    // Bank button 0 lists U-1, so row 98 of the list reads U-1 P 99.
    cats->ButB_Changed(0);
    EXPECT_EQ(caption(cats->PrGD(), 0, 4), "(A)");
    EXPECT_EQ(caption(cats->PrGD(), 98, 0), "U-1 P 99");
}

TEST_F(BankPage, ClicksArrowsBrowserAndSearchSelectOnTheInstrument) {
    // SimLink collects what the page sends in link.sent; the test later waits on da1's answers.
    da1test::SimLink link(da1, true);
    // Grid 7 starts with a selected row, so the click can be seen to clear it.
    grid(7)->ListIndex(0);
    clickRow(grid(3), 12);  // the grid shows rows 0.. from the top
    // The release at the same point completes the click; three messages follow in order, the last
    // one system exclusive.
    grid(3)->simulateRelease(20, 12 * 46 + 8);
    ASSERT_GE(link.sent.size(), 3);
    EXPECT_EQ(link.sent[0], hex("B0 20 03"));
    EXPECT_EQ(link.sent[1], hex("C0 0C"));
    EXPECT_EQ(link.sent[2], hex("F0 00 40 05 00 00 01 08 10 05 03 0C F7"));
    EXPECT_EQ(grid(7)->Row, -1);
    EXPECT_EQ(grid(3)->Row, 12);
    slot(3, 12).Data[0] = char(slot(3, 12).Data[0] + 1);  // the answer puts the instrument's record back
    // Because one byte was changed first, the wait can only pass after the answer has overwritten
    // the slot; the edit buffer then holds the same record.
    ASSERT_TRUE(waitFor([&] { return slot(3, 12).Data == da1.banks[3][12]; }));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.banks[3][12]);

    // The down arrow selects the next row the same way.
    link.sent.clear();
    key(grid(3), Qt::Key_Down);
    EXPECT_EQ(grid(3)->Row, 13);
    ASSERT_GE(link.sent.size(), 3);
    EXPECT_EQ(link.sent[2], hex("F0 00 40 05 00 00 01 08 10 05 03 0D F7"));
    // A letter selects nothing and goes on to the editor window, which plays it.
    link.sent.clear();
    EXPECT_FALSE(key(grid(3), Qt::Key_Z, "z"));
    EXPECT_EQ(grid(3)->Row, 13);
    EXPECT_TRUE(link.sent.isEmpty()) << "the page plays nothing itself";

    // A row of the category browser's list.
    page->BUT_CT_Changed();
    CatBankCont* cats = page->CatBank();
    // Bank button 6 lists F-2; the wait lets da1 answer both program requests made so far before
    // sent is cleared.
    cats->ButB_Changed(6);
    ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() == 2; }));
    link.sent.clear();
    // List row 2 is slot (6, 2), so grid 6 takes row 2 and grid 3 loses its selection.
    clickRow(cats->PrGD(), 2);
    cats->PrGD()->simulateRelease(20, 2 * 46 + 8);
    ASSERT_GE(link.sent.size(), 3);
    EXPECT_EQ(link.sent[2], hex("F0 00 40 05 00 00 01 08 10 05 06 02 F7"));
    EXPECT_EQ(grid(6)->Row, 2);
    EXPECT_EQ(grid(3)->Row, -1);

    // The search window: a typed name selects its program.
    slot(8, 40).Data.replace(107, 20, QByteArray("Glass Bells").leftJustified(20, ' '));
    link.sent.clear();
    QString label;
    {
        // The callback gets the dialog that BUT_SEARCH_Changed opens; the inner block limits the
        // runner to this one opening.
        toolkit::ScopedModalRunner run([&](QDialog& d) {
            auto& search = static_cast<ProgSearch&>(d);
            search.SearchBox_prg()->setEditText("glass bells");
            label = search.STAT()->text();
            d.accept();
        });
        page->BUT_SEARCH_Changed();
    }
    // Bank 8 is F-4, and program 40 shows as P 41.
    EXPECT_EQ(label, "F-4 P 41   Glass Bells");
    ASSERT_GE(link.sent.size(), 3);
    EXPECT_EQ(link.sent[2], hex("F0 00 40 05 00 00 01 08 10 05 08 28 F7"));
    EXPECT_EQ(grid(8)->Row, 40);

    // While the editor applies received data nothing is sent.
    ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() == 4; }));
    link.sent.clear();
    Declarations::GONOT = true;
    clickRow(grid(1), 1);
    EXPECT_EQ(grid(1)->Row, 1);
    // Ten short event passes give any deferred send time to appear.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(BankPage, ShiftDragSwapsSlotsInStoreAndInstrument) {
    da1test::SimLink link(da1, true);
    const QByteArray u1p1 = slot(0, 0).Data, f5p99 = slot(9, 98).Data;
    grid(9)->setTopIndex(90);  // bring F5 P99 into view
    QWidget* dropTarget = nullptr;
    QPoint dropAt;
    // The runner replaces the drag loop: it hands the drag's data to dropTarget as enter, move and
    // drop events at dropAt, and drops nothing when there is no target.
    toolkit::ScopedDragRunner run([&](QDrag& d) {
        if (!dropTarget) return;  // dropped outside the grids
        QDragEnterEvent enter(dropAt, Qt::MoveAction, d.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dropTarget, &enter);
        QDragMoveEvent over(dropAt, Qt::MoveAction, d.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dropTarget, &over);
        QDropEvent drop(QPointF(dropAt), Qt::MoveAction, d.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dropTarget, &drop);
    });
    dropTarget = grid(9);
    // Top index 90 makes row 98 visible row 8: (98 - 90) * 46 + 8 = 376.
    dropAt = QPoint(20, int((98 - grid(9)->TopIndex) * 46 + 8));
    // A shift-press on U-1 P 01 followed by a move starts the drag.
    clickRow(grid(0), 0, Qt::ShiftModifier);
    grid(0)->simulateMove(30, 60);

    // The store swaps at once; da1's banks change through the link, with one program request.
    EXPECT_EQ(slot(0, 0).Data, f5p99);
    EXPECT_EQ(slot(9, 98).Data, u1p1);
    ASSERT_TRUE(waitFor([&] { return da1.banks[9][98] == u1p1 && da1.banks[0][0] == f5p99 && da1.programRequests.size() == 1; }));
    QList<QByteArray> writes;
    // Each logged message longer than 9 bytes whose byte 9 is 0x02 counts as a write, and bytes 10
    // and 11 are kept, one pair per written slot.
    for (const QByteArray& m : da1.sysexLog)
        if (m.size() > 9 && quint8(m[9]) == 0x02) writes << m.mid(10, 2);
    EXPECT_EQ(writes, (QList<QByteArray>{hex("09 62"), hex("00 00")}));
    // After every answer has arrived the store and the instrument agree.
    for (int i = 0; i < 40; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(slot(0, 0).Data, da1.banks[0][0]);
    EXPECT_EQ(slot(9, 98).Data, da1.banks[9][98]);

    // The browser's list is neither a source nor a target.
    page->BUT_CT_Changed();
    CatBankCont* cats = page->CatBank();
    // Bank button 2 lists U-3, the same slots as grid 2.
    cats->ButB_Changed(2);
    const int writesBefore = writes.size();
    const QByteArray u3p1 = slot(2, 0).Data, u3p2 = slot(2, 1).Data;
    // A drag from list row 0 onto list row 1, then one from grid 2 onto the list, must both leave
    // U-3 P 01 and P 02 as they were and add no writes.
    dropTarget = cats->PrGD();
    dropAt = QPoint(20, 46 + 8);
    clickRow(cats->PrGD(), 0, Qt::ShiftModifier);
    cats->PrGD()->simulateMove(30, 60);
    EXPECT_EQ(slot(2, 0).Data, u3p1);
    EXPECT_EQ(slot(2, 1).Data, u3p2);
    page->BUT_UB_Changed();
    dropTarget = cats->PrGD();
    clickRow(grid(2), 0, Qt::ShiftModifier);
    grid(2)->simulateMove(30, 60);
    EXPECT_EQ(slot(2, 0).Data, u3p1);
    EXPECT_EQ(slot(2, 1).Data, u3p2);
    for (int i = 0; i < 40; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Writes are counted again over the whole log after the wait, so a late write from either drag
    // would show.
    int writesAfter = 0;
    for (const QByteArray& m : da1.sysexLog)
        if (m.size() > 9 && quint8(m[9]) == 0x02) ++writesAfter;
    EXPECT_EQ(writesAfter, writesBefore);
}

TEST_F(BankPage, CategoryBrowserListsAndRefiles) {
    CatBankCont* cats = page->CatBank();
    // Before any button is pressed, the list is empty and the status reads "-".
    EXPECT_EQ(cats->PrGD()->Rows, 0);
    EXPECT_EQ(cats->Stat()->text(), "-");
    EXPECT_EQ(cats->ButC(1)->Caption, "Keys");
    EXPECT_EQ(cats->ButB(7)->Caption, "F - 3");
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) slot(b, p).Data[106] = char(5);
    for (int p : {3, 9, 20}) slot(2, p).Data[106] = 1;
    for (int p = 0; p < 9; ++p) slot(8, p).Data[106] = 1;
    cats->ButC_Changed(1);
    EXPECT_EQ(cats->Stat()->text(), "Caregory: Keys   (12)");
    EXPECT_EQ(cats->PrGD()->BN.first(), 2);
    EXPECT_EQ(cats->PrGD()->PR.first(), 3);
    cats->ButB_Changed(2);
    // A bank button lists all 99 programs whatever their category; button 12, Brass, finds none.
    EXPECT_EQ(cats->Stat()->text(), "Bank: U - 3   (99)");
    cats->ButC_Changed(12);
    EXPECT_EQ(cats->Stat()->text(), "Caregory: Brass   (0)");

    // A click on a row's category line re-files the program and writes its slot.
    da1test::SimLink link(da1, true);
    // The popup hook returns item 4 as the chosen category.
    Declaration_Module::PopupMenuHook = [](const std::vector<Declaration_Module::MenuItem>&) { return 4; };
    cats->ButC_Changed(1);
    page->BUT_CT_Changed();
    // y 84 (46 + 38) at x 150 falls on row 1's category line; in the Keys order 2/3, 2/9, 2/20
    // that row is slot (2, 9).
    cats->PrGD()->simulatePress(150, 46 + 38);  // row 1: slot (2, 9)
    EXPECT_EQ(slot(2, 9).Data[106], 4);
    EXPECT_EQ(cats->PrGD()->Row, -1);
    EXPECT_EQ(cats->PrGD()->PR.value(1), 9);  // stays listed until the next press
    // The re-filed record reaches da1 through the SendWriteProgram hook set in SetUp.
    ASSERT_TRUE(waitFor([&] { return da1.banks[2][9] == slot(2, 9).Data; }));
    grid(4)->simulatePress(150, 38);  // the same on a bank grid
    EXPECT_EQ(slot(4, 0).Data[106], 4);
    EXPECT_EQ(grid(4)->Row, -1);
    // Column 2 of row 0 now shows the text of category 4.
    EXPECT_EQ(caption(grid(4), 0, 2), "Soft Lead");
}

TEST_F(BankPage, AllUserBanksFileDroppedOnTheStrip) {
    QTemporaryDir dir;
    QByteArray payload;
    // 495 records fill five banks of 99; the checks against payload.left and payload.right take
    // each record as 1024 bytes.
    for (int i = 0; i < 5 * 99; ++i) payload += VirtualDA1::testRecord(50000 + i);
    const QString good = dir.filePath("all.vorn_synth"), bad = dir.filePath("short.vorn_synth");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(good, FactoryBanks::kStartTag + payload + FactoryBanks::kEndTag);
    // The short file holds only one record's worth of bytes between the tags.
    write(bad, FactoryBanks::kStartTag + payload.left(1024) + FactoryBanks::kEndTag);
    QStringList asked;
    // Answer 2 declines the send, so only the store changes.
    ProtocolHooks::askMOK = [&](const QString& q, bool, bool, bool) {
        asked << q;
        return 2;  // NO: nothing is sent
    };
    auto drop = [&](const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(235, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page->BankHolder(), &enter);
        QDropEvent ev(QPointF(235, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page->BankHolder(), &ev);
        return enter.isAccepted();
    };
    // As the start-up wiring registers the strip and the user grids.
    FileDrops::acceptAllData(page->BankHolder());
    FileDrops::acceptBankFiles(grid(2), [] { return 2; });
    const QByteArray before = slot(0, 0).Data;
    // The short file is accepted at drag enter, but on drop it changes nothing and asks nothing.
    EXPECT_TRUE(drop(bad));
    QCoreApplication::processEvents();
    EXPECT_EQ(slot(0, 0).Data, before);
    EXPECT_TRUE(asked.isEmpty());
    // other.txt is refused at drag enter.
    EXPECT_FALSE(drop(dir.filePath("other.txt")));
    EXPECT_TRUE(drop(good));
    QCoreApplication::processEvents();
    // The good file fills banks 0 to 4 in order, from U-1 P 01 to U-5 P 99, leaves bank 5 as da1
    // has it, and asks its question once.
    EXPECT_EQ(slot(0, 0).Data, payload.left(1024));
    EXPECT_EQ(slot(4, 98).Data, payload.right(1024));
    EXPECT_EQ(slot(5, 0).Data, da1.banks[5][0]);
    EXPECT_EQ(asked, QStringList{"Send User Program Banks to Vavede DA-1?"});
}

TEST_F(BankPage, SearchWindowThroughTheRealExec) {
    slot(1, 4).Data.replace(107, 20, QByteArray("Deep Pad").leftJustified(20, ' '));
    slot(6, 0).Data.replace(107, 20, QByteArray("DEEP PAD").leftJustified(20, ' '));
    Declarations::GONOT = true;  // no instrument in this test
    QString label;
    int entries = 0;
    // The timer fires 50 ms in, inside the dialog's own modal loop, and drives the window from
    // there.
    QTimer::singleShot(50, [&] {
        auto* search = qobject_cast<ProgSearch*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        entries = search->SearchBox_prg()->count();
        search->SearchBox_prg()->setEditText("deep pad ");  // trailing blank: no match
        EXPECT_EQ(search->STAT()->text(), "Search for Program:");
        search->SearchBox_prg()->setEditText("deep pad");
        label = search->STAT()->text();
        shot(search, "search_window");
        // A press and release on Send end the dialog, so BUT_SEARCH_Changed returns.
        search->ButSend()->simulatePress(10, 5);
        search->ButSend()->simulateRelease(10, 5);
    });
    page->BUT_SEARCH_Changed();
    // 990 entries: 10 banks of 99.
    EXPECT_EQ(entries, 990);
    EXPECT_EQ(label, "U-2 P 05   Deep Pad");  // the first of the shared name
    // The current program becomes bank 1, program 4, the U-2 P 05 slot; the upper-case copy in
    // bank 6 comes after it.
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 4);
}
