#include "FilesFixture.h"
#include "files/File_Manager.h"

using namespace VEZ_FileL_Module;
using da1test::VirtualDA1;

namespace {
// Counts what the librarian would be asked to show.
struct ViewLog : PROG_Lib_Module::LibraryView {
    int counts = 0, shown = 0, hidden = 0;
    void showCounts() override { ++counts; }
    void showCategory(int) override { ++shown; }
    void setListVisible(bool visible) override { hidden += visible ? 0 : 1; }
};
}  // namespace

class LibraryFiles : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        PROG_Lib_Module::libraryView = [this] { return &view; };
    }
    void TearDown() override {
        PROG_Lib_Module::libraryView.reset();
        FilesTest::TearDown();
    }
    static QByteArray libFile(const QList<QByteArray>& recs) { return tagged(kLibStartTag, recs, kLibEndTag); }
    int size(int category) const { return PROG_Lib_Module::LIB_SIZE[category]; }
    const QByteArray& at(int category, int position) const {
        return PROG_Lib_Module::LIB_PRG[category][position].Data;
    }
    ViewLog view;
};

TEST_F(LibraryFiles, RecordsGoToTheirOwnCategoriesAndRoundTrip) {
    const QList<QByteArray> recs = {withCategory(rec(1), 3), withCategory(rec(2), 3),
                                    withCategory(rec(3, "<Rozav12 Libr"), 25), withCategory(rec(4), 40)};
    ASSERT_TRUE(Load_Library_File(libFile(recs)));
    EXPECT_EQ(size(3), 2);
    EXPECT_EQ(size(25), 1);  // the program named after the end tag does not end the file
    ASSERT_EQ(size(0), 1);   // a category byte above 25 counts as category 0
    EXPECT_EQ(uchar(at(0, 0)[106]), 0);
    EXPECT_EQ(view.counts, 1);
    EXPECT_EQ(view.shown, 1);

    // Saved in category order, and read back the same.
    answers << path("lib.vorn_lib");
    ASSERT_TRUE(File_Manager::Save_Library_As(QString()));
    EXPECT_EQ(dialogs.last().title, "Save Vavede DA-1 Program Library");
    EXPECT_EQ(dialogs.last().types, "Vavede AS  Program Library (*.vorn_lib)");
    const QByteArray saved = read("lib.vorn_lib");
    EXPECT_EQ(saved, libFile({withCategory(rec(4), 0), recs[0], recs[1], recs[2]}));
    PROG_Lib_Module::Clear();
    ASSERT_TRUE(Load_Library_File(saved));
    EXPECT_EQ(Save_Library_Data(), saved);

    EXPECT_FALSE(Load_Library_File(libFile({})));  // tags alone: nothing
    EXPECT_EQ(view.counts, 2);
}

TEST_F(LibraryFiles, AFullCategoryTakesNoMoreAndTheRestGoesOn) {
    TRZ_program filler;
    filler.SetData(rec(9));
    for (int i = 0; i < PROG_Lib_Module::kCategoryCapacity; ++i) ASSERT_TRUE(PROG_Lib_Module::Append(filler, 3));
    ASSERT_TRUE(Load_Library_File(libFile({withCategory(rec(1), 3), withCategory(rec(2), 4)})));
    EXPECT_EQ(size(3), PROG_Lib_Module::kCategoryCapacity);
    EXPECT_EQ(size(4), 1);
    EXPECT_EQ(view.shown, 1);
    EXPECT_FALSE(Load_Library_File(libFile({withCategory(rec(1), 3)})));  // nothing added
    EXPECT_EQ(view.shown, 2);                                             // redrawn all the same
}

