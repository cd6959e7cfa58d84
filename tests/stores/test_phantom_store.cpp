/*
 * Tests the phantom bank store. It keeps banks of 99 program slots in PM::PHANP, each bank backed
 * by a bank file path, with a change flag per bank that makes a switch ask cancel, no or yes. A
 * fake view records which rows and banks the store asks to redraw. The fixture installs the view
 * hook and the category table. TearDown clears the store together with the shared clipboard, the
 * kept offspring and Win_GENE, because other tests read them too. The helpers build bank files
 * from VirtualDA1 program dumps of rec(seed) records, and changedBankOnShow leaves bank 0 shown
 * with an unsaved edit in slot 4.
 */
#include "files/FilesFixture.h"

#include "files/File_Manager.h"

#include "core/AppModel.h"
#include "core/Categories.h"
#include "protocol/SysexFile.h"
#include "stores/Phantom_Module.h"

using da1test::VirtualDA1;
namespace PM = Phantom_Module;

namespace {

// Records what the window would render.
struct FakePhantomView : PM::PhantomView {
    // Each list gathers the arguments of one view callback, in call order.
    QList<int> rows, banks, reselected;
    void programRow(int slot) override { rows << slot; }
    void bankRow(int bank) override { banks << bank; }
    void selectBankRow(int bank) override { reselected << bank; }
};

class PhantomStore : public FilesTest {
protected:
    FakePhantomView view;
    void SetUp() override {
        FilesTest::SetUp();
        AppModel::InitCat();
        // Store redraws land in this fixture's fake. The hook is reset in TearDown so no later
        // test reaches a destroyed view.
        PM::phantomView = [this] { return static_cast<PM::PhantomView*>(&view); };
    }
    void TearDown() override {
        PM::phantomView.reset();
        PM::Clear();
        // The clipboard and the kept offspring are shared with every other test.
        for (auto& p : Declaration_Module::COPY_PRG) p = TRZ_program();
        Declaration_Module::COPY_PROG_COUNT = 0;
        for (auto& p : Declaration_Module::TopKids) p = TRZ_program();
        Declaration_Module::TopKidsCount = 0;
        Declaration_Module::Win_GENE = 0;
        FilesTest::TearDown();
    }
    // A bank file of 99 program dumps whose records are seeds base..base+98.
    QString bankFile(const QString& name, int base) {
        QByteArray data;
        // Each dump carries bank byte 0 and program byte s, so message order matches slot order.
        for (int s = 0; s < 99; ++s) data += VirtualDA1::programDump(0, s, rec(base + s));
        return write(name, data);
    }
    // Shows bank 0 from a file and makes a change in slot 4.
    void changedBankOnShow() {
        PM::LogPhantomPath(bankFile("zero.syx", 0), 0);
        PM::LogPhantomPath(bankFile("one.syx", 1000), 1);
        // With -1, no bank is marked as shown, so the switch to bank 0 loads it from zero.syx
        // without asking anything.
        PM::mPhantomBank = -1;
        PM::ChangePhanBank(0);
        ASSERT_EQ(PM::PHANP[0][4].Data, rec(4));
        Declaration_Module::EVL_EDIT.SetData(rec(777, "Edited"));
        PM::PhantomProg = 4;
        // Stores the edit buffer into current slot 4, which flags bank 0 as changed.
        PM::AddCurrentProgram();
        ASSERT_TRUE(PM::PhantomBankChg[0]);
        // Cleared so each case sees only the prompts from the switch under test.
        messages.clear();
        questions.clear();
    }
};

}  // namespace

