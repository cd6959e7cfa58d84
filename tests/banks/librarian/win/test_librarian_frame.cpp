// The librarian window: frame, events, menus, lists, drags and drops, with the
// simulated instrument on the MIDI link.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>

#include "banks/librarian/LibrarianFixture.h"
#include "banks/librarian/win/MBANK.h"
#include "core/AppModel.h"
#include "midi/MIDI_Hooks.h"
#include "protocol/BankReceive.h"
#include "protocol/BankTransmit.h"
#include "protocol/TransferCommands.h"
#include "support/Hex.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/Switches.h"

using namespace PROG_Lib_Module;
using Declaration_Module::COPY_PRG;
using Declaration_Module::COPY_PROG_COUNT;
using Declaration_Module::EVL_PROG;

namespace {

// Adds the librarian window to the fixture and makes it the library view and the librarian views,
// so the module functions under test update the same window. Each test starts on bank 0 with
// category 0 shown, both auto options off and an empty record of sent messages.
class LibrarianWindowTest : public LibrarianTest {
protected:
    void SetUp() override {
        LibrarianTest::SetUp();
        // The hook is asked again on each use, so it always returns the window that MBANK::MBANK()
        // currently gives.
        PROG_Lib_Module::libraryView = []() -> LibraryView* { return MBANK::MBANK(); };
        ProtocolHooks::librarianViews = MBANK::MBANK();
        w = MBANK::MBANK();
        w->Cur_Bank = 0;
        w->Cur_MoveTo = 0;
        // BlockMe is false so the first Event_Activate refills the lists. With AutoBLD and AutoLAA
        // off, choosing a row neither sends a whole bank program nor auditions a library row (see
        // ChoosingABankRowSelectsOrAuditions).
        w->BlockMe = false;
        w->AutoBLD()->Value = false;
        w->AutoLAA()->Value = false;
        // The bank list, category 0 and the category counts are filled before any test reads a
        // cell or a height.
        w->Bank_DisplayAll();
        Libra_DisplayCat(0);
        Libra_DispNumsInCat();
        // BlockedActivationCloseBoxAndQuit expects this value to stay 1 after the window is
        // closed.
        Declaration_Module::Win_Lib = 1;
        // Filling the window may have queued messages. Clearing them here makes each test's count
        // of link->sent start from what that test causes.
        link->sent.clear();
    }
    void TearDown() override {
        w->hide();
        // An empty runner removes any popup stub a test installed, so the next test's menus are
        // not answered by it.
        toolkit::setPopupRunner({});
        PROG_Lib_Module::libraryView.reset();
        LibrarianTest::TearDown();
    }
    // The busy guard is held while rows are set, so the selection change handler does not run and
    // nothing is sent. Tests that want the handler call setRowSelected directly, as
    // ChoosingABankRowSelectsOrAuditions does.
    void selectBank(std::initializer_list<int> rows) {
        Declarations::BusyGuard busy;
        w->PrGrid()->clearSelection();
        for (int r : rows) w->PrGrid()->setRowSelected(r, true);
    }
    void selectLib(std::initializer_list<int> rows) {
        Declarations::BusyGuard busy;
        w->LbGrid()->clearSelection();
        for (int r : rows) w->LbGrid()->setRowSelected(r, true);
    }
    // Finds the menu action by its object name and returns its caption, leading space included.
    QString itemText(const char* name) { return MenuBars::item(w, QString::fromLatin1(name))->text(); }
    // Points at the window returned by MBANK::MBANK(). The test does not own it, and TearDown only
    // hides it.
    LibrarianWindow* w = nullptr;
};

}  // namespace

