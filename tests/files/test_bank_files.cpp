/*
 * Tests the bank data files: how program records fill the 99-slot banks, and how the user and
 * factory files, five banks each, are written and read at start-up. They also cover what happens
 * to a file that cannot be read and how banks reach the device queue and the librarian. A bank
 * file is a 13-byte start tag, 495 records of 1024 bytes and the end tag. The fixture-based tests
 * run against the temporary folder and the kept-aside list, which set-up and tear-down both clear.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/InitProgram.h"
#include "platform/FileIO.h"
#include "files/VEZ_FileL_Module.h"
#include "FilesFixture.h"
#include "platform/KeepAside.h"
#include "protocol/Program_Module.h"
#include "support/HelpersOpen.h"

using namespace VEZ_FileL_Module;

namespace {
// Byte i of the record is (i + seed) mod 256, so records with different seeds differ at every
// byte.
QByteArray record(int seed) {
    QByteArray r(1024, '\0');
    for (int i = 0; i < 1024; ++i) r[i] = static_cast<char>((i + seed) % 256);
    return r;
}
// 495 records make five banks of 99. The k-th record lands in bank k / 99 of those five, at slot k
// mod 99, so record 494 ends up in slot 98 of the last bank.
QByteArray bankFile(int seedBase) {
    QByteArray payload;
    for (int k = 0; k < 495; ++k) payload += record(seedBase + k);
    return kBankStartTag + payload + kBankEndTag;
}
}  // namespace

// Data shorter than one record leaves the bank untouched. Otherwise the data is read as a stream,
// repeated until all 99 slots are full. One record fills every slot, and five records put record 0
// again in slot 5. With 1500 bytes (a record, then 476 z's), slot 1 takes bytes 1024–1499, the
// z's, then wraps to the record's first 548 bytes.
TEST(BankFiles, LoadBankDataRepeatsOrIgnoresShortData) {
    auto& store = Declaration_Module::BCK_PROG;
    store[3][0] = TRZ_program();
    Load_Synth_Bank_Data(store, 3, QByteArray(1023, 'x'));
    EXPECT_TRUE(store[3][0].Data.isNull());
    Load_Synth_Bank_Data(store, 3, record(7));
    EXPECT_EQ(store[3][98].Data, record(7));
    QByteArray five;
    for (int k = 0; k < 5; ++k) five += record(k);
    Load_Synth_Bank_Data(store, 3, five);
    EXPECT_EQ(store[3][4].Data, record(4));
    EXPECT_EQ(store[3][5].Data, record(0));
    const QByteArray odd = record(9) + QByteArray(476, 'z');
    Load_Synth_Bank_Data(store, 3, odd);
    EXPECT_EQ(store[3][1].Data, QByteArray(476, 'z') + record(9).left(548));
}

// PreLoad_App fills user banks 0–4 and PreLoad_Factory fills banks from 5, both from the same file
// layout.
TEST(BankFiles, PreloadUsesTheFileOrFallsBack) {
    PreLoad_App(bankFile(0));
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, record(0));
    EXPECT_EQ(Declaration_Module::EVL_PROG[4][98].Data, record(494));
    // A user bank file loads into the factory banks unchanged.
    PreLoad_Factory(bankFile(0));
    EXPECT_EQ(Declaration_Module::EVL_PROG[5][0].Data, record(0));

    // 494 records, or nothing at all: every slot still holds a whole program.
    QByteArray shortFile = bankFile(0);
    // Removing the 1024 bytes after the 13-byte start tag leaves 494 records. That file and an
    // empty one must both be refused, with every slot refilled with a valid program rather than
    // the file's records.
    shortFile.remove(13, 1024);
    for (const QByteArray& bad : {shortFile, QByteArray()}) {
        PreLoad_App(bad);
        for (int b = 0; b < 5; ++b)
            for (int p = 0; p < 99; ++p) EXPECT_TRUE(Declaration_Module::EVL_PROG[b][p].OK());
        EXPECT_NE(Declaration_Module::EVL_PROG[0][0].Data, record(0));
    }
}

// PreSave_App and PreSave_Factory write vorn_user.dat and vorn_factory.dat under the application
// path, and each file must match the one that was loaded.
TEST(BankFiles, SaveWritesTaggedFileAndAFailedSaveKeepsTheOldOne) {
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path() + "/";
    PreLoad_App(bankFile(3));
    PreLoad_Factory(bankFile(5));
    ASSERT_TRUE(PreSave_App());
    ASSERT_TRUE(PreSave_Factory());
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/vorn_user.dat", kLargestBankFile), bankFile(3));
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/vorn_factory.dat", kLargestBankFile), bankFile(5));

    // A program without a record fails before the file is touched.
    Declaration_Module::EVL_PROG[2][2] = TRZ_program();
    EXPECT_THROW(PreSave_App(), std::invalid_argument);
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/vorn_user.dat", kLargestBankFile), bankFile(3));
    // Saving into a folder that does not exist reports failure, and opening a missing file gives
    // empty data.
    EXPECT_FALSE(ZZZZZ::Save_Settings(dir.path() + "/missing/x.dat", "x"));
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/nothing.dat", kLargestBankFile), QByteArray());
    Declarations::App_App_Path.clear();
}

class BankDataFiles : public FilesTest {
protected:
    // Built like bankFile, but from the fixture's test records.
    static QByteArray randomFile(int seedBase) {
        QList<QByteArray> recs;
        for (int k = 0; k < 495; ++k) recs << rec(seedBase + k);
        return tagged(kBankStartTag, recs, kBankEndTag);
    }
    // KeepAside lists the files moved aside during the run, so it is emptied before and after each
    // test.
    void SetUp() override {
        FilesTest::SetUp();
        KeepAside::clear();
    }
    void TearDown() override {
        KeepAside::clear();
        FilesTest::TearDown();
    }
};

TEST_F(BankDataFiles, RandomRecordsRoundTripByteForByte) {
    QByteArray file = randomFile(100);
    // Byte 13 + 7 × 1024 + 107 = 7288 lies inside record 7's name field, which starts at byte 107
    // of a record. The name spells the end tag, and the round trip must not stop the data there.
    file.replace(13 + 7 * 1024 + 107, 13, "<Rozav12 Data");  // a program named after the end tag
    PreLoad_App(file);
    PreLoad_Factory(randomFile(900));
    EXPECT_EQ(Save_Synth_All_Banks(), file);
    EXPECT_EQ(Save_Synth_Factory_Banks(), randomFile(900));
    ASSERT_TRUE(PreSave_App());
    EXPECT_EQ(read("vorn_user.dat"), file);
    // 13 + 495 × 1024 + 13 = 506906: both tags and all the records.
    EXPECT_EQ(read("vorn_user.dat").size(), 506906);
}

// At start-up the user file, which does not parse, is renamed with .bad and noted once in
// KeepAside, with both names in its message. The factory file loads where it is. A later save
// writes a full new user file and leaves the .bad copy as it was.
TEST_F(BankDataFiles, AnUnreadableBankFileIsKeptAsideBeforeTheSaveReplacesIt) {
    QByteArray garbage(506906, '\0');
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((uint(i) * 7919u) >> 3);
    write("vorn_user.dat", garbage);
    write("vorn_factory.dat", randomFile(5));
    LoadBankFilesAtStart();
    EXPECT_FALSE(QFile::exists(path("vorn_user.dat")));
    EXPECT_EQ(read("vorn_user.dat.bad"), garbage);
    EXPECT_EQ(Declaration_Module::EVL_PROG[5][0].Data, rec(5));  // the good file is used, not moved
    EXPECT_FALSE(QFile::exists(path("vorn_factory.dat.bad")));
    ASSERT_EQ(KeepAside::thisRun().size(), 1);
    EXPECT_TRUE(KeepAside::message().contains("vorn_user.dat"));
    EXPECT_TRUE(KeepAside::message().contains("vorn_user.dat.bad"));
    ASSERT_TRUE(PreSave_App());
    EXPECT_EQ(read("vorn_user.dat.bad"), garbage);
    EXPECT_EQ(read("vorn_user.dat").size(), 506906);

    // A missing file is not kept aside; the defaults fill its banks.
    KeepAside::clear();
    QFile::remove(path("vorn_user.dat"));
    LoadBankFilesAtStart();
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());
}

// A directory already sitting at the .bad name makes the rename fail. The entry is still recorded,
// with an empty keptAs. The factory save then refuses, so the unreadable file is not overwritten,
// while the user save still goes ahead.
TEST_F(BankDataFiles, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    write("vorn_factory.dat", "not a bank file");
    QDir(dir.path()).mkpath("vorn_factory.dat.bad/blocker");  // the rename has nowhere to go
    LoadBankFilesAtStart();
    ASSERT_EQ(KeepAside::thisRun().size(), 1);
    EXPECT_TRUE(KeepAside::thisRun()[0].keptAs.isEmpty());
    EXPECT_FALSE(PreSave_Factory());
    EXPECT_EQ(read("vorn_factory.dat"), "not a bank file");
    EXPECT_TRUE(PreSave_App());
}

// After DeferBankFilesAtStart both saves report success yet leave the files as they were. Once the
// files are loaded, a change to bank 0 slot 0 reaches the first record, bytes 13–1036.
TEST_F(BankDataFiles, AQuitBeforeTheBankFilesAreReadLeavesThemAlone) {
    write("vorn_user.dat", randomFile(10));
    write("vorn_factory.dat", randomFile(20));
    DeferBankFilesAtStart();
    EXPECT_TRUE(PreSave_App());
    EXPECT_TRUE(PreSave_Factory());
    EXPECT_EQ(read("vorn_user.dat"), randomFile(10));
    EXPECT_EQ(read("vorn_factory.dat"), randomFile(20));
    LoadBankFilesAtStart();
    Declaration_Module::EVL_PROG[0][0].SetData(rec(77));
    ASSERT_TRUE(PreSave_App());
    EXPECT_EQ(read("vorn_user.dat").mid(13, 1024), rec(77));
}

// At start-up a reader thread reads and unpacks both files; what the start-up then
// takes in is what a read here gives, the bad file kept aside only then. Until it is
// taken in, a quit writes neither file.
TEST_F(BankDataFiles, FilesReadAheadAreTakenInAsAReadHereTakesThem) {
    QByteArray garbage(506906, '\x5a');
    write("vorn_user.dat", garbage);
    write("vorn_factory.dat", randomFile(5));
    DeferBankFilesAtStart();
    da1test::HelperCount count;
    da1test::HelpersOpen helpers;
    // The read-ahead owns one helper thread. Until TakeBankFilesAtStart succeeds, saves succeed
    // without writing anything and nothing is kept aside.
    ReadBankFilesAhead();
    EXPECT_EQ(count.owned(), 1u);
    EXPECT_TRUE(PreSave_App());
    EXPECT_TRUE(PreSave_Factory());
    EXPECT_EQ(read("vorn_user.dat"), garbage);
    EXPECT_EQ(read("vorn_factory.dat"), randomFile(5));
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());
    // Polls until the reader's result has been taken in, failing the test after 30 s.
    QElapsedTimer waited;
    waited.start();
    while (!TakeBankFilesAtStart()) ASSERT_LT(waited.elapsed(), 30000) << "the reader never finished";
    EXPECT_FALSE(BankFilesPending());
    EXPECT_EQ(Declaration_Module::EVL_PROG[5][0].Data, rec(5));
    // The factory file fills banks 5–9, so its record 494 lands in bank 9, slot 98.
    EXPECT_EQ(Declaration_Module::EVL_PROG[9][98].Data, rec(5 + 494));
    EXPECT_EQ(read("vorn_user.dat.bad"), garbage);
    ASSERT_EQ(KeepAside::thisRun().size(), 1);
    // The formatted user and factory data taken in from the read-ahead, compared below with a load
    // done directly.
    const QByteArray user = FormatUser(), factory = FormatFactory();

    // The same files read here.
    KeepAside::clear();
    write("vorn_user.dat", garbage);
    LoadBankFilesAtStart();
    EXPECT_EQ(FormatUser(), user);
    EXPECT_EQ(FormatFactory(), factory);
    EXPECT_EQ(KeepAside::thisRun().size(), 1);
}

// A file with one record missing or one extra loads nothing and asks nothing. A whole file loads
// and redraws all five banks, then asks whether to send them, with buttons "011". Answer 2 queues
// nothing. Answer 1 queues one dump per program, 495 in all, starting at bank 0 slot 0, and sets
// the receive type to 11.
TEST_F(BankDataFiles, LoadingAllUserBanksAsksOnlyForWholeFiles) {
    QByteArray file = randomFile(40);
    QByteArray shorter = file, longer = file;
    shorter.remove(13, 1024);
    longer.insert(13, rec(1));
    for (const QByteArray& bad : {shorter, longer}) {
        Load_Synth_All(bad);
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, QByteArray(1024, '\0'));
    }
    answer = 2;  // NO: loaded, nothing queued
    Load_Synth_All(file);
    EXPECT_EQ(questions, QStringList{"Send User Program Banks to Vavede DA-1?"});
    EXPECT_EQ(buttons, QStringList{"011"});
    EXPECT_EQ(Declaration_Module::EVL_PROG[4][98].Data, rec(40 + 494));
    EXPECT_TRUE(VEZ_Format::Q_BANK_SYX.isEmpty());
    EXPECT_EQ(redrawn, (QList<int>{0, 1, 2, 3, 4}));

    answer = 1;  // OK: 495 dumps queued, bank 0 slot 0 first
    Load_Synth_All(file);
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 495);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 11);
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.first(), da1test::VirtualDA1::programDump(0, 0, rec(40)));
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.last(), da1test::VirtualDA1::programDump(4, 98, rec(40 + 494)));
}

// With Win_Lib at 1, a redraw of bank 2 sends its 99 rows to the librarian even though bank 3 is
// current. The rows are coded bank × 1000 + row, so the last is 2098. With Win_Lib at 0 nothing
// goes there, though the bank views hear both redraws. Cur_SBn is put back for later tests.
TEST_F(BankDataFiles, RedrawingABankReachesTheLibrarianWhileItExists) {
    // The librarian decides by the bank it lists, whatever bank the editor has current.
    QList<int> rows;
    librarian.onRow = [&](int bank, int row) { rows << bank * 1000 + row; };
    Declaration_Module::Win_Lib = 1;
    Program_Module::Cur_SBn = 3;
    UpdateBanks(2);
    ASSERT_EQ(rows.size(), 99);
    EXPECT_EQ(rows.last(), 2098);
    Declaration_Module::Win_Lib = 0;
    UpdateBanks(3);
    EXPECT_EQ(rows.size(), 99);
    EXPECT_EQ(redrawn, (QList<int>{2, 3}));
    Program_Module::Cur_SBn = 0;
}
