/*
 * Checks the file entry points end to end through the test fixture. F_SAVE and F_LOAD pick a
 * dialog and a reader or writer by numeric code, and Drop_File routes a dropped path by the name
 * of the target view; the single readers are also fed cut, garbled and unreadable files. Each test
 * queues chosen paths in answers and sets answer for question boxes. It then inspects the dialogs,
 * messages, questions and redrawn logs the fixture records, alongside the program stores. Some
 * tests swap BankLoader::openWindow for a counter, so this fixture resets it in TearDown.
 */
#include "FilesFixture.h"
#include "files/BankLoader.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "support/OpenWatch.h"

#include <sys/stat.h>

using namespace VEZ_FileL_Module;
using da1test::VirtualDA1;

class FileDispatch : public FilesTest {
protected:
    // The counters installed in openWindow capture locals of a finished test by reference, so the
    // hook is reset before the base teardown and no later test can call a dangling lambda.
    void TearDown() override {
        BankLoader::openWindow.reset();
        FilesTest::TearDown();
    }
};

// Each case queues one path, saves through its code, and expects that code's dialog title,
// FILEMANFileName and written file. Code 6 appends its default extension even to a name already
// ending in .syx, so all.syx is written as all.syx.vorn_synth, while codes 15 and 16 keep the
// chosen name.
TEST_F(FileDispatch, SavesAddTheDefaultExtensionAndSayWhenAWriteFails) {
    struct Case {
        int code;
        QString chosen, written, title;
    } cases[] = {
        {6, "all", "all.vorn_synth", "Save Vavede AS  All Banks Data As"},
        {6, "all.syx", "all.syx.vorn_synth", "Save Vavede AS  All Banks Data As"},
        {15, "dump.syx", "dump.syx", "Save Raw SysEx Data As"},
        {16, "arp.vorn_seq", "arp.vorn_seq", "Save Vavede AS  Arp Templates As"},
    };
    // One record is added so the code 16 save has data to write; codes 12 and 17 below stay empty
    // and must return false without any dialog.
    Seq_Module::ArpTemp_Add(rec(1));
    for (const Case& c : cases) {
        answers << path(c.chosen);
        EXPECT_TRUE(Files_Module::F_SAVE(c.code, QString())) << qPrintable(c.chosen);
        EXPECT_EQ(dialogs.last().title, c.title);
        EXPECT_EQ(FILEMANFileName, path(c.written));
        EXPECT_TRUE(QFile::exists(path(c.written))) << qPrintable(c.written);
    }
    // Both all-bank files must equal what the direct writers produce for the same stores, so the
    // dispatch adds no framing of its own.
    EXPECT_EQ(read("all.vorn_synth"), Save_Synth_All_Banks());
    EXPECT_EQ(read("dump.syx"), SaveAllBanksasSysexFile());
    EXPECT_EQ(dialogs[0].types, "Vavede AS  All Banks Data (*.vorn_synth)");
    // The dialog is told the extension, so the name it asks about is the one written.
    EXPECT_EQ(dialogs[0].extension, ".vorn_synth");
    // dialogs[2] belongs to the third case, code 15, whose default extension is .syx although its
    // file kept the chosen name.
    EXPECT_EQ(dialogs[2].extension, ".syx");

    // Empty template lists offer no dialog.
    const int before = dialogs.size();
    EXPECT_FALSE(Files_Module::F_SAVE(12, QString()));
    EXPECT_FALSE(Files_Module::F_SAVE(17, QString()));
    EXPECT_EQ(dialogs.size(), before);

    // A file that cannot be written is said so.
    answers << path("nofolder/x.vorn_synth");
    // The folder nofolder is never created in the test directory, so the write fails, and the
    // message names only the file part of the path.
    EXPECT_FALSE(Files_Module::F_SAVE(6, QString()));
    EXPECT_EQ(messages, QStringList{"Could not write x.vorn_synth."});
    // No queued answer is left at this point, which the fixture's dialog treats as a cancel.
    EXPECT_FALSE(Files_Module::F_SAVE(6, QString()));  // cancelled: nothing said
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(FileDispatch, LoadsHandTheFileToItsReader) {
    // Code 15 with a target other than 98 only reads the file for the caller.
    answers << write("os.syx", "F0 update bytes F7");
    Files_Module::F_LOAD(15, QString(), 0);
    EXPECT_EQ(dialogs[0].title, "Load Raw SysEx Data");
    EXPECT_EQ(dialogs[0].kind, FileChooser::Kind::Open);
    EXPECT_EQ(dialogs[0].extension, "");
    EXPECT_EQ(Files_Module::FILEMANData, "F0 update bytes F7");
    EXPECT_TRUE(messages.isEmpty());
    Files_Module::F_LOAD(15, QString(), 0);  // cancelled: no stale bytes
    EXPECT_TRUE(Files_Module::FILEMANData.isEmpty());

    // Fewer than 10 bytes reach no reader.
    answers << write("nine.vorn_seq", tagged("Zud2SeqTempl>", {}, "<Zud2SeqTempl").left(9));
    // The file just written is the first nine bytes of a tagged template file, one byte under the
    // minimum, so the template count stays 0.
    Files_Module::F_LOAD(12, QString(), 0);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);

    answers << write("seq.vorn_seq", tagged("Zud2SeqTempl>", records(2), "<Zud2SeqTempl"));
    Files_Module::F_LOAD(12, QString(), 0);
    // Two records between the tags yield a count of exactly 2.
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 2);

    QList<QByteArray> banks;
    // 495 records fill the five banks of 99 in order, so bank 3 slot 3 gets record 3*99+3 = 300;
    // answer is set to 2 for the question this load asks.
    for (int k = 0; k < 495; ++k) banks << rec(k);
    answers << write("all.vorn_synth", tagged(kBankStartTag, banks, kBankEndTag));
    answer = 2;
    Files_Module::F_LOAD(6, QString(), 0);
    EXPECT_EQ(Declaration_Module::EVL_PROG[3][3].Data, rec(300));

    // The bank loader: only a file with program dumps opens it.
    int opened = 0;
    // The counter captures opened by reference; TearDown clears the hook before that local goes
    // out of scope.
    BankLoader::openWindow = [&] { ++opened; };
    // A short message plus 20 filler bytes holds no program dump, so target 98 reports that and
    // never opens the loader.
    answers << write("none.syx", QByteArray::fromHex("F000400500000108100FF7") + QByteArray(20, 'x'));
    Files_Module::F_LOAD(15, QString(), 98);
    EXPECT_EQ(messages, QStringList{"No Vavede DA-1 Programs Data found in this file!"});
    EXPECT_EQ(opened, 0);
    // A single program dump is enough for target 98 to open the loader once.
    answers << write("one.syx", VirtualDA1::programDump(0, 0, rec(1)));
    Files_Module::F_LOAD(15, QString(), 98);
    EXPECT_EQ(opened, 1);
}

