/*
 * Drives the phantom bank window against the simulated instrument, with the pop-up menu seam and
 * edit-dump hooks from StoreWindowRig and the temporary files from FilesTest. The checks cover the
 * rows the window shows at opening, the grid's context menu, Send and Edit, drops from a bank
 * grid, the menu bar, and a full round trip. That round trip takes a bank received from the
 * instrument, saves it to a file, loads it into another phantom bank and dumps it back. Module
 * code reaches the window only through the phantomView seam set in SetUp.
 */
#include "files/FilesFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <memory>

#include "core/AppModel.h"
#include "core/ProgramHooks.h"
#include "protocol/BankReceive.h"
#include "protocol/SysexFile.h"
#include "protocol/ZZZZZ.h"
#include "stores/win/PhanSnd.h"
#include "stores/win/StoreWindowRig.h"
#include "support/SimLink.h"
#include "ui/menus/MenuBuilder.h"
#include "ui/menus/MenuDispatcher.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"

using da1test::VirtualDA1;
namespace PM = Phantom_Module;

namespace {

// The link is queued (setUp(true)), so sent messages arrive through the event loop, and tests wait
// on them with waitFor.
class PhantomWindow : public FilesTest, protected storetest::StoreWindowRig {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        AppModel::InitCat();
        StoreWindowRig::setUp(true);
        // Module code finds the window through this seam; it yields whatever PhanSnd::existing()
        // returns at the time of the call.
        PM::phantomView = [] { return static_cast<PM::PhantomView*>(PhanSnd::existing()); };
    }
    void TearDown() override {
        // Closing only hides the window, so it is deleted here to give each test a fresh one; this
        // happens before the seam and the rig hooks are reset.
        delete PhanSnd::existing();
        PM::phantomView.reset();
        StoreWindowRig::tearDown();
        FilesTest::TearDown();
    }
    static void shot(QWidget* w, const QString& name) {
        // A grab is saved only when DA1_SCREENSHOTS names a directory; otherwise nothing is
        // written.
        if (const QByteArray d = qgetenv("DA1_SCREENSHOTS"); !d.isEmpty())
            w->grab().save(QString::fromLocal8Bit(d) + '/' + name);
    }
};

}  // namespace

TEST_F(PhantomWindow, OpensWithItsRowsAndBankZero) {
    QByteArray data;
    // 99 dumps for bank 0, one per slot, form the only bank file listed in da1phan.ini.
    for (int s = 0; s < 99; ++s) data += VirtualDA1::programDump(0, s, rec(s));
    write("da1phan.ini", (path("first.syx") + "\n").toUtf8());
    write("first.syx", data);
    PhanSnd* w = PhanSnd::PhanSnd_();
    EXPECT_EQ(w->windowTitle(), "Phantom Program Banks");
    ASSERT_EQ(w->pathList()->rowCount(), 99);
    ASSERT_EQ(w->LPrGrid()->rowCount(), 99);
    // Both lists number from 1: row 98 reads "99.", and grid row 4 reads "S05".
    EXPECT_EQ(w->pathList()->cell(98, 0), "99.");
    EXPECT_EQ(w->LPrGrid()->cell(4, 0), "S05");
    EXPECT_EQ(w->pathList()->cell(0, 1), "first           ");
    EXPECT_EQ(w->pathList()->listIndex(), 0);
    // The grid's name column shows 20 bytes of the record starting at offset 107.
    EXPECT_EQ(w->LPrGrid()->cell(4, 1), QString::fromLatin1(rec(4).mid(107, 20)));
    EXPECT_EQ(w->ButAdd()->Caption, "ADD CURRENT PROGRAM");
    EXPECT_EQ(w->Stat()->text(), "-");

    // Content 600 x 500: the bank list 584 wide, the grid 584 x 360.
    w->resize(600, 500 + w->menuBar()->sizeHint().height());
    w->show();
    QCoreApplication::processEvents();
    // Sizes are checked only when the window system left exactly 500 pixels of content below the
    // menu bar; the row heights that follow are checked unconditionally.
    if (w->content()->height() == 500) {
        EXPECT_EQ(w->pathList()->width(), 584);
        EXPECT_EQ(w->LPrGrid()->size(), QSize(584, 360));
    }
    EXPECT_EQ(w->pathList()->height(), 93);
    // Rows of 22 whatever font is set after the height.
    EXPECT_EQ(w->LPrGrid()->rowHeight(0), 22);
    EXPECT_EQ(w->pathList()->rowHeight(0), 22);
    shot(w, "phantom_banks.png");

    // Closing hides; the list file is written at quit only.
    w->close();
    EXPECT_TRUE(w->isHidden());
    // The same widget is still found after close, because closing hides it rather than destroying
    // it.
    EXPECT_EQ(PhanSnd::existing(), w);
    // Removing the file first shows that saveListAtQuit writes it afresh rather than leaving the
    // old one in place.
    QFile::remove(path("da1phan.ini"));
    EXPECT_TRUE(PhanSnd::saveListAtQuit());
    EXPECT_EQ(read("da1phan.ini"), (path("first.syx") + "\n").toUtf8());
}