TEST_F(PhantomStore, SwitchingFromAChangedBankAsksCancelNoYes) {
    struct Case {
        int answer;
        int shownAfter;
        QStringList messages;
        bool fileHasChange;
    };
    // Answer 0 cancels and stays on bank 0. Answer 2 switches without saving. Answer 1 saves slot
    // 4 into zero.syx, says so, then switches.
    const Case cases[] = {
        {0, 0, {}, false},
        {2, 1, {}, false},
        {1, 1, {"Changes saved"}, true},
    };
    for (const Case& c : cases) {
        PM::Clear();
        changedBankOnShow();
        view.reselected.clear();
        answer = c.answer;
        PM::ChangePhanBank(1);
        // The bank is named by its file name padded to 16 characters, as PhantomFile holds it.
        EXPECT_EQ(questions, QStringList{"Save changes in the bank zero            "}) << c.answer;
        EXPECT_EQ(PM::PhantomBank, c.shownAfter) << c.answer;
        EXPECT_EQ(PM::mPhantomBank, c.shownAfter) << c.answer;
        EXPECT_EQ(messages, c.messages) << c.answer;
        const QByteArray file = read("zero.syx");
        ASSERT_EQ(SysexFile::Split(file).size(), 99);
        EXPECT_EQ(SysexFile::Record(SysexFile::Split(file)[4]) == rec(777, "Edited"), c.fileHasChange) << c.answer;
        if (c.answer == 0) {
            EXPECT_EQ(view.reselected, QList<int>{0}) << "the bank list goes back to the bank on show";
            EXPECT_TRUE(PM::PhantomBankChg[0]);
            EXPECT_EQ(PM::PHANP[0][4].Data, rec(777, "Edited"));
        } else {
            EXPECT_EQ(PM::PHANP[1][0].Data, rec(1000));
            // Switching back reads zero.syx again, so only the saved case still has the edit.
            PM::ChangePhanBank(0);  // the file is read again: unsaved changes are gone
            EXPECT_EQ(PM::PHANP[0][4].Data == rec(777, "Edited"), c.fileHasChange);
        }
    }
}

TEST_F(PhantomStore, YesWithoutAPathOrAProgramWritesNothing) {
    changedBankOnShow();
    // With no path on record, a yes cannot save, yet the switch still happens.
    PM::PhantomPath[0].clear();
    answer = 1;
    PM::ChangePhanBank(1);
    EXPECT_EQ(messages, QStringList{" Bad file path - changes NOT saved!"});
    EXPECT_EQ(PM::PhantomBank, 1);

    // A changed bank without one valid program: said once, nothing written, no
    // "Changes saved", and the switch goes on.
    PM::Clear();
    PM::LogPhantomPath(bankFile("two.syx", 2000), 2);
    const QByteArray before = read("two.syx");
    // Bank 2 is marked shown and changed, but all its slots are empty.
    PM::mPhantomBank = 2;
    PM::PhantomBank = 2;
    PM::PhantomBankChg[2] = true;
    messages.clear();
    PM::ChangePhanBank(3);
    EXPECT_EQ(messages, QStringList{"Nothing to save."});
    EXPECT_EQ(read("two.syx"), before);
    EXPECT_EQ(PM::PhantomBank, 3);
}

TEST_F(PhantomStore, ShowingABankFromItsFile) {
    // A missing file: said, the bank cleared and its row emptied.
    PM::LogPhantomPath(path("gone.syx"), 0);
    PM::mPhantomBank = -1;
    PM::ChangePhanBank(0);
    EXPECT_EQ(messages, QStringList{"Cannot locate file: " + Declarations::NL + path("gone.syx")});
    EXPECT_TRUE(PM::PhantomPath[0].isEmpty());
    EXPECT_TRUE(PM::PhantomFile[0].isEmpty());

    // 1178-byte dumps are taken, 1182-byte edit dumps skipped, by position.
    QByteArray data;
    for (int s = 0; s < 99; ++s) {
        QByteArray dump = VirtualDA1::programDump(0, s, rec(s));
        // Cutting 6 bytes after the first 4 turns the 1184-byte full dump into the 1178-byte form.
        if (s == 1) dump = dump.left(4) + dump.mid(10);  // the short form, 1178 bytes
        if (s == 2) dump = VirtualDA1::editDump(rec(s));
        data += dump;
    }
    ASSERT_EQ(VirtualDA1::editDump(rec(0)).size(), 1182);
    // Slot 2 is filled beforehand, so the test can tell the edit dump was skipped rather than
    // loaded.
    PM::PHANP[1][2].SetData(rec(5555));
    PM::LogPhantomPath(write("mixed.syx", data), 1);
    PM::ChangePhanBank(1);
    EXPECT_EQ(PM::PHANP[1][1].Data, rec(1));
    EXPECT_EQ(PM::PHANP[1][2].Data, rec(5555)) << "the edit dump leaves its slot";
    // The row name is the 20 record bytes starting at 107.
    EXPECT_EQ(PM::rowName(0), QString::fromLatin1(rec(0).mid(107, 20)));

    // A file of under 99 messages met while switching: the grid shows the selected
    // bank's own slots, not the previous bank's.
    PM::LogPhantomPath(write("short.syx", data.left(50 * 1184)), 2);
    view.rows.clear();
    PM::ChangePhanBank(2);
    EXPECT_EQ(PM::PhantomBank, 2);
    EXPECT_TRUE(PM::rowName(0).isEmpty());
    EXPECT_EQ(view.rows.size(), 99) << "every row shown anew";
}