TEST_F(FileDispatch, DroppedFiles) {
    // A valid edit-buffer dump dropped on ProgEdit goes into EVL_EDIT and, byte for byte, into
    // MIDIOutXBuffer.
    const QString single = write("p.vorn_prg", VirtualDA1::editDump(rec(8)));
    File_Manager::Drop_File(single, 0, "ProgEdit", 0);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec(8));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, VirtualDA1::editDump(rec(8)));
    // A 1000-byte and a 9-byte file are not single-program sizes, so EVL_EDIT keeps record 8 after
    // each drop.
    for (const QByteArray& ignored : {QByteArray(1000, 'x'), QByteArray(9, 'x')}) {
        File_Manager::Drop_File(write("x.vorn_prg", ignored), 0, "ProgEdit", 0);
        EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec(8));
    }
    // An empty path and a missing file must return without effect or crash; nothing is asserted
    // after them.
    File_Manager::Drop_File(QString(), 0, "ProgEdit", 0);
    File_Manager::Drop_File(path("missing.vorn_prg"), 0, "ProgEdit", 0);

    // A bank file onto a factory bank of the librarian: editor only, by position.
    QByteArray bank;
    // 99 messages with an edit dump at position 9. Loading by position puts record 509 in slot 9
    // and record 598 in slot 98.
    for (int p = 0; p < 99; ++p)
        bank += p == 9 ? VirtualDA1::editDump(rec(500 + p)) : VirtualDA1::programDump(0, p, rec(500 + p));
    File_Manager::Drop_File(write("b.vorn_bank", bank), 0, "BankData", 7);
    EXPECT_EQ(Declaration_Module::EVL_PROG[7][9].Data, rec(509));
    EXPECT_EQ(Declaration_Module::EVL_PROG[7][98].Data, rec(598));
    EXPECT_EQ(redrawn, QList<int>{7});
    // MIDIOutXBuffer still holds the edit dump from the first drop, which shows the bank drop
    // wrote nothing there.
    EXPECT_TRUE(Declaration_Module::MIDIOutXBuffer == VirtualDA1::editDump(rec(8)));  // nothing sent
    // 98*1184 bytes are the first 98 dumps, one short of a bank, so bank 6 slot 0 is expected to
    // stay 1024 zero bytes.
    File_Manager::Drop_File(write("b98.vorn_bank", bank.left(98 * 1184)), 0, "BankData", 6);
    EXPECT_EQ(Declaration_Module::EVL_PROG[6][0].Data, QByteArray(1024, '\0'));

    // A message that is not a program dump, dropped on the library, still asks the sorting
    // question and adds nothing to category 0.
    File_Manager::Drop_File(write("s.syx", QByteArray::fromHex("F00102030405060708090A0B0C0D0E0F1011F7")), 0,
                            "Library", 0);
    EXPECT_EQ(questions, QStringList{"Sort bank programs into corresponding library categories?"});
    EXPECT_EQ(PROG_Lib_Module::LIB_SIZE[0], 0);
}