TEST_F(PhantomWindow, ContextMenuSendCellAndEdit) {
    PhanSnd* w = PhanSnd::PhanSnd_();
    PM::PHANP[0][4].SetData(rec(4, "Fifth Program"));
    PM::PhanList(0, 4);
    // Right click on S05: slot 4, not selected, and the menu names it.
    EXPECT_TRUE(w->LPrGrid_CellClick(4, 1, true));
    EXPECT_EQ(PM::PhantomProg, 4);
    const QString label = "04 Fifth Program       ";
    EXPECT_EQ(w->contextMenuTexts(), QStringList({"Copy " + label, "Paste", "Rename " + label, "-",
                                                  "Initialize " + label}));
    PM::PhantomProg = 7;
    // With slot 7 current and empty, Copy, Paste and Rename lose their labels, and Initialize
    // keeps only "07 ".
    EXPECT_EQ(w->contextMenuTexts(), QStringList({"Copy", "Paste", "Rename", "-", "Initialize 07 "}));

    // A click on Send: one edit dump, then all notes off on every channel.
    link->sent.clear();
    EXPECT_FALSE(w->LPrGrid_CellClick(4, 3, false));
    EXPECT_EQ(w->Stat()->text(), "Sent: Fifth Program       ");
    // 17 messages are one edit dump followed by sixteen all-notes-off messages, one per channel 0
    // to 15.
    ASSERT_TRUE(waitFor([&] { return link->sent.size() >= 17; }));
    EXPECT_EQ(link->sent[0].size(), 1182);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(link->sent[1 + ch], QByteArray() + char(0xB0 + ch) + char(123) + char(0));
    EXPECT_FALSE(Declarations::GONOT);
    // The status text clears on its own about a second later, so the wait allows up to 3000 ms.
    ASSERT_TRUE(waitFor([&] { return w->Stat()->text().isEmpty(); }, 3000)) << "gone a second later";

    // An empty row: only the current slot moves; nothing is sent.
    link->sent.clear();
    EXPECT_FALSE(w->LPrGrid_CellClick(9, 3, false));
    EXPECT_EQ(PM::PhantomProg, 9);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());

    // EDIT: an empty slot does nothing; a program becomes the edit buffer.
    w->show();
    // Slot 9, made current by the previous click, is empty, so Edit leaves the window shown; slot
    // 4 then becomes EVL_EDIT and the window hides.
    w->ButEdit_Changed();
    EXPECT_TRUE(w->isVisible());
    PM::PhantomProg = 4;
    w->ButEdit_Changed();
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec(4, "Fifth Program"));
    EXPECT_FALSE(w->isVisible());

    // A bank grid's drag payload names its bank and row.
    Declaration_Module::EVL_PROG[2][5].SetData(rec(250));
    PM::PhantomProg = 20;
    // The payload "2 5" copies EVL_PROG[2][5] into the current slot 20 of phantom bank 0 and moves
    // the current slot on to 21.
    w->LPrGrid_Drop("2 5");
    EXPECT_EQ(PM::PHANP[0][20].Data, rec(250));
    EXPECT_EQ(PM::PhantomProg, 21);
    w->LPrGrid_Drop("garbage");
    // Unparsable text and bank 12 are ignored, so the current slot stays at 21.
    w->LPrGrid_Drop("12 5");
    EXPECT_EQ(PM::PhantomProg, 21);
}