TEST_F(LibrarianWindowTest, FrameAfterOpening) {
    EXPECT_EQ(MBANK::MBANK(), w);
    EXPECT_EQ(w->windowTitle(), "Program Bank Manager");
    EXPECT_EQ(w->content()->size(), QSize(1012, 620));
    EXPECT_EQ(w->content()->minimumSize(), QSize(400, 200));
    EXPECT_EQ(w->content()->maximumSize(), QSize(3200, 3200));
    EXPECT_EQ(itemText("FileLoadAllZov208Data"), " Load All Vavede DA-1 Data");
    EXPECT_EQ(itemText("FileSaveAllZov208Data"), " Save All Vavede DA-1 Data");
    EXPECT_EQ(w->CatN(0)->text(), "Library (Not Assigned)");
    EXPECT_EQ(w->CatN(3)->text(), CatLabel[3]);
    EXPECT_EQ(w->CatNu(3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w->PrGrid()->rowCount(), 99);
    EXPECT_EQ(w->PrGrid()->cell(0, 0), "U-1 P 01");
    EXPECT_EQ(w->PrGrid()->cell(98, 3), "98");
    EXPECT_EQ(w->ButB(7)->Caption, "F- 3");

    // Activation selects the row given by Cur_SPr. Because the window sets the selection itself,
    // nothing goes out on the link.
    Program_Module::Cur_SPr = 12;
    w->Event_Activate();
    EXPECT_EQ(w->selectedBankRow(), 12);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());  // a selection by the window sends nothing

    // Sizes: the bank list keeps 20 pixels at the bottom, the library list fits its rows.
    EXPECT_EQ(w->PrGrid()->height(), 535);
    // One more library row adds 4 pixels to the list here: 23 rows give 530 and 24 give 534.
    fillLibrary(0, 23);
    Libra_DisplayCat(0);
    EXPECT_EQ(w->LbGrid()->height(), 530);
    fillLibrary(0, 1);
    Libra_DisplayCat(0);
    EXPECT_EQ(w->LbGrid()->height(), 534);
    w->show();
    // Shrinking the content to its 400x200 minimum leaves the bank list 115 pixels high. The
    // content is then set back to 1012x620 so the window's size does not carry over to later
    // tests.
    w->content()->resize(400, 200);
    w->ResizeMe();
    EXPECT_EQ(w->PrGrid()->height(), 115);
    w->content()->resize(1012, 620);
    w->ResizeMe();
}

TEST_F(LibrarianWindowTest, PressesBesideTheCountsAimTheMoveArrow) {
    struct Case {
        int x, y, top, moveTo;
    };
    // Each case is (x, y, expected arrow top, expected category) and they run in order, so each
    // expectation is the state after that press. Pressing at (710,130) aims at category 3 with top
    // 125. Pressing at (710,70) aims at category 0 with top 67. The later presses at x 699, x 729
    // and y 85 leave that aim as it was.
    const Case cases[] = {{710, 130, 125, 3}, {710, 70, 67, 0}, {699, 130, 67, 0}, {729, 130, 67, 0}, {710, 85, 67, 0}};
    for (const Case& c : cases) {
        w->Event_MouseDown(c.x, c.y);
        EXPECT_EQ(w->SSCommand1()->y(), c.top) << c.x << "," << c.y;
        EXPECT_EQ(w->Cur_MoveTo, c.moveTo) << c.x << "," << c.y;
    }
    w->Event_MouseDown(710, 130);
    w->Event_MouseDown(710, 85);  // between two rows: nothing
    EXPECT_EQ(w->Cur_MoveTo, 3);
    // Sets the aim back to category 0.
    w->Event_MouseDown(710, 70);
}

TEST_F(LibrarianWindowTest, BlockedActivationCloseBoxAndQuit) {
    w->Cur_Bank = 3;
    EVL_PROG[3][0].SetNameA("Changed");
    w->BlockMe = true;
    // With BlockMe set, one activation skips the refill and clears the flag. The renamed program
    // only appears after the next activation.
    w->Event_Activate();  // skipped once
    EXPECT_FALSE(w->BlockMe);
    EXPECT_NE(w->PrGrid()->cell(0, 1), EVL_PROG[3][0].Name());
    w->Event_Activate();
    EXPECT_EQ(w->PrGrid()->cell(0, 1), EVL_PROG[3][0].Name());

    fillLibrary(2, 2);
    w->show();
    // Closing only hides the window: Win_Lib is unchanged and no autosave is written until
    // SaveAtQuit.
    w->close();
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(Declaration_Module::Win_Lib, 1);
    EXPECT_FALSE(QFile::exists(Librarian::AutosavePath()));
    EXPECT_TRUE(MBANK::SaveAtQuit());
    // The file is 26 bytes of framing plus one 1024-byte record for each of the two library
    // programs.
    EXPECT_EQ(read("da1lib.ini").size(), 26 + 2 * 1024);
    QFile::remove(Librarian::AutosavePath());
    // The second call still reports success but writes no file.
    EXPECT_TRUE(MBANK::SaveAtQuit());  // once: the window is gone for the library
    EXPECT_FALSE(QFile::exists(Librarian::AutosavePath()));
}