// Files cut short or garbled on the way: every reader leaves what it held whole, and
// says so where the user waits for an answer.
TEST_F(FileDispatch, CutOrGarbledFilesLeaveEveryStoreWhole) {
    // Every user slot gets a distinct record b*99+p, so any partial overwrite shows in the final
    // slot-by-slot check.
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p].SetData(rec(b * 99 + p));
    const QByteArray banks = Save_Synth_All_Banks();
    const QByteArray syx = SaveAllBanksasSysexFile();
    // The first 99 dumps of the export form one whole bank file.
    const QByteArray bank = syx.left(99 * 1184);
    const QByteArray lib = tagged(kLibStartTag, records(3), kLibEndTag);
    const QByteArray seq = tagged("Zud2SeqTempl>", records(2), "<Zud2SeqTempl");
    const QByteArray single = VirtualDA1::editDump(rec(77));
    QByteArray garbled = bank;
    // An F7 every 977 bytes from offset 5000 ends messages early, so some dumps are shorter than
    // whole ones.
    for (qsizetype i = 5000; i < garbled.size(); i += 977) garbled[i] = char(0xF7);  // ends messages early

    // The damaged all-banks files are one byte short, cut at 300000, and missing their first byte.
    // Each goes through FILEMANData, the direct reader and a drop.
    for (const QByteArray& cut : {banks.left(banks.size() - 1), banks.left(300000), banks.mid(1)}) {
        Files_Module::FILEMANData = cut;
        Load_Synth_All(cut);
        File_Manager::Drop_File(write("cut.vorn_synth", cut), 0, "AllData", 0);
    }
    // Each damaged bank file goes through the dialog loader, which must return false, and then
    // through a drop onto bank 1.
    for (const QByteArray& cut : {bank.left(bank.size() - 1), bank.left(50000), garbled}) {
        answers << write("cut.syx", cut);
        EXPECT_FALSE(File_Manager::Load_Single_Bank_As(0, QString()));
        File_Manager::Drop_File(path("cut.syx"), 0, "BankData", 1);
    }
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) ASSERT_EQ(Declaration_Module::EVL_PROG[b][p].Data, rec(b * 99 + p));
    EXPECT_TRUE(questions.isEmpty());

    // A library file missing its last five bytes and a template file cut at 1500 bytes must add
    // nothing.
    Load_Library_File(lib.left(lib.size() - 5));
    Load_Sequencer_Templates(seq.left(1500));
    EXPECT_EQ(PROG_Lib_Module::LIB_SIZE[0] + PROG_Lib_Module::LIB_SIZE[1] + PROG_Lib_Module::LIB_SIZE[2], 0);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);

    const QByteArray edit = Declaration_Module::EVL_EDIT.Data;
    // 1181 is one byte short of an edit dump and 600 about half of one. mid(1)+"x" keeps the
    // 1182-byte size but shifts every byte by one.
    for (const QByteArray& cut : {single.left(1181), single.left(600), single.mid(1) + "x"}) {
        answers << write("cut.vorn_prg", cut);
        File_Manager::Load_RAM_Program_As(QString(), 0, 0);
        File_Manager::Drop_File(path("cut.vorn_prg"), 0, "ProgEdit", 0);
    }
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, edit);

    // The bank loader says there is nothing when no whole dump is left.
    BankLoader::openWindow = [] {};
    // 1100 bytes of an edit dump, followed by 700 bytes from the start of the export's sixth dump,
    // so no whole dump remains.
    answers << write("cut.syx", single.left(1100) + syx.mid(1184 * 5, 700));
    Files_Module::FileLoadSysexFile();
    EXPECT_EQ(messages, QStringList{"No Vavede DA-1 Programs Data found in this file!"});
}