TEST_F(PhantomStore, SavingFillsEmptySlotsWithTheInitProgram) {
    for (int s : {3, 40, 98}) PM::PHANP[6][size_t(s)].SetData(rec(s));
    const QByteArray file = PM::Save_Phantom_Bank(6);
    // 99 full dumps of 1184 bytes each.
    ASSERT_EQ(file.size(), 117216);
    const QList<QByteArray> dumps = SysexFile::Split(file);
    ASSERT_EQ(dumps.size(), 99);
    TRZ_program init;
    init.INITIALIZE();
    int initCount = 0;
    for (int s = 0; s < 99; ++s) {
        EXPECT_EQ(uchar(dumps[s][10]), 0) << "bank byte";
        EXPECT_EQ(uchar(dumps[s][11]), s) << "program byte";
        initCount += SysexFile::Record(dumps[s]) == init.Data;
    }
    // 96 = 99 slots minus the three filled ones.
    EXPECT_EQ(initCount, 96);
    EXPECT_EQ(SysexFile::Record(dumps[40]), rec(40));
    // A successful save clears the bank's change flag.
    EXPECT_FALSE(PM::PhantomBankChg[6]);
}

TEST_F(PhantomStore, ListFileKeepsPathsInOrderWithoutGaps) {
    PM::LogPhantomPath(path("a.syx"), 0);
    PM::LogPhantomPath(path("b.syx"), 1);
    PM::LogPhantomPath(path("c.syx"), 5);
    // Paths are written one per line in slot order, with gaps skipped, so slot 5 becomes the third
    // line and reads back into slot 2.
    ASSERT_TRUE(PM::ReadWritePHAN("W"));
    EXPECT_EQ(read("da1phan.ini"), (path("a.syx") + '\n' + path("b.syx") + '\n' + path("c.syx") + '\n').toUtf8());
    PM::Clear();
    ASSERT_TRUE(PM::ReadWritePHAN("R"));
    EXPECT_EQ(PM::PhantomPath[0], path("a.syx"));
    EXPECT_EQ(PM::PhantomPath[1], path("b.syx"));
    EXPECT_EQ(PM::PhantomPath[2], path("c.syx"));
    // The file name is the base name without extension, padded to 16 characters.
    EXPECT_EQ(PM::PhantomFile[2], "c               ");
    EXPECT_TRUE(PM::PhantomPath[5].isEmpty());

    // Carriage returns dropped, an empty line keeps its row, lines past the 99th ignored.
    QByteArray text = "x.syx\r\n\r\ny.syx";
    for (int i = 0; i < 120; ++i) text += "\nmore" + QByteArray::number(i);
    write("da1phan.ini", text);
    PM::Clear();
    PM::ReadWritePHAN("R");
    EXPECT_EQ(PM::PhantomPath[0], "x.syx");
    EXPECT_TRUE(PM::PhantomPath[1].isEmpty());
    EXPECT_EQ(PM::PhantomPath[2], "y.syx");
    EXPECT_EQ(PM::PhantomPath[98], "more95");
    PM::Clear();
    ASSERT_TRUE(PM::ReadWritePHAN("W"));
    EXPECT_EQ(read("da1phan.ini"), QByteArray()) << "all rows empty: an empty file";
}

