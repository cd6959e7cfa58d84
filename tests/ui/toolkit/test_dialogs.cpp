/*
 * Exercises the modal dialogs through the fixture's modal runner, which receives the built dialog
 * and answers it as a user would. It covers the question box, renaming bank slots, the edit buffer
 * and library rows, the write-program dialog and the self-closing status window. One test switches
 * to the real exec path and answers with timers. Another checks that unattended mode prints each
 * dialog instead of showing it. After a dialog closes, posted deferred deletes are flushed so
 * exists() can show it was discarded.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ToolkitFixture.h"
#include "support/SeamFakes.h"
#include "ui/toolkit/Buttons.h"
#include "core/ProgramHooks.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"

using DialogTest = ToolkitTest;

namespace {
// The 20 name bytes at offset 107, space-padded; in these tests the category is read at byte 106.
QByteArray nameBytes(const TRZ_program& p) { return p.Data.mid(107, 20); }
}  // namespace

// answer(n) records which of the three buttons are visible, then clicks button n, or rejects for
// -1. MOKBox returns the clicked index and stores it in OKSelect, and a rejection gives 0.
TEST_F(DialogTest, QuestionBoxAnswersAndNeverKeepsAStaleOk) {
    QList<bool> visible;
    auto answer = [&](int button) {
        // button is copied because answer's parameter is gone by the time the runner fires;
        // visible is shared by reference with the test body.
        return [&visible, button](QDialog& d) {
            auto& q = static_cast<QuestionBox&>(d);
            visible = {!q.cmdOK[0]->isHidden(), !q.cmdOK[1]->isHidden(), !q.cmdOK[2]->isHidden()};
            EXPECT_TRUE(q.Label->alignment() & Qt::AlignHCenter);  // each line of a question centred
            if (button >= 0)
                q.cmdOK[button]->click();
            else
                q.reject();  // Escape or the window manager
        };
    };
    {
        toolkit::ScopedModalRunner r(answer(1));
        EXPECT_EQ(MesQ::MOKBox(QStringLiteral("Send Banks to Vavede DA-1? "), true, true, false), 1);
    }
    EXPECT_EQ(visible, QList<bool>({true, true, false}));
    EXPECT_EQ(Declaration_Module::OKSelect, 1);
    {
        toolkit::ScopedModalRunner r(answer(-1));  // closed without a button
        EXPECT_EQ(MesQ::MOKBox(QStringLiteral("Delete?"), true, true, false), 0);
    }
    EXPECT_EQ(Declaration_Module::OKSelect, 0);
    {
        toolkit::ScopedModalRunner r(answer(2));
        EXPECT_EQ(MesQ::MOKBox(QStringLiteral("Save?"), false, true, true), 2);
    }
    EXPECT_EQ(visible, QList<bool>({false, true, true}));
    {
        toolkit::ScopedModalRunner r(answer(-1));
        MesQ::MOKBox(QStringLiteral("?"), false, false, false);
    }
    // The flags map to the three buttons in order, except the middle one, which shows even when
    // all three are false.
    EXPECT_EQ(visible, QList<bool>({false, true, false}));  // OK shows anyway
    // The closed box's deletion is posted, so it is delivered before exists() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MesQ::exists());  // each question gets a fresh box
    // the protocol's questions come here once the toolkit is wired
    toolkit::ScopedModalRunner r(answer(2));
    ASSERT_TRUE(ProtocolHooks::askMOK);
    EXPECT_EQ(ProtocolHooks::askMOK(QStringLiteral("Data not received or received incomplete - request again?"), true,
                                    true, true),
              2);
}

// The shipping runner: exec() deletes a delete-on-close dialog before it returns, so
// nothing may touch the dialog afterwards (run under ASan this catches it).
TEST_F(DialogTest, DialogsAnsweredThroughTheRealExec) {
    toolkit::setModalRunner({});
    // Should an answer not arrive, the modal loop still ends and the test fails. The
    // timers end with the test: one left running would close a later test's window.
    QObject scope;
    // The zero-delay timer fires inside the modal loop once exec starts it. The 5000 ms one closes
    // any modal widget still open so a lost answer cannot hang the run. Both are children of scope
    // and die with it.
    auto answerLater = [&scope](std::function<void()> answer) {
        QTimer::singleShot(0, &scope, answer);
        QTimer::singleShot(5000, &scope, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
    };

    answerLater([] { MesQ::MesQ()->cmdOK[2]->click(); });
    EXPECT_EQ(MesQ::MOKBox(QStringLiteral("Save changes?"), true, true, true), 2);
    answerLater([] {
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // MesQ::MesQ() reaches the open box; the Return key press is expected to answer 1.
        QCoreApplication::sendEvent(MesQ::MesQ(), &ret);  // Return presses OK
    });
    EXPECT_EQ(MesQ::MOKBox(QStringLiteral("Data not received or received incomplete - request again?"), true, true,
                           false),
              1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MesQ::exists());

    TRZ_program& slot = Declaration_Module::EVL_PROG[3][9];
    answerLater([] {
        renwin::renwin()->EText->setText(QStringLiteral("Through exec"));
        renwin::renwin()->PushButton2->click();
    });
    renwin::Set_Rename(slot, 3, 9, QStringLiteral("BN"));
    // The 12 typed characters are padded with 8 blanks to the full 20 bytes.
    EXPECT_EQ(nameBytes(slot), QByteArray("Through exec        "));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(renwin::exists());
}

// At a quit that a signal started nobody may be there to answer: no dialog is shown,
// whatever runner is installed; each is printed and taken as cancelled.
TEST_F(DialogTest, WhileUnattendedNoDialogWaits) {
    int shown = 0;
    toolkit::ScopedModalRunner r([&](QDialog&) { ++shown; });
    toolkit::setUnattended(true);
    testing::internal::CaptureStderr();
    // Both paths are exercised while unattended: MOKBox here and runModal on a plain QMessageBox
    // below; neither reaches the runner.
    const int64_t answer = MesQ::MOKBox(QStringLiteral("Send Banks to Vavede DA-1?"), true, true, false);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("DA-1 Editor"), QStringLiteral("Some data could not be saved"),
                    QMessageBox::Ok);
    toolkit::runModal(box);
    const std::string printed = testing::internal::GetCapturedStderr();
    toolkit::setUnattended(false);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(answer, 0);
    // The box was never shown, so no button was clicked.
    EXPECT_EQ(box.clickedButton(), nullptr);
    EXPECT_NE(printed.find("Send Banks to Vavede DA-1?"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Some data could not be saved"), std::string::npos) << printed;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MesQ::exists());
}

TEST_F(DialogTest, RenameBankSlotStoresNameAndCategoryAndWritesIt) {
    QStringList log;
    // Undo is recorded with the program before the change, keyed as bank times 1000 plus slot,
    // giving 1004 for bank 1 slot 4.
    ToolkitHooks::SetPrgUndo = [&](const TRZ_program& p, int64_t b, int64_t s) {
        log << QStringLiteral("undo %1 %2").arg(b * 1000 + s).arg(p.Name().trimmed());
    };
    da1test::FakeBankViews grids;
    grids.onRedraw = [&](int b) { log << QStringLiteral("redraw %1").arg(b); };
    ProtocolHooks::bankViews = &grids;
    Declaration_Module::MIDIOutXBuffer.clear();
    TRZ_program& slot = Declaration_Module::EVL_PROG[1][4];
    slot.SetNameA(QStringLiteral("  Old Name"));
    QString shown;
    toolkit::ScopedPopupRunner menu(choose(3));
    toolkit::ScopedModalRunner r([&](QDialog& d) {
        auto& rn = static_cast<RenameDialog&>(d);
        shown = rn.EText->text();
        // Pressing Categ runs the pop-up; the answer 3 sets the button's text to CatLabel[3] and,
        // after OK, byte 106 to 3.
        rn.Categ->pressed();
        EXPECT_EQ(rn.Categ->text(), PROG_Lib_Module::CatLabel[3]);
        rn.EText->setText(QStringLiteral("Newnames"));
        rn.PushButton2->click();
    });
    renwin::Set_Rename(slot, 1, 4, QStringLiteral("BN"));
    EXPECT_EQ(shown, "Old Name");  // shown without its leading blanks
    EXPECT_EQ(nameBytes(slot), QByteArray("Newnames            "));
    EXPECT_EQ(slot.byteAt(106), 3);
    // Undo is taken before the grid of bank 1 is redrawn.
    EXPECT_EQ(log, QStringList({"undo 1004 Old Name", "redraw 1"}));
    // one program dump for bank 1, slot 4
    const QByteArray& dump = Declaration_Module::MIDIOutXBuffer;
    // A bank program dump is expected to be 1184 bytes, with the bank and slot at offsets 10 and
    // 11.
    ASSERT_EQ(dump.size(), 1184);
    EXPECT_EQ(dump.at(9), 0x02);
    EXPECT_EQ(dump.at(10), 1);
    EXPECT_EQ(dump.at(11), 4);
    // grids is a local, so the pointer is cleared before it goes.
    ProtocolHooks::bankViews = nullptr;
}

TEST_F(DialogTest, RenameCancelBadTargetsAndTypedCharacters) {
    TRZ_program& slot = Declaration_Module::EVL_PROG[2][7];
    const QByteArray before = slot.Data;
    toolkit::ScopedPopupRunner menu(choose(5));
    int shows = 0;
    toolkit::ScopedModalRunner cancel([&](QDialog& d) {
        ++shows;
        auto& rn = static_cast<RenameDialog&>(d);
        rn.Categ->pressed();
        rn.EText->setText(QStringLiteral("Changed"));
        // Cancel discards both the typed name and the chosen category.
        rn.PushButton1->click();
    });
    renwin::Set_Rename(slot, 2, 7, QStringLiteral("BN"));
    EXPECT_EQ(slot.Data, before);
    // places that hold no program are not opened
    TRZ_program stray;
    // Bank 10 and slot 99 lie past the store, and SN has no list to rename in, so none of these
    // three opens a dialog.
    renwin::Set_Rename(stray, 10, 0, QStringLiteral("BN"));
    renwin::Set_Rename(stray, 3, 99, QStringLiteral("BN"));
    renwin::Set_Rename(stray, 0, 5, QStringLiteral("SN"));  // no snapshot list
    EXPECT_EQ(shows, 1);

    // the edit buffer: typed text becomes printable ASCII, cut to 20 bytes
    Declaration_Module::MIDIOutXBuffer.clear();
    toolkit::ScopedModalRunner ok([&](QDialog& d) {
        auto& rn = static_cast<RenameDialog&>(d);
        // Each non-ASCII character becomes one '?', and the result is cut at 20 bytes, giving
        // "Caf? ? Bass with a l".
        rn.EText->setText(QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC Bass with a long tail"));
        rn.PushButton2->click();
    });
    renwin::Set_Rename(Declaration_Module::EVL_EDIT, 0, 0, QStringLiteral("ED"));
    EXPECT_EQ(nameBytes(Declaration_Module::EVL_EDIT), QByteArray("Caf? ? Bass with a l"));
    // The edit-buffer dump is two bytes shorter than a bank program dump.
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer.size(), 1182);  // one edit-buffer dump
}

TEST_F(DialogTest, RenameLibraryRowOnlyWhenARowIsSelected) {
    TRZ_program lib;
    lib.SetData(QByteArray(TRZ_program::kSize, '\0'));
    lib.SetNameA(QStringLiteral("Lib Sound"));
    lib.SetCat(7);
    int64_t selected = -1;
    QString rowName;
    // Stands in for the library list: only category 4, program 12 holds a program, and the
    // selected row comes from the test's variable.
    struct Library : ToolkitHooks::LibraryRows {
        TRZ_program& lib;
        int64_t& selected;
        QString& rowName;
        Library(TRZ_program& l, int64_t& s, QString& n) : lib(l), selected(s), rowName(n) {}
        TRZ_program* program(int64_t c, int64_t p) override { return c == 4 && p == 12 ? &lib : nullptr; }
        int64_t curCat() override { return 4; }
        int64_t selectedRow() override { return selected; }
        void setRowName(int64_t, const QString& n) override { rowName = n; }
    } library{lib, selected, rowName};
    ToolkitHooks::libraryRows = &library;
    bool categVisible = true;
    toolkit::ScopedPopupRunner menu(choose(9));
    toolkit::ScopedModalRunner r([&](QDialog& d) {
        auto& rn = static_cast<RenameDialog&>(d);
        categVisible = !rn.Categ->isHidden();
        // The library dialog hides Categ; Categ1 takes a choice, yet the stored category stays 7.
        rn.Categ1->pressed();  // the choice is kept but never used
        rn.EText->setText(QStringLiteral("Renamed"));
        rn.PushButton2->click();
    });
    TRZ_program other;  // what an opener passes does not matter: the stored one is shown
    other.SetData(QByteArray(TRZ_program::kSize, '\0'));
    renwin::Set_Rename(other, 4, 12, QStringLiteral("LL"));
    EXPECT_FALSE(categVisible);
    // With selectedRow -1 an OK changes nothing and no row name is set.
    EXPECT_EQ(lib.Name().trimmed(), "Lib Sound");  // no row selected: unchanged
    EXPECT_TRUE(rowName.isEmpty());
    selected = 3;
    renwin::Set_Rename(other, 4, 12, QStringLiteral("LL"));
    // Once a row is selected, OK pads the name to 20 and hands the same text to setRowName.
    EXPECT_EQ(lib.Name(), "Renamed             ");
    EXPECT_EQ(rowName, lib.Name());
    EXPECT_EQ(lib.Cat(), 7);
}

// Bank 6 is F2: banks 0 to 4 are U1 to U5, and 5 to 9 are F1 to F5. The list therefore opens on
// F-2 with 99 rows, and the current program 36 is selected.
TEST_F(DialogTest, WriteDialogShowsTheCurrentBankAndWritesTheChosenSlot) {
    Prefer_Module::ButStyle_app = 203;
    Program_Module::Cur_SBn = 6;
    Program_Module::Cur_SPr = 36;
    QStringList log;
    da1test::FakeBankViews grids;
    grids.onRedraw = [&](int b) { log << QStringLiteral("redraw %1").arg(b); };
    ProtocolHooks::bankViews = &grids;
    Declaration_Module::MIDIOutXBuffer.clear();
    WriteProgramDialog* w = writesnd::writesnd();
    w->show();
    EXPECT_EQ(w->windowTitle(), "Write Program to Vavede DA-1");
    EXPECT_EQ(w->VekB[2]->Caption, "U - 3");
    ASSERT_EQ(w->BankCombo->rowCount(), 99);
    EXPECT_EQ(w->BankCombo->cell(0, 0), "F-2 P 01");
    EXPECT_EQ(w->BankCombo->cell(98, 0), "F-2 P 99");
    EXPECT_EQ(w->BankCombo->cell(5, 1), "B6P5                ");
    EXPECT_EQ(w->selectedRow(), 36);
    // The name field starts with the edit buffer's full padded name.
    EXPECT_EQ(w->sper->text(), "  Edit Sound        ");

    // a bank button keeps the current program's row, not the one picked
    w->selectRow(3);
    // The bank button refills the list with U-3 rows but reselects the current program's row 36,
    // not row 3.
    w->VekB[2]->Clicked();
    EXPECT_EQ(w->BankCombo->cell(0, 0), "U-3 P 01");
    EXPECT_EQ(w->selectedRow(), 36);
    w->SetProgram(6);

    // resizing moves the list's foot and the buttons; the width stays
    w->resize(700, 290);
    EXPECT_EQ(w->width(), 500);
    EXPECT_EQ(w->BankCombo->height(), 172);
    EXPECT_EQ(w->scl->y(), 210);
    EXPECT_EQ(w->oks->y(), 244);

    // OK with no slot chosen changes nothing
    const QByteArray before = Declaration_Module::EVL_EDIT.Data;
    // With no row selected, OK writes nothing, redraws nothing, sends nothing and leaves the
    // dialog open.
    w->BankCombo->clearSelection();
    w->sper->setText(QStringLiteral("Not Stored"));
    w->oks_Action();
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, before);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(Declaration_Module::MIDIOutXBuffer.isEmpty());
    EXPECT_TRUE(w->isVisible());

    w->selectRow(36);
    toolkit::ScopedPopupRunner menu(choose(12));
    // The pop-up answer 12 becomes the category. The 24-character name is cut to 20, and the edit
    // buffer is then copied into bank 6 slot 36 and sent.
    w->Categ->pressed();
    w->sper->setText(QStringLiteral("A name of twenty-five ch"));
    w->oks->click();
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Name(), "A name of twenty-fiv");
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(106), 12);
    EXPECT_EQ(Declaration_Module::EVL_PROG[6][36].Data, Declaration_Module::EVL_EDIT.Data);
    ASSERT_EQ(Declaration_Module::MIDIOutXBuffer.size(), 1184);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer.at(10), 6);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer.at(11), 36);
    // Bank 6's grid is expected to be redrawn twice for one write.
    EXPECT_EQ(log, QStringList({"redraw 6", "redraw 6"}));
    ProtocolHooks::bankViews = nullptr;
    // These globals were set by this test, and the fixture does not reset them.
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(writesnd::exists());  // closed and discarded
    Prefer_Module::ButStyle_app = 0;
}

TEST_F(DialogTest, StatusWindowRestartsItsCountAndClosesItself) {
    StatWin::ShowStatus(QStringLiteral("Note Velocity: 105"));
    StatusWindow* first = StatWin::StatWin();
    // Stopped first so the test can see that the second status starts the count again.
    first->Timer1->stop();
    // The clock starts before the count restarts, so the elapsed time is an upper bound on how
    // long the window lived.
    QElapsedTimer clock;  // started before the count, so a pause here cannot shorten it
    clock.start();
    StatWin::ShowStatus(QStringLiteral("Note Velocity: 110"));
    EXPECT_EQ(StatWin::StatWin(), first);  // the same window
    EXPECT_EQ(first->Stat->text(), "Note Velocity: 110");
    EXPECT_TRUE(first->Timer1->isActive()) << "each status starts the count again";
    EXPECT_TRUE(first->Timer1->isSingleShot());
    EXPECT_EQ(first->Timer1->interval(), 1000);
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QCoreApplication::sendEvent(first, &z);  // keys go on to the piano while it shows
    EXPECT_FALSE(z.isAccepted());
    while (StatWin::exists() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Deferred deletes are delivered explicitly because the window removes itself that way,
        // and processEvents alone may not run them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(StatWin::exists());
    EXPECT_GE(clock.elapsed(), 900);  // not before its second (a coarse timer may be 5% early)
    // After the window deleted itself, StatWin() builds a new one with its design-time text.
    EXPECT_EQ(StatWin::StatWin()->Stat->text(), "Label:");  // a new one from its design values
    // Closing and flushing keeps this new window from leaking into later tests.
    StatWin::StatWin()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