TEST_F(LibraryFiles, NothingToSave) {
    TRZ_program hidden;
    hidden.SetData(rec(1));
    PROG_Lib_Module::Append(hidden, 26);  // categories 26 to 31 are never written
    EXPECT_FALSE(File_Manager::Save_Library_As(QString()));
    EXPECT_FALSE(File_Manager::Save_Snap_Shots(QString()));
    EXPECT_EQ(messages, QStringList({"Nothing to save.", "Nothing to save."}));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(LibraryFiles, SysexImportAsksHowToSort) {
    const QByteArray file = VirtualDA1::programDump(0, 0, withCategory(rec(1), 3)) + "junk" +
                            VirtualDA1::editDump(withCategory(rec(2), 3)) +
                            VirtualDA1::programDump(0, 2, withCategory(rec(3), 40));
    answer = 1;  // OK: each into its own category
    EXPECT_TRUE(Load_LibrarySysex_File(file));
    EXPECT_EQ(questions, QStringList{"Sort bank programs into corresponding library categories?"});
    EXPECT_EQ(buttons, QStringList{"111"});
    EXPECT_EQ(size(3), 2);
    ASSERT_EQ(size(0), 1);
    EXPECT_EQ(uchar(at(0, 0)[106]), 0);
    EXPECT_EQ(view.hidden, 1);

    answer = 2;  // NO: all into the current category
    PROG_Lib_Module::Cur_Cat = 7;
    EXPECT_TRUE(Load_LibrarySysex_File(file));
    ASSERT_EQ(size(7), 3);
    EXPECT_EQ(uchar(at(7, 2)[106]), 7);

    answer = 0;  // Cancel: nothing
    EXPECT_FALSE(Load_LibrarySysex_File(file));
    EXPECT_EQ(size(7), 3);
    EXPECT_FALSE(Load_LibrarySysex_File(QByteArray::fromHex("F00102F7") + "x"));  // a question, no program
    EXPECT_EQ(questions.size(), 4);
    EXPECT_FALSE(Load_LibrarySysex_File("no sysex at all"));
    EXPECT_EQ(questions.size(), 4);
}

TEST_F(LibraryFiles, ImportTriesEachReaderAndCancelEndsIt) {
    // A single-program file: the SysEx reader's question decides.
    const QByteArray single = VirtualDA1::programDump(1, 1, withCategory(rec(5), 12));
    answers << write("one.vorn_prg", single);
    answer = 0;
    File_Manager::Load_Library_Import_As(QString());
    EXPECT_EQ(dialogs[0].title, "Load Vavede DA-1 Programs");
    EXPECT_EQ(dialogs[0].types,
              "Vavede AS  Program Library (*.vorn_lib);;Vavede AS  Program Bank (*.vorn_bank);;"
              "Vavede AS Program (*.vorn_prg);;Raw SysEx Data (*.syx)");
    EXPECT_EQ(size(12), 0);  // Cancel ends the import: the single-program reader is not tried
    answers << path("one.vorn_prg");
    answer = 1;
    File_Manager::Load_Library_Import_As(QString());
    EXPECT_EQ(size(12), 1);

    // A library file needs no question; under 200 bytes nothing happens.
    answers << write("lib.vorn_lib", tagged(kLibStartTag, {withCategory(rec(6), 2)}, kLibEndTag));
    File_Manager::Load_Library_Import_As(QString());
    EXPECT_EQ(size(2), 1);
    EXPECT_EQ(questions.size(), 2);
    answers << write("tiny.vorn_lib", QByteArray(150, 'x'));
    EXPECT_TRUE(File_Manager::Load_Library_Import_As(QString()));

    // Dropped on the library list: the same readers, without the 200-byte minimum.
    File_Manager::Drop_File(path("lib.vorn_lib"), 0, "Library", 0);
    EXPECT_EQ(size(2), 2);
}

TEST_F(LibraryFiles, SnapshotsSaveAndLoadAsLibraryFiles) {
    for (int k = 0; k < 3; ++k) {
        TRZ_program p;
        p.SetData(withCategory(rec(k), 5));
        QSnapShots::AddSnapShot(p);
    }
    answers << path("snaps.vorn_lib");
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(QString()));
    const QByteArray file = read("snaps.vorn_lib");
    EXPECT_EQ(file, libFile({withCategory(rec(0), 5), withCategory(rec(1), 5), withCategory(rec(2), 5)}));
    answers << path("snaps.vorn_lib");
    ASSERT_TRUE(File_Manager::Load_Snap_Shots(QString()));
    ASSERT_EQ(QSnapShots::SnapPrgCount, 6);
    EXPECT_EQ(QSnapShots::SnapPrg[5].Data, withCategory(rec(2), 5));
    // A snapshot file is a library file: each program goes to its own category.
    ASSERT_TRUE(Load_Library_File(file));
    EXPECT_EQ(size(5), 3);
    answers << write("tiny.vorn_lib", QByteArray(150, 'x'));
    EXPECT_FALSE(File_Manager::Load_Snap_Shots(QString()));
}