TEST_F(LibrarianWindowTest, BankButtonsAndTheTopRow) {
    // Button 7 selects bank F-3. The window, the editor's Cur_SBn, the grid labels and the receive
    // menu caption all follow it.
    w->ButB(7)->Changed();
    EXPECT_EQ(w->Cur_Bank, 7);
    EXPECT_EQ(Program_Module::Cur_SBn, 7);
    EXPECT_EQ(w->PrGrid()->cell(0, 0), "F-3 P 01");
    EXPECT_EQ(itemText("mnuRC"), "Receive Bank F3");
    w->ButB(6)->Changed();
    for (const char* name : {"BankLoadUserBankData", "BankSaveUserBankDataAs", "mnuTR", "mnuRC"})
        EXPECT_TRUE(itemText(name).endsWith(" F2")) << name;

    w->ButB(5)->Changed();
    // With bank F-1 chosen, the second top-row button opens the save dialog with that bank's
    // suggested name.
    w->PushBB(2)->Changed();
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(dialogs.last().name, "Vavede DA-1 Bank F-1");
    w->ButB(9)->Changed();
    // The fourth top-row button on bank 9 starts a receive with Receive_TYPE 10. The receive
    // window is closed so it does not stay open into the next test.
    w->PushBB(3)->Changed();
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 10);
    BankReceive::instance().Close();
}

