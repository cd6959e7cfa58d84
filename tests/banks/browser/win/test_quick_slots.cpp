/*
 * Checks the page's quick program slots and the program picker they open, on the GlobalUi fixture
 * with its simulated instrument and link. A choice shows up in da1's NRPN log as two pairs, bank
 * first and then row: ShowMe(1, n) uses 1063 + n and 1050 + n, so ShowMe(1, 12) gives 1075 and
 * 1062. The picker is one instance kept between openings. Tests drive it from a ScopedModalRunner
 * callback or from a timer in the real modal loop, and TearDown discards it so each test gets a
 * new one.
 */
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include "banks/browser/ProgramSlots.h"
#include "banks/browser/win/ProgSelect.h"
#include "globals/win/GlobalFixture.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Seams.h"

using globaltest::GlobalUi;
using globaltest::inkIn;
using globaltest::shot;

namespace {

class QuickSlots : public GlobalUi {
protected:
    void SetUp() override {
        GlobalUi::SetUp();
        openPage();
    }
    void TearDown() override {
        if (ProgSelect::exists()) {
            // A fresh picker for the next test: its close box discards it. Sent as an
            // event, since close() sends none to a picker hidden after a modal loop.
            QCloseEvent closeBox;
            QCoreApplication::sendEvent(ProgSelect::instance(), &closeBox);
            // Pending deferred deletions run now, so exists() is false when the next test starts.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        GlobalUi::TearDown();
    }
    // Quick slot n of the page, as the QProgClass that draws into BUFF.
    QProgClass& slot(int n) { return *static_cast<QProgClass*>(page->QProg(n)); }
    static ProgSelClass& picker() { return *ProgSelect::instance()->ProgSel(); }
    // The selection is cleared first, so exactly one row ends up selected.
    static void choose(int row) {
        QTreeWidget* list = picker().PrGrid();
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
    }
};

}  // namespace

TEST_F(QuickSlots, LooksOfWhiteAndBlackSlots) {
    // The arguments are slot, bank and program: slot 0 shows U-1 P 01 and slot 1 shows F-5 P 99.
    slot(0).SelectItem(0, 0, 0, false);
    slot(1).SelectItem(1, 9, 98, false);
    // The outline is W - 1 by H - 1 from the corner: the last column and row show the face.
    EXPECT_EQ(slot(0).BUFF.pixel(119, 30), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(slot(0).BUFF.pixel(0, 30), qRgb(0x66, 0x66, 0x66));
    EXPECT_EQ(slot(0).BUFF.pixel(118, 30), qRgb(0x66, 0x66, 0x66));
    EXPECT_EQ(slot(1).BUFF.pixel(60, 63), qRgb(0, 0, 0));
    EXPECT_EQ(slot(1).BUFF.pixel(60, 62), qRgb(0x4D, 0x4D, 0x4D));
    // Location, name and category are drawn in 12-pixel bands at y 6, 26 and 46.
    for (QProgClass* s : {&slot(0), &slot(1)}) {
        EXPECT_TRUE(inkIn(s->BUFF, QRect(0, 6, 120, 12), 0xF5F5F5)) << "location";
        EXPECT_TRUE(inkIn(s->BUFF, QRect(0, 26, 120, 12), 0xF5F5F5)) << "name";
        EXPECT_TRUE(inkIn(s->BUFF, QRect(0, 46, 120, 12), 0xFFCE9D)) << "category";
    }
    QImage both(240, 64, QImage::Format_ARGB32);
    QPainter(&both).drawImage(0, 0, slot(0).BUFF);
    QPainter(&both).drawImage(120, 0, slot(1).BUFF);
    shot(both, "quick_slots.png");
}

TEST_F(QuickSlots, SlotWithoutAWholeRecordShowsEmptyTexts) {
    // A 100-byte record gives no name or category, but the location still comes from the bank and
    // program.
    Declaration_Module::EVL_PROG[3][7].SetData(QByteArray(100, 'x'));
    slot(2).SelectItem(2, 3, 7, false);
    EXPECT_TRUE(inkIn(slot(2).BUFF, QRect(2, 6, 116, 12), 0xF5F5F5)) << "the location is still known";
    EXPECT_FALSE(inkIn(slot(2).BUFF, QRect(2, 26, 116, 12), 0xF5F5F5));
    EXPECT_FALSE(inkIn(slot(2).BUFF, QRect(2, 46, 116, 12), 0xFFCE9D));
    EXPECT_EQ(ProgramSlots::name(3, 7), "");
    // Bank 11 gives an empty category as well.
    EXPECT_EQ(ProgramSlots::name(10, 0), "") << "the scratch bank is empty";
    EXPECT_EQ(ProgramSlots::category(11, 0), "");
}

TEST_F(QuickSlots, ReceivedValuesRepaintWithoutSending) {
    Global_Module::MAIN_PAR[39] = 4;
    // 1056 is slot 6's row number, shown by control 26; control 39 keeps the stored 4.
    receive(1056, 7);
    EXPECT_EQ(control(39).xValue, 4);
    EXPECT_EQ(control(26).xValue, 7);
    receive(1063, 12);
    EXPECT_EQ(Global_Module::MAIN_PAR[33], 12);
    EXPECT_EQ(control(33).xValue, 9) << "shown as F-5";
    QCoreApplication::processEvents();
    // A received value sends nothing.
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(QuickSlots, PickerChoicesGoToTheInstrumentBankFirst) {
    int opened = 0;
    toolkit::ScopedModalRunner runner([&](QDialog& d) {
        ++opened;
        EXPECT_EQ(d.windowTitle(), "Select Program");
        EXPECT_EQ(d.size(), QSize(404, 452));
        QTreeWidget* list = picker().PrGrid();
        EXPECT_EQ(list->topLevelItemCount(), 99);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "U-1 P 01");
        EXPECT_TRUE(list->selectedItems().isEmpty()) << "first opening: U1, nothing chosen";
        EXPECT_EQ(list->geometry(), QRect(6, 53, 394, 359));
        EXPECT_EQ(picker().PushOK()->geometry().topLeft(), QPoint(314, 422));
        // Bank button 7 is F-3, so row 4 reads F-3 P 05.
        picker().ButB(7)->Clicked();  // F-3
        EXPECT_EQ(list->topLevelItem(4)->text(0), "F-3 P 05");
        EXPECT_EQ(list->topLevelItem(4)->text(1), ProgramSlots::name(7, 4));
        choose(4);
        picker().PushOK()->Clicked();
    });
    EXPECT_TRUE(page->QProg(6)->widget()->isVisible());
    // A press on quick slot 6 opens the picker once; the choice sends 1069 with bank 7, then 1056
    // with row 4.
    static_cast<QProgClass&>(slot(6)).simulatePress(10, 10);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(waitNrpn(2));
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{1069, 7}, {1056, 4}}));
    EXPECT_EQ(da1.globals[39], 7);
    EXPECT_EQ(control(26).xValue, 4);
    EXPECT_EQ(Global_Module::MAIN_PAR[26], 0) << "a choice does not write the received values";
}