TEST_F(PhantomStore, DumpChecksEverySlotBeforeTouchingTheQueues) {
    for (int s = 0; s < 99; ++s) PM::PHANP[3][size_t(s)].SetData(rec(s));
    PM::PHANP[3][50] = TRZ_program();
    VEZ_Format::Q_BANK_SYX << "earlier";
    // Slot 50 is empty, so the dump refuses before queueing anything. The earlier queue entry,
    // backup bank 5, Receive_TYPE and the transmit window all stay as they were.
    EXPECT_FALSE(PM::DumpPhantomBank(5, 3));
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX, QList<QByteArray>{"earlier"});
    EXPECT_FALSE(Declaration_Module::BCK_PROG[5][0].OK());
    EXPECT_EQ(MIDI_Module::Receive_TYPE, -1);
    EXPECT_FALSE(BankTransmit::instance().isShown());

    PM::PHANP[3][50].SetData(rec(50));
    // With every slot filled, 99 dumps are queued re-addressed to bank 5, the programs are copied
    // into BCK_PROG[5], and the transmit window opens.
    ASSERT_TRUE(PM::DumpPhantomBank(5, 3));
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 99);
    EXPECT_EQ(uchar(VEZ_Format::Q_BANK_SYX[7][10]), 5) << "F1: bank byte 05";
    EXPECT_EQ(uchar(VEZ_Format::Q_BANK_SYX[7][11]), 7);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 6);
    EXPECT_EQ(Declaration_Module::BCK_PROG[5][98].Data, rec(98));
    EXPECT_TRUE(BankTransmit::instance().isShown());
}

TEST_F(PhantomStore, EditsOfTheSelectedBank) {
    PM::PhantomBank = 0;
    // Paste of five at slot 96 fills 96..98; an entry without a program empties nothing.
    for (int i = 0; i < 5; ++i) Declaration_Module::COPY_PRG[size_t(i)].SetData(rec(300 + i));
    Declaration_Module::COPY_PRG[1] = TRZ_program();
    Declaration_Module::COPY_PROG_COUNT = 5;
    PM::PHANP[0][97].SetData(rec(97));
    PM::PhantomProg = 96;
    // Clipboard entries go to slots in order from 96 and are cut off after 98. Entry 1 is empty,
    // so slot 97 keeps rec(97), and 98 gets entry 2.
    EXPECT_TRUE(PM::PasteSlots());
    EXPECT_EQ(PM::PHANP[0][96].Data, rec(300));
    EXPECT_EQ(PM::PHANP[0][97].Data, rec(97));
    EXPECT_EQ(PM::PHANP[0][98].Data, rec(302));
    EXPECT_TRUE(PM::PhantomBankChg[0]);

    // Copy takes only the valid selected rows, and only from a valid current slot.
    PM::PhantomBankChg[0] = false;
    Declaration_Module::COPY_PROG_COUNT = 0;
    PM::PhantomProg = 10;
    // Current slot 10 is empty, so nothing is copied at all.
    EXPECT_FALSE(PM::CopySlots({96, 97}));
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 0);
    PM::PHANP[0][10].SetData(rec(10));
    // Slot 11 is empty, so only 10 and 96 are taken, in that order.
    EXPECT_TRUE(PM::CopySlots({10, 11, 96}));
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 2);
    EXPECT_EQ(Declaration_Module::COPY_PRG[1].Data, rec(300));

    // A drop moves on only into an empty slot, and marks the bank changed.
    PM::PhantomProg = 10;
    PM::PHANP[0][11].SetData(rec(11));
    EXPECT_TRUE(PM::DropProgram(Declaration_Module::EVL_PROG[0][0]));
    // The next slot, 11, is filled, so the current slot stays at 10.
    EXPECT_EQ(PM::PhantomProg, 10);
    EXPECT_TRUE(PM::PhantomBankChg[0]);
    EXPECT_FALSE(PM::DropProgram(TRZ_program())) << "no program: nothing changes";
    EXPECT_EQ(PM::PHANP[0][10].Data, QByteArray(1024, '\0'));
    PM::PhantomProg = 20;
    for (int i = 0; i < 3; ++i) PM::DropProgram(Declaration_Module::EVL_PROG[0][0]);
    // Slots 21..23 are empty, so each drop moves the current slot on by one.
    EXPECT_EQ(PM::PhantomProg, 23);
    PM::PhantomProg = 98;
    PM::DropProgram(Declaration_Module::EVL_PROG[0][0]);
    // Slot 98 is the last, so the current slot does not move on.
    EXPECT_EQ(PM::PhantomProg, 98);

    // An in-place rename keeps what was typed and marks the bank changed.
    PM::PhantomBankChg[0] = false;
    PM::RenameInPlace(10, "Sixteen Letters!");
    // The typed name is padded to 20 characters.
    EXPECT_EQ(PM::PHANP[0][10].Name(), "Sixteen Letters!    ");
    EXPECT_TRUE(PM::PhantomBankChg[0]);
    // An empty slot is not renamed into a program.
    PM::RenameInPlace(50, "Nothing there");
    EXPECT_FALSE(PM::PHANP[0][50].OK());

    // Category and init.
    EXPECT_TRUE(PM::SetSlotCategory(10, 24));
    EXPECT_EQ(PM::rowCategory(10), "Pads");
    // Setting a category fails on an empty slot.
    EXPECT_FALSE(PM::SetSlotCategory(50, 3));
    PM::PhantomProg = 50;
    PM::InitSlot();
    EXPECT_TRUE(PM::PHANP[0][50].OK());
}