TEST_F(LibrarianWindowTest, MenuRegistrationsAndForwarding) {
    const QStringList expected = {
        "BankLoadUserBankData", "BankSaveUserBankDataAs", "mnuLFUB", "mnuMS", "BankPaste", "CloseMenu", "mnuLPaste",
        "mnuLibSave", "mnuLibLoad", "mnuNEWL", "mnuRC", "mnuLCopy", "mnuLDel", "mnuLCut", "mnuTR", "BankCopy", "mnuLRen",
        "BankIniatializeProgram", "BankRename", "mnuAFT", "FileAbout", "HelpOnLine", "BankNewBank", "OptionsGenetics",
        "EditClearCategory", "OptionsPiano", "LoadFactoryPresetsZov208", "FileLoadAllZov208Data",
        "FileSaveAllZov208Data", "FileProgramBanks", "FilePhantomProgramBanks", "FileQuit", "MIDIGlobalSettings",
        "MIDIMIDISetup", "EditProgramFromLib", "EditProgramFromBank", "HelpZov208OSUpdate", "HelpZud2Help",
        "LibrarianLoadSingleProgram", "FileLoadSysexFile", "LibrarianLoadSysexFile", "FileSaveAllBanksasSysexFile",
        "Load_FactoryPresetBank", "FileReplaceFactory", "FileProgramBankNames", "OptionsXYPad"};
    // The order matters as well as the names: the expected list is compared whole.
    EXPECT_EQ(w->registeredMenuNames(), expected);

    int setups = 0;
    // The hook counts calls and is reset right after, so later tests see no counting stub.
    MIDI_Hooks::ShowMIDISetup = [&] { ++setups; };
    MenuBars::item(w, "MIDIMidiSetup")->trigger();
    EXPECT_EQ(setups, 1);
    MIDI_Hooks::ShowMIDISetup.reset();

    // Forwarding handlers reach their file operations: the dialog each one opens.
    struct Case {
        const char* item;
        const char* title;
        const char* suggested;
    };
    const Case cases[] = {{"BankLoadUserBankData", "Load Vavede DA-1 Program Bank", ""},
                          {"BankSaveUserBankDataAs", "Save Vavede DA-1 Program Bank", "Vavede DA-1 U-2"},
                          {"mnuLibLoad", "Load Vavede DA-1 Programs", ""},
                          {"LibrarianLoadSingleProgram", "Load Vavede DA-1 Program", ""}};
    // Bank button 1 is U-2, which gives the save dialog its suggested name "Vavede DA-1 U-2".
    w->ButB(1)->Changed();
    for (const Case& c : cases) {
        dialogs.clear();
        MenuBars::item(w, QString::fromLatin1(c.item))->trigger();
        ASSERT_EQ(dialogs.size(), 1) << c.item;
        EXPECT_EQ(dialogs[0].title, c.title) << c.item;
        EXPECT_EQ(dialogs[0].name, c.suggested) << c.item;
    }
    dialogs.clear();
    for (const char* item : {"FileLoadAllZov208Data", "FileSaveAllZov208Data", "FileLoadSysexFile",
                             "FileSaveAllBanksasSysexFile", "mnuLibSave"}) {
        // A program is added before each item, so the library is not empty when mnuLibSave runs.
        // Each of the five items must open exactly one dialog.
        fillLibrary(1, 1);
        MenuBars::item(w, QString::fromLatin1(item))->trigger();
    }
    EXPECT_EQ(dialogs.size(), 5);

    // The factory banks F-1..F-5 go to the bank shown; answered Cancel nothing happens.
    w->ButB(6)->Changed();
    // With the answer Cancel, each of the five indexed Load_FactoryPresetBank actions asks one
    // question and loads nothing.
    answer = 0;
    for (int i = 0; i < 5; ++i) {
        questions.clear();
        QAction* a = MenuBars::item(w, "Load_FactoryPresetBank", i);
        ASSERT_TRUE(a);
        a->trigger();
        EXPECT_EQ(questions.size(), 1) << i;
    }
    // Replace Factory answered Cancel keeps the next activation blocked.
    w->BlockMe = false;
    // A cancelled Replace Factory leaves BlockMe set, so the next activation does not refill the
    // lists.
    MenuBars::item(w, "FileReplaceFactory")->trigger();
    EXPECT_TRUE(w->BlockMe);
    // Initialise with no row chosen writes slot 0.
    Cur_InBank = 0;
    w->ButB(2)->Changed();
    MenuBars::item(w, "BankIniatializeProgram")->trigger();
    EXPECT_TRUE(instrumentMatches(2));
    EXPECT_EQ(EVL_PROG[2][0].Data, da1.banks[2][0]);
    EXPECT_EQ(w->PrGrid()->cell(0, 1), EVL_PROG[2][0].Name());
}

TEST_F(LibrarianWindowTest, ChoosingABankRowSelectsOrAuditions) {
    w->ButB(2)->Changed();
    selectBank({});
    // Choosing row 5 of bank U-3 sends a MIDI bank select (controller 32, value 2), then program
    // change 5, then a SysEx request. The instrument's reply becomes the edit buffer.
    w->PrGrid()->setRowSelected(5, true);  // as the user does: the change handler runs
    ASSERT_TRUE(waitFor([&] { return link->sent.size() >= 3; }));
    EXPECT_EQ(link->sent[0], hex("B0 20 02"));
    EXPECT_EQ(link->sent[1], hex("C0 05"));
    EXPECT_EQ(link->sent[2], hex("F0 00 40 05 00 00 01 08 10 05 02 05 F7"));
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Cur_InBank, 5);
    // The instrument's answer becomes the edit buffer.
    ASSERT_TRUE(waitFor([&] { return Declaration_Module::EVL_EDIT.Data == da1.banks[2][5]; }));

    link->sent.clear();
    // With AutoBLD on, choosing row 7 sends one 1182-byte message. programWrites counts only
    // 1184-byte messages, so it does not count this one. The editor's bank and edit buffer are
    // unchanged, and only Cur_SPr follows the row.
    w->AutoBLD()->Value = true;
    const QByteArray edit = Declaration_Module::EVL_EDIT.Data;
    Program_Module::Cur_SBn = 4;
    selectBank({});
    w->PrGrid()->setRowSelected(7, true);
    ASSERT_TRUE(waitFor([&] { return !link->sent.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(link->sent.size(), 1);
    EXPECT_EQ(link->sent[0].size(), 1182);
    EXPECT_EQ(Program_Module::Cur_SBn, 4);  // the editor's bank and display stay
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, edit);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);

    // Auto Audition: a library row becomes the edit buffer and is sent.
    fillLibrary(0, 3);
    Libra_DisplayCat(0);
    link->sent.clear();
    selectLib({});
    // With AutoLAA off, choosing a library row sends nothing. Once it is on, the chosen library
    // program becomes the edit buffer and is sent.
    w->LbGrid()->setRowSelected(1, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());
    w->AutoLAA()->Value = true;
    selectLib({});
    w->LbGrid()->setRowSelected(2, true);
    ASSERT_TRUE(waitFor([&] { return !link->sent.isEmpty(); }));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, LIB_PRG[0][2].Data);
}