TEST_F(QuickSlots, OnlyAChangeOfSelectionApplies) {
    int round = 0;
    // Four openings: round 1 picks row 2, round 2 reselects it and then switches banks, round 3
    // selects rows 9 and 5, and round 4 picks under a BusyGuard.
    toolkit::ScopedModalRunner runner([&](QDialog& d) {
        ++round;
        if (round == 1) choose(2);
        if (round == 2) {
            EXPECT_EQ(picker().PrGrid()->selectedItems().size(), 1) << "the last choice is still selected";
            picker().PrGrid()->topLevelItem(2)->setSelected(true);  // the same row again
            picker().ButB(1)->Clicked();  // another bank empties the selection
            EXPECT_TRUE(picker().PrGrid()->selectedItems().isEmpty());
        }
        if (round == 3) {
            QTreeWidget* list = picker().PrGrid();
            list->topLevelItem(9)->setSelected(true);
            list->topLevelItem(5)->setSelected(true);
            EXPECT_EQ(picker().currentRow(), 5);
        }
        if (round == 4) {
            Declarations::BusyGuard busy;
            choose(40);
        }
        d.accept();
    });
    for (int i = 0; i < 4; ++i) ProgSelect::ShowMe(1, 0);
    ASSERT_TRUE(waitNrpn(6));
    QCoreApplication::processEvents();
    // The log holds round 1's pair and one bank-1 pair for each of round 3's rows; rounds 2 and 4
    // send nothing.
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{1063, 0}, {1050, 2}, {1063, 1}, {1050, 9}, {1063, 1}, {1050, 5}}));
}