// A file the user chose or dropped that cannot be read (a folder, a FIFO that would
// block a read) or is larger than any file of its kind (never read) is named in
// "Could not read <name>." and changes nothing.
TEST_F(FileDispatch, ChosenOrDroppedFilesThatCannotBeReadSaySoAndChangeNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.syx"));
    // A FIFO with no writer would block a reader, so the operations must refuse it without
    // reading.
    ASSERT_EQ(mkfifo(path("pipe.syx").toLocal8Bit().constData(), 0600), 0);
    {
        QFile huge(path("huge.syx"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // A sparse file of this size takes little disk space and lies above any accepted size.
        ASSERT_TRUE(huge.resize(qint64(1) << 30));  // 1 GB, sparse
    }
    int loaderOpened = 0;
    BankLoader::openWindow = [&] { ++loaderOpened; };
    // Concatenates every store any operation could touch, so one byte comparison detects a change
    // anywhere.
    auto stores = [] {
        QByteArray all = Declaration_Module::EVL_EDIT.Data;
        for (const auto& bank : Declaration_Module::EVL_PROG)
            for (const auto& p : bank) all += p.Data;
        for (int c = 0; c < 26; ++c) all += QByteArray::number(PROG_Lib_Module::LIB_SIZE[size_t(c)]) + ',';
        all += QByteArray::number(Seq_Module::SEQ_COL_count + Seq_Module::ARP_COL_count + Seq_Module::FLT_COL_count);
        all += QByteArray::number(QSnapShots::SnapPrgCount) + Phantom_Module::PHANP[0][0].Data;
        return all + Phantom_Module::PhantomPath[0].toUtf8();
    };
    const QByteArray before = stores();
    struct Operation {
        const char* what;
        std::function<void(const QString&)> run;  // given the chosen or dropped path
    };
    const QList<Operation> operations = {
        {"Load Program Bank To", [](const QString&) { Files_Module::LoadProgramBank(0); }},
        {"Load SysEx File", [](const QString&) { Files_Module::FileLoadSysexFile(); }},
        {"Load Single Program", [](const QString&) { Files_Module::LoadSingleProgram(); }},
        {"Load All Data", [](const QString&) { Files_Module::FileLoadAllData(); }},
        {"Load Sequencer Templates", [](const QString&) { Files_Module::F_LOAD(12, QString(), 0); }},
        {"library import", [](const QString&) { File_Manager::Load_Library_Import_As(QString()); }},
        {"snapshots", [](const QString&) { File_Manager::Load_Snap_Shots(QString()); }},
        {"phantom bank", [](const QString&) { File_Manager::Load_Bank_Phantom_As(0, QString()); }},
        {"dropped on the edit page", [](const QString& p) { File_Manager::Drop_File(p, 0, "ProgEdit", 0); }},
        {"dropped on the bank list", [](const QString& p) { File_Manager::Drop_File(p, 0, "BankData", 2); }},
        {"dropped on the bank page", [](const QString& p) { File_Manager::Drop_File(p, 0, "AllData", 0); }},
        {"dropped on the library", [](const QString& p) { File_Manager::Drop_File(p, 0, "Library", 0); }},
    };
    // The watch must be active before the loop relies on it to report which files were opened.
    da1test::OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.watching());
    for (const char* name : {"folder.syx", "pipe.syx", "huge.syx"}) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.what) + " " + name);
            messages.clear();
            // Every dialog answers with the same path, for the operations that ask for a file.
            answers = {path(name)};
            // Calling opened() before each run, and dropping its result, leaves the check below
            // with only that run's opens.
            watch.opened();
            op.run(path(name));
            // Each of the 36 runs (3 files by 12 operations) expects exactly one message naming
            // the file.
            EXPECT_EQ(messages, QStringList{QStringLiteral("Could not read %1.").arg(name)});
            EXPECT_FALSE(watch.opened().contains(QString::fromLatin1(name)));
            EXPECT_TRUE(questions.isEmpty());
            EXPECT_EQ(stores(), before);
        }
    }
    // Not one of the runs may open the bank loader window.
    EXPECT_EQ(loaderOpened, 0);
}