TEST_F(PhantomWindow, MenuBarMatchesItsTable) {
    struct Item {
        const char* menu;
        const char* text;
        const char* shortcut;
    };
    // An empty text marks a separator, which also has no shortcut.
    const Item items[] = {
        {"&File", "Load Bank Data", "Ctrl+L"},       {"&File", "Save As", "Ctrl+S"},
        {"&File", "Load From", ""},                   {"&File", "", ""},
        {"&File", "Close", "Ctrl+W"},                 {"&Edit", "Copy Program", "Ctrl+C"},
        {"&Edit", "Paste Program", "Ctrl+V"},         {"&Edit", "Rename", "Ctrl+N"},
        {"&Edit", "", ""},                            {"&Edit", "Insert Initial Program", "Ctrl+I"},
        {"&Edit", "Remove Bank", "Ctrl+Alt+Shift+R"},
    };
    PhanSnd* w = PhanSnd::PhanSnd_();
    QList<QAction*> tops = w->menuBar()->actions();
    QStringList topTexts;
    for (QAction* a : tops) topTexts << a->text();
    EXPECT_EQ(topTexts, QStringList({"&File", "&Edit", "MIDI"}));
    QList<Item> got;
    QStringList texts;
    // Only File and Edit are compared against the table; the MIDI menu is checked below by its
    // ends and its size.
    for (QAction* top : tops.mid(0, 2))
        for (QAction* a : top->menu()->actions())
            texts << top->text() + "|" + a->text() + "|" + a->shortcut().toString(QKeySequence::PortableText);
    QStringList expected;
    for (const Item& i : items) expected << QString("%1|%2|%3").arg(i.menu, i.text, i.shortcut);
    EXPECT_EQ(texts, expected);
    // Load From is the third File entry, and its submenu holds the banks to save from.
    QMenu* loadFrom = tops[0]->menu()->actions()[2]->menu();
    ASSERT_NE(loadFrom, nullptr);
    QStringList sub;
    for (QAction* a : loadFrom->actions()) sub << a->text();
    EXPECT_EQ(sub, QStringList({"Program Bank U-1", "Program Bank U-2", "Program Bank U-3", "Program Bank U-4",
                                "Program Bank U-5", "", "Program Bank F1", "Program Bank F2", "Program Bank F3",
                                "Program Bank F4", "Program Bank F5", "", "Genetics Top OffSpring"}));
    // Index 6 is F1 because the separator at index 5 counts as an action.
    EXPECT_EQ(loadFrom->actions()[6]->data().toInt(), 5) << "F1 is bank 5";
    QStringList midi;
    for (QAction* a : tops[2]->menu()->actions()) midi << a->text();
    EXPECT_EQ(midi.first(), "Dump Bank to Bank U1");
    EXPECT_EQ(midi.last(), "Dump Bank to Bank F5");
    EXPECT_EQ(midi.size(), 11);
}

TEST_F(PhantomWindow, BankTravelsToThePhantomStoreAndBackByteForByte) {
    // U2 from the simulated instrument.
    BankReceive& rec2 = BankReceive::instance();
    rec2.ShowMe(2);
    rec2.Event_Activate();
    rec2.StartCom_Action();
    // The receive window hides when the transfer ends, so its hiding is the completion signal; up
    // to 60 s is allowed.
    ASSERT_TRUE(waitFor([&] { return !rec2.isShown(); }, 60000));
    for (int p = 0; p < 99; ++p) ASSERT_EQ(Declaration_Module::EVL_PROG[1][size_t(p)].Data, da1.banks[1][size_t(p)]);

    PhanSnd* w = PhanSnd::PhanSnd_();
    w->pathList()->setListIndex(3);
    ASSERT_EQ(PM::PhantomBank, 3);
    answers << path("u2.syx");
    auto* d = w->findChild<menus::Dispatcher*>("menuDispatcher");
    // Argument 1 names the bank just received into EVL_PROG[1]; the file written has to split into
    // 99 dumps.
    ASSERT_TRUE(d->dispatch("LoadFromProgramBank", 1));
    const QByteArray file = read("u2.syx");
    ASSERT_EQ(file.size(), 117216);
    const QList<QByteArray> dumps = SysexFile::Split(file);
    for (int s = 0; s < 99; ++s) {
        // Each dump carries 0 at byte 10 and its slot number at byte 11.
        ASSERT_EQ(uchar(dumps[s][10]), 0);
        ASSERT_EQ(uchar(dumps[s][11]), s);
    }
    EXPECT_EQ(w->pathList()->cell(3, 2), path("u2.syx"));
    // Removing the bank clears only the file cell of row 3.
    ASSERT_TRUE(d->dispatch("EditClearBank"));
    EXPECT_TRUE(w->pathList()->cell(3, 2).isEmpty());

    w->pathList()->setListIndex(7);
    ASSERT_EQ(PM::PhantomBank, 7);
    answers << path("u2.syx");
    // Bank 7 is filled from u2.syx before being dumped to instrument bank 3.
    ASSERT_TRUE(d->dispatch("FileLoadBankData"));
    ASSERT_TRUE(d->dispatch("MIDIDumpBanktoBank", 3));
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 4);
    BankTransmit& trn = BankTransmit::instance();
    ASSERT_TRUE(trn.isShown());
    trn.StartCom_Click();
    ASSERT_TRUE(waitFor([&] { return !trn.isShown(); }, 60000));
    // Instrument bank 3 must now match bank 1, byte for byte and slot by slot.
    for (int p = 0; p < 99; ++p) ASSERT_EQ(da1.banks[3][size_t(p)], da1.banks[1][size_t(p)]) << p;

    // Slot 50 empty: no window, nothing sent.
    PM::PHANP[7][50] = TRZ_program();
    link->sent.clear();
    ASSERT_TRUE(d->dispatch("MIDIDumpBanktoBank", 5));
    EXPECT_FALSE(trn.isShown());
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());
}