class PhantomFiles : public FilesTest {};

TEST_F(PhantomFiles, SaveFillsEmptySlotsAndRecordsThePathOnlyWhenWritten) {
    Phantom_Module::PhantomBank = 4;
    EXPECT_FALSE(File_Manager::Save_Phantom_Bank_As(4, QString()));
    EXPECT_EQ(messages, QStringList{"Nothing to save."});
    EXPECT_TRUE(dialogs.isEmpty());

    Phantom_Module::PHANP[4][5].SetData(rec(55));
    // Cancelled: slots filled, bank changed, no path.
    EXPECT_FALSE(File_Manager::Save_Phantom_Bank_As(4, QString()));
    EXPECT_TRUE(Phantom_Module::PhantomBankChg[4]);
    EXPECT_TRUE(Phantom_Module::PhantomPath[4].isEmpty());
    EXPECT_TRUE(Phantom_Module::PHANP[4][0].OK());
    // A file that cannot be written: said, and no path kept for the bank.
    answers << path("missing/ph.syx");
    EXPECT_FALSE(File_Manager::Save_Phantom_Bank_As(4, QString()));
    EXPECT_EQ(messages.last(), "Could not write ph.syx.");
    EXPECT_TRUE(Phantom_Module::PhantomPath[4].isEmpty());
    // Written: 99 program dumps, bank byte 0, the program in message 6.
    answers << path("ph.syx");
    ASSERT_TRUE(File_Manager::Save_Phantom_Bank_As(4, QString()));
    EXPECT_FALSE(Phantom_Module::PhantomBankChg[4]);
    EXPECT_EQ(Phantom_Module::PhantomPath[4], path("ph.syx"));
    const QByteArray file = read("ph.syx");
    ASSERT_EQ(file.size(), 117216);
    ASSERT_EQ(SortSysexFile(file), 99);
    EXPECT_EQ(SysexCol[5], VirtualDA1::programDump(0, 5, rec(55)));
    EXPECT_EQ(SysexCol[6], VirtualDA1::programDump(0, 6, Phantom_Module::PHANP[4][0].Data));

    // Loaded into another phantom bank, byte for byte.
    answers << path("ph.syx");
    ASSERT_TRUE(File_Manager::Load_Bank_Phantom_As(9, QString()));
    for (int s = 0; s < 99; ++s) ASSERT_EQ(Phantom_Module::PHANP[9][s].Data, Phantom_Module::PHANP[4][s].Data);
    EXPECT_EQ(Phantom_Module::PhantomPath[9], path("ph.syx"));
    // Fewer than 99 programs: taken by the dialog, left alone by the loader.
    answers << write("half.syx", file.left(50 * 1184));
    Phantom_Module::ClearPhantomBank(9);
    EXPECT_TRUE(File_Manager::Load_Bank_Phantom_As(9, QString()));
    EXPECT_FALSE(Phantom_Module::PHANP[9][0].OK());
}