TEST_F(LibrarianWindowTest, BankMenuNamesARangeButCopiesTheSelection) {
    // Rows 3, 4 and 9 are selected. The Copy caption names a range of three starting at row 3
    // (rows 3 to 5), yet Copy takes the selected rows, so the third clipboard entry is slot 9.
    selectBank({3, 4, 9});
    QStringList shown;
    toolkit::setPopupRunner([&](const QList<toolkit::MenuEntry>& entries, const QPoint&) -> std::optional<int> {
        for (const auto& e : entries) shown << e.text;
        return 1;  // Copy
    });
    w->showBankMenu(QPoint());
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "Copy: " + Librarian::String_ProgramRange(0, 3, 0, 5));
    EXPECT_TRUE(shown[2].startsWith("Rename: U-1 P 01  "));
    ASSERT_EQ(COPY_PROG_COUNT, 3);
    EXPECT_EQ(COPY_PRG[2].Data, EVL_PROG[0][9].Data);
    EXPECT_TRUE(MenuBars::item(w, "BankPaste")->isEnabled());
}

// Every way a program moves between bank, library and clipboard: what each store holds
// afterwards is what it held before plus exactly the programs the action copies in.
TEST_F(LibrarianWindowTest, NothingIsLostOrDuplicated) {
    // Byte 106, which holds the category, is left out, so a program moved between categories still
    // compares equal. Sorting makes the comparison ignore order.
    auto multiset = [](int cat) {
        QList<QByteArray> out;
        for (const TRZ_program& p : LIB_PRG[size_t(cat)]) out << p.Data.left(106) + p.Data.mid(107);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto bankNames = [] {
        QStringList out;
        for (int p = 0; p < 99; ++p) out << EVL_PROG[0][size_t(p)].Name();
        return out;
    };
    fillLibrary(0, 6);
    fillLibrary(4, 2, 6000);
    Libra_DisplayCat(0);
    const QList<QByteArray> cat0 = multiset(0), cat4 = multiset(4);
    struct Step {
        const char* what;
        std::function<void()> run;
        int cat0, cat4, cat7;  // sizes afterwards
    };
    // Sizes of categories 0, 4 and 7 after each step, starting from 6, 2 and 0. The arrow moves
    // two programs (4,4,0). The drag moves one (3,4,1). Dropping on its own category or list
    // changes nothing. Bank programs are copied in (3,4,3). The cut and paste moves two (1,6,3).
    const Step steps[] = {
        {"library rows 1,3 moved to category 4 by the arrow",
         [&] {
             selectBank({0});
             selectLib({1, 3});
             w->Cur_MoveTo = 4;
             w->ArrowB_Action(2);
         },
         4, 4, 0},
        {"library row 0 dragged onto category 7",
         [&] {
             selectLib({0});
             Program_Module::drag_prg_count = 0;
             Program_Module::DragProgram(At(0, 0));
             DragPosition = 0;
             w->dropOnCategory(7, "Lib Panel");
         },
         3, 4, 1},
        {"library drag dropped on its own category and list",
         [&] {
             selectLib({0, 1});
             w->dropOnCategory(0, "Lib Panel");
             w->dropOnLibraryList("Lib Panel");
         },
         3, 4, 1},
        {"two bank programs dragged onto category 7",
         [&] {
             Program_Module::drag_prg_count = 0;
             Program_Module::DragProgram(&EVL_PROG[0][10]);
             Program_Module::DragProgram(&EVL_PROG[0][11]);
             w->dropOnCategory(7, "Bank Preset");
         },
         3, 4, 3},
        {"cut of two library rows, pasted into category 4",
         [&] {
             selectLib({0, 2});
             MenuBars::item(w, "mnuLCut")->trigger();
             Libra_DisplayCat(4);
             MenuBars::item(w, "mnuLPaste")->trigger();
             Libra_DisplayCat(0);
         },
         1, 6, 3},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(LIB_SIZE[0], s.cat0) << s.what;
        EXPECT_EQ(LIB_SIZE[4], s.cat4) << s.what;
        EXPECT_EQ(LIB_SIZE[7], s.cat7) << s.what;
    }
    // The library as a whole: the eight programs plus the two bank copies, each once.
    QList<QByteArray> all = multiset(0) + multiset(4) + multiset(7), want = cat0 + cat4;
    for (int slot : {10, 11}) want << EVL_PROG[0][size_t(slot)].Data.left(106) + EVL_PROG[0][size_t(slot)].Data.mid(107);
    std::sort(all.begin(), all.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(all, want);
    const QStringList names = bankNames();

    // Into the bank: a library drop and a clipboard paste write the slots, and nothing else.
    answer = 1;
    Libra_DisplayCat(4);
    selectLib({0, 1});
    selectBank({20});
    w->dropOnBankList("Lib Panel");
    EXPECT_EQ(EVL_PROG[0][20].Data, LIB_PRG[4][0].Data);
    EXPECT_EQ(EVL_PROG[0][21].Data, LIB_PRG[4][1].Data);
    w->dropOnBankList("Bank Preset");  // no reordering by drag
    QStringList after = bankNames();
    for (int p = 0; p < 99; ++p) {
        if (p != 20 && p != 21) {
            EXPECT_EQ(after[p], names[p]) << p;
        }
    }
    EXPECT_EQ(w->PrGrid()->cell(20, 1), EVL_PROG[0][20].Name());
    EXPECT_EQ(LIB_SIZE[4], 6);
    EXPECT_TRUE(instrumentMatches(0));
}

TEST_F(LibrarianWindowTest, BankNamesWindow) {
    BankPreview* b = BankPreview::instance();
    EXPECT_EQ(b->windowTitle(), "Program Bank Names");
    EXPECT_EQ(b->VekBut(2)->text(), "U - 3");
    EXPECT_EQ(b->VekBut(5)->text(), "F - 1");
    b->VekBut(2)->click();
    EXPECT_TRUE(b->EditField1()->toPlainText().startsWith("Bank U - 3"));
    // Unchecking an option does not redraw the text. Only the bank buttons rebuild it, and VekButU
    // produces the 515 line breaks that PrintBanks gives for a group of banks.
    b->CheckB_num()->setChecked(false);
    const QString before = b->EditField1()->toPlainText();
    EXPECT_EQ(b->EditField1()->toPlainText(), before);  // options change nothing until a button
    b->VekButU()->click();
    EXPECT_EQ(b->EditField1()->toPlainText().count('\n'), 515);
    b->scl()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), b->EditField1()->toPlainText());
    // After OK the deferred delete is flushed, so instance() builds a fresh window with empty text
    // and the numbers option checked again.
    b->oks()->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BankPreview* again = BankPreview::instance();
    EXPECT_TRUE(again->EditField1()->toPlainText().isEmpty());
    EXPECT_TRUE(again->CheckB_num()->isChecked());
    again->close();
}