TEST_F(PhantomStore, TopOffspringFromTheCurrentSlot) {
    Declaration_Module::Win_GENE = 0;
    // With Win_GENE 0 there are no offspring, so nothing is loaded.
    EXPECT_FALSE(PM::LoadTopOffspring());
    EXPECT_EQ(messages, QStringList{"Nothing to paste!"});
    Declaration_Module::Win_GENE = 1;
    for (int i = 0; i < 10; ++i) Declaration_Module::TopKids[size_t(i)].SetData(rec(600 + i));
    Declaration_Module::TopKidsCount = 10;
    PM::PhantomProg = 95;
    EXPECT_TRUE(PM::LoadTopOffspring());
    // Ten offspring from slot 95 fill only slots 95..98. The rest do not fit, and the current slot
    // stays put.
    EXPECT_EQ(PM::PHANP[0][95].Data, rec(600));
    EXPECT_EQ(PM::PHANP[0][98].Data, rec(603));
    EXPECT_EQ(PM::PhantomProg, 95);
    EXPECT_TRUE(PM::PhantomBankChg[0]) << "kept offspring are a change to ask about";
    Declaration_Module::TopKidsCount = 0;
    Declaration_Module::Win_GENE = 0;
}

TEST_F(PhantomStore, LoadFromABankIsSavedOrCleared) {
    for (int s = 0; s < 99; ++s) Declaration_Module::EVL_PROG[1][size_t(s)].SetData(rec(100 + s));
    PM::PhantomBank = 3;
    // No answer is queued, so the dialog returns nothing, and the bank and its path stay empty.
    File_Manager::LoadFromBankToPhantom(1, 3);  // the dialog is cancelled
    EXPECT_FALSE(PM::PHANP[3][0].OK());
    EXPECT_TRUE(PM::PhantomPath[3].isEmpty());
    answers << path("u2.syx");
    File_Manager::LoadFromBankToPhantom(1, 3);
    // The 99 programs are saved as a full 117216-byte bank file, logged as bank 3's path and
    // loaded, so the bank counts as unchanged.
    EXPECT_EQ(read("u2.syx").size(), 117216);
    EXPECT_EQ(PM::PhantomPath[3], path("u2.syx"));
    EXPECT_EQ(PM::PHANP[3][98].Data, rec(198));
    EXPECT_FALSE(PM::PhantomBankChg[3]);
}