TEST_F(QuickSlots, CloseBoxDiscardsThePickerAndKeysPlayNotes) {
    toolkit::ScopedModalRunner runner([&](QDialog& d) {
        d.show();
        picker().ButB(5)->Clicked();
        choose(1);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(picker().PrGrid(), &esc);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(picker().PrGrid(), &down);
        EXPECT_EQ(picker().currentRow(), 1) << "arrow keys do not move the list";
        QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        // The letter goes to the dialog and is played as a note; the wait below finds that note on
        // the link.
        QCoreApplication::sendEvent(&d, &z);
        QCoreApplication::sendEvent(&d, &esc);
        EXPECT_TRUE(d.isVisible()) << "Escape does not close the picker";
        d.close();
    });
    ProgSelect::ShowMe(1, 3);
    // Closing discards the picker, but the choice made before it was already sent.
    EXPECT_FALSE(ProgSelect::exists());
    ASSERT_TRUE(waitNrpn(2));
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{1066, 5}, {1053, 1}})) << "closing undoes nothing";
    ASSERT_TRUE(waitFor([&] { return link->sent.contains(globaltest::bytes({0x90, 60, 100})); }));
    Key_Piano_Module::PlayNoteOff('z');
    toolkit::ScopedModalRunner again([&](QDialog& d) {
        // A new picker starts on bank 0 with nothing selected.
        EXPECT_EQ(picker().cur_bank, 0);
        EXPECT_EQ(picker().PrGrid()->topLevelItem(0)->text(0), "U-1 P 01");
        EXPECT_TRUE(picker().PrGrid()->selectedItems().isEmpty());
        d.accept();
    });
    ProgSelect::ShowMe(1, 3);
}

TEST_F(QuickSlots, PickerStandsCentredOnTheScreen) {
    // (1439 - 404) / 2 = 517.5, truncated to 517.
    EXPECT_EQ(ProgSelect::LeftEdge(1439, 404), 517);
    toolkit::ScopedModalRunner runner([&](QDialog& d) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(d.x(), area.left() + (area.width() - 404) / 2);
        d.accept();
    });
    ProgSelect::ShowMe(1, 0);
}

// The shipping path: the real modal loop, answered by a timer.
TEST_F(QuickSlots, PickerThroughTheRealModalLoop) {
    // With delay 0, the timer fires once ShowMe's modal loop is running.
    QTimer::singleShot(0, [] {
        choose(10);
        QImage shotImg = ProgSelect::instance()->grab().toImage();
        shot(shotImg, "select_program.png");
        QTreeWidget* list = picker().PrGrid();
        emit list->itemDoubleClicked(list->topLevelItem(10), 1);  // ends it like OK
    });
    ProgSelect::ShowMe(1, 12);
    // The picker is hidden once the loop ends, and row 10 of bank 0 goes out as 1075, then 1062.
    EXPECT_FALSE(ProgSelect::instance()->isVisible());
    ASSERT_TRUE(waitNrpn(2));
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{1075, 0}, {1062, 10}}));
}