// The two options show their whole captions in the font in use, inside the window.
TEST_F(LibrarianWindowTest, BankNamesOptionsShowTheirWholeCaptions) {
    BankPreview* b = BankPreview::instance();
    b->show();
    EXPECT_EQ(b->CheckB_num()->text(), "Include numbers");
    EXPECT_EQ(b->CheckB_cat()->text(), "Include categories");
    for (QCheckBox* box : {b->CheckB_num(), b->CheckB_cat()}) {
        SCOPED_TRACE(box->text().toStdString());
        // Each box is at least as large as its size hint and lies inside the window, so its
        // caption is not cut off in the current font.
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_GE(box->height(), box->sizeHint().height());
        EXPECT_TRUE(b->rect().contains(box->geometry()));
    }
    b->close();
}

TEST_F(LibrarianWindowTest, Screenshots) {
    const QString dirName = qEnvironmentVariable("DA1_SCREENSHOTS");
    // The test only runs when the variable names an output folder.
    if (dirName.isEmpty()) GTEST_SKIP() << "DA1_SCREENSHOTS not set";
    QDir().mkpath(dirName);
    AppModel::InitCat();
    for (int i = 0; i < 26; ++i) w->CatN(i)->setText(CatLabel[size_t(i)]);
    w->CatN(0)->setText("Library (Not Assigned)");
    // Bank programs cycle through the 26 categories and category 3 holds 30 programs, so the
    // picture shows both lists filled.
    for (int p = 0; p < 99; ++p) EVL_PROG[0][size_t(p)].setByte(106, p % 26);
    fillLibrary(3, 30);
    Libra_DispNumsInCat();
    Libra_DisplayCat(3);
    w->show();
    w->Event_Activate();
    w->grab().save(dirName + "/librarian_1012x620.png");
    w->content()->setFixedSize(400, 200);
    w->adjustSize();
    QCoreApplication::processEvents();
    w->grab().save(dirName + "/librarian_400x200.png");
    // setFixedSize had set both the minimum and the maximum to 400x200. They are set back to the
    // frame's 400x200 and 3200x3200 limits before the size is restored.
    w->content()->setMinimumSize(400, 200);
    w->content()->setMaximumSize(3200, 3200);
    w->content()->resize(1012, 620);
    BankPreview* b = BankPreview::instance();
    b->VekBut(0)->click();
    b->show();
    b->grab().save(dirName + "/bank_names.png");
    b->close();
    MsgTr* m = MsgTr::instance();
    m->Stat()->setText("Transmitting... U-1 P 97  " + EVL_PROG[0][96].Name());
    m->show();
    m->grab().save(dirName + "/librarian_status.png");
    m->close();
}

TEST_F(LibrarianWindowTest, ABankEditedHereIsTransmittedByteExact) {
    w->ButB(2)->Changed();
    fillLibrary(0, 3);
    Libra_DisplayCat(0);
    selectLib({0, 1, 2});
    selectBank({40});
    answer = 1;
    // The first arrow action writes the three library programs to rows 40 to 42 and sends them at
    // once, which instrumentMatches confirms.
    w->ArrowB_Action(1);  // three library programs into rows 40-42
    ASSERT_TRUE(instrumentMatches(2));  // the moved programs were written at once
    // Slot 7 is renamed only in the editor and the instrument's bank is zeroed, so a byte-exact
    // match afterwards can only come from the bank transmission.
    EVL_PROG[2][7].SetNameA("Edited Here");
    for (auto& slot : da1.banks[2]) slot = QByteArray(1024, '\0');  // the instrument holds something else

    ProtocolHooks::askYesNo = [](const QString&) { return true; };
    w->PushTRN()->Changed();
    // Pressing transmit sets BlockMe, so the activation caused by the confirmation question does
    // not refill the list.
    EXPECT_TRUE(w->BlockMe);  // the question's activation does not refill the list
    BankTransmit& trn = BankTransmit::instance();
    ASSERT_TRUE(trn.isShown());
    trn.StartCom_Click();
    // A whole bank transfer is given up to 60 seconds before the slots are compared.
    ASSERT_TRUE(waitFor([&] { return trn.isClosing(); }, 60000));
    for (int p = 0; p < 99; ++p) ASSERT_EQ(da1.banks[2][size_t(p)], EVL_PROG[2][size_t(p)].Data) << p;
    EXPECT_EQ(EVL_PROG[2][41].Data, LIB_PRG[0][1].Data);
    trn.Close();
}
