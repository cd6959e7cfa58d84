// The librarian's operations on the bank store, the library and the clipboard, with
// the simulated instrument on the MIDI link.
#include "banks/librarian/LibrarianFixture.h"

#include <QDir>
#include <QFile>

#include "core/InitProgram.h"
#include "files/File_Manager.h"
#include "platform/KeepAside.h"

using namespace PROG_Lib_Module;
using Declaration_Module::COPY_PRG;
using Declaration_Module::COPY_PROG_COUNT;
using Declaration_Module::EVL_PROG;

namespace {
QString name(int bank, int slot) { return EVL_PROG[size_t(bank)][size_t(slot)].Name(); }
}  // namespace

TEST_F(LibrarianTest, RangeTexts) {
    EXPECT_EQ(Librarian::String_ProgramRange(0, 5, 0, 5), "U-1 P 06  " + name(0, 5));
    EXPECT_EQ(name(0, 5).size(), 20);
    EXPECT_EQ(Librarian::String_ProgramRange(1, 96, 1, 97), "U-2 P 97  Bank 196 and U-2 P 98  Bank 197");
    EXPECT_EQ(Librarian::String_ProgramRange(1, 96, 1, 98), "U-2 P 97  Bank 196... to U-2 P 99  Bank 198");
    EXPECT_EQ(Librarian::String_ProgramRange(0, 0, 0, -1), "U-1 P 01  " + name(0, 0));  // no selection
    EXPECT_EQ(Librarian::String_ProgramRange(12, 120, 12, 120), "F-5 P 99  " + name(9, 98));

    EXPECT_EQ(Librarian::String_CopyRange(true), "");
    Librarian::CopyFromBank(0, {3, 7});
    EXPECT_EQ(Librarian::String_CopyRange(true), "Bank 3 and Bank 7");
    EXPECT_EQ(Librarian::String_CopyRange(false), "Bank 3");
    Librarian::CopyFromBank(0, {1, 2, 3, 4, 5});
    EXPECT_EQ(Librarian::String_CopyRange(true), "Bank 1 ... Bank 5");

    const QString& nl = Declarations::NL;
    EXPECT_EQ(Librarian::WriteQuestion(0, 96, 98),
              "Write/Replace Programs: " + nl + "U-1 P 97  . . . U-1 P 99" + nl + " in the Bank?");
    EXPECT_EQ(Librarian::WriteQuestion(6, 10, 10), "Write/Replace Program: " + nl + "F-2 P 11" + nl + " in the Bank?");
}

TEST_F(LibrarianTest, LibraryToBankWritesOnlyTheSlotsThatFit) {
    fillLibrary(0, 5);
    Librarian::MoveFromLibToBank(0, 96, {0, 1, 2, 3, 4});
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("U-1 P 97  Bank 96... to U-1 P 99  Bank 98")) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].endsWith(" in the USER 1 Bank?"));
    EXPECT_EQ(buttons[0], "110");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EVL_PROG[0][size_t(96 + i)].Data, LIB_PRG[0][size_t(i)].Data);
    EXPECT_EQ(LIB_SIZE[0], 5);  // the library keeps its programs
    EXPECT_TRUE(instrumentMatches(0));
    EXPECT_EQ(programWrites(), 3);

    answer = 0;  // Cancel writes nothing
    const QByteArray before = EVL_PROG[0][10].Data;
    Librarian::MoveFromLibToBank(6, 10, {4});
    EXPECT_TRUE(questions.last().endsWith(" in the FACTORY 2 Bank?"));
    EXPECT_EQ(EVL_PROG[6][10].Data, da1.banks[6][10]);
    EXPECT_EQ(EVL_PROG[0][10].Data, before);
}

TEST_F(LibrarianTest, DropsIntoTheBankAskForTheSlotsAndWriteThem) {
    fillLibrary(0, 4);
    QStringList status;
    int closed = 0;
    const Librarian::WriteStatus window{[&](const QString& t) { status << t; }, [&] { ++closed; }};

    Librarian::Drop_FromLibToBank(0, -1, {0, 1}, window);  // no bank row chosen
    EXPECT_EQ(messages, QStringList{"Select destination"});
    EXPECT_TRUE(questions.isEmpty());

    Librarian::Drop_FromLibToBank(0, 96, {0, 1, 2, 3}, window);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("U-1 P 97  . . . U-1 P 99"));
    ASSERT_EQ(status.size(), 4);
    EXPECT_EQ(status[0], "Transmitting...");
    EXPECT_EQ(status[1], "Transmitting... U-1 P 97  " + LIB_PRG[0][0].Name());
    EXPECT_EQ(closed, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EVL_PROG[0][size_t(96 + i)].Data, LIB_PRG[0][size_t(i)].Data);

    // Three dropped on the last row: the single slot takes the program the drag began on.
    Program_Module::drag_prg_count = 0;
    ASSERT_TRUE(Program_Module::DragProgram(&LIB_PRG[0][2]));
    Librarian::Drop_FromLibToBank(1, 98, {0, 1, 2}, window);
    EXPECT_EQ(questions.last(), Librarian::WriteQuestion(1, 98, 98));
    EXPECT_EQ(EVL_PROG[1][98].Data, LIB_PRG[0][2].Data);
    EXPECT_EQ(status.size(), 4);  // no status window for one slot
    EXPECT_TRUE(instrumentMatches(0));
    EXPECT_TRUE(instrumentMatches(1));
}

TEST_F(LibrarianTest, PastingMoreThanFitsWritesToTheLastSlotAndKeepsTheClipboard) {
    for (int i = 0; i < 120; ++i) {
        COPY_PRG[size_t(i)].SetData(rec(7000 + i, QByteArray("Clip ") + QByteArray::number(i)));
    }
    COPY_PROG_COUNT = 120;
    answer = 0;
    Librarian::PasteTo_Bank(0, 0, {});
    EXPECT_EQ(EVL_PROG[0][0].Data, da1.banks[0][0]);  // Cancel: nothing written

    answer = 1;
    Librarian::PasteTo_Bank(0, 0, {});
    EXPECT_TRUE(questions.last().contains("U-1 P 01  . . . U-1 P 99"));
    for (int i = 0; i < 99; ++i) ASSERT_EQ(EVL_PROG[0][size_t(i)].Data, COPY_PRG[size_t(i)].Data) << i;
    EXPECT_EQ(COPY_PROG_COUNT, 120);
    EXPECT_TRUE(instrumentMatches(0));
    EXPECT_EQ(programWrites(), 99);

    const int asked = questions.size();
    Librarian::PasteTo_Bank(0, -1, {});  // no row: nothing, not even a question
    COPY_PROG_COUNT = 0;
    Librarian::PasteTo_Bank(0, 0, {});
    EXPECT_EQ(questions.size(), asked);
}

TEST_F(LibrarianTest, BankToLibrary) {
    QByteArray odd = EVL_PROG[0][4].Data;
    odd[106] = char(40);
    EVL_PROG[0][4].SetData(odd);
    EVL_PROG[0][5].setByte(106, 3);
    EVL_PROG[0][6].setByte(106, 7);

    Librarian::MoveFromBankToLib(0, {4});  // one program: into its own category, no question
    ASSERT_EQ(LIB_SIZE[0], 1);
    EXPECT_EQ(LIB_PRG[0][0].Cat(), 0);
    EXPECT_EQ(EVL_PROG[0][4].Data, odd);  // the bank keeps its byte
    EXPECT_TRUE(questions.isEmpty());

    Cur_Cat = 9;
    answer = 2;  // NO: all to the current category
    Librarian::MoveFromBankToLib(0, {4, 5, 6});
    EXPECT_EQ(LIB_SIZE[9], 3);
    for (const TRZ_program& p : LIB_PRG[9]) EXPECT_EQ(p.Data[106], char(9));
    answer = 1;  // OK: each to its own
    Librarian::MoveFromBankToLib(0, {4, 5, 6});
    EXPECT_EQ(LIB_SIZE[0], 2);
    EXPECT_EQ(LIB_SIZE[3], 1);
    EXPECT_EQ(LIB_SIZE[7], 1);
    EXPECT_EQ(Cur_Cat, 9);
    answer = 0;
    Librarian::MoveFromBankToLib(0, {4, 5});
    EXPECT_EQ(LIB_SIZE[0] + LIB_SIZE[3] + LIB_SIZE[7] + LIB_SIZE[9], 7);
    EXPECT_EQ(programWrites(), 0);
}

TEST_F(LibrarianTest, MovingToAFullCategoryKeepsWhatItRefused) {
    fillLibrary(2, 4);
    fillLibrary(5, kCategoryCapacity - 2, 100);
    Cur_Cat = 2;
    const std::vector<TRZ_program> before = LIB_PRG[2];
    EXPECT_EQ(Librarian::MoveFromLibToLib({0, 1, 3}, 5), 2);
    EXPECT_EQ(LIB_SIZE[5], kCategoryCapacity);
    ASSERT_EQ(LIB_SIZE[2], 2);  // the third stayed where it was, nothing doubled
    EXPECT_EQ(LIB_PRG[2][0].Data, before[2].Data);
    EXPECT_EQ(LIB_PRG[2][1].Data.mid(0, 106), before[3].Data.mid(0, 106));
    EXPECT_EQ(Librarian::MoveFromLibToLib({0}, 2), 0);  // the current category itself
}

TEST_F(LibrarianTest, LoadingABankSortsItOrFillsTheCurrentCategory) {
    for (int p = 0; p < 99; ++p) EVL_PROG[0][size_t(p)].setByte(106, p < 60 ? 3 : 0);
    EVL_PROG[0][70].setByte(106, 40);
    answer = 1;
    Librarian::LoadBankIntoLibrary(0);
    EXPECT_EQ(questions.last(), "Sort bank programs into corresponding library categories?");
    EXPECT_EQ(LIB_SIZE[3], 60);
    EXPECT_EQ(LIB_SIZE[0], 39);
    EXPECT_EQ(EVL_PROG[0][70].Data[106], char(0));  // repaired in the bank too
    answer = 2;
    Cur_Cat = 12;
    Librarian::LoadBankIntoLibrary(0);
    EXPECT_EQ(LIB_SIZE[12], 99);
    answer = 0;
    Librarian::LoadBankIntoLibrary(0);
    EXPECT_EQ(LIB_SIZE[0] + LIB_SIZE[3] + LIB_SIZE[12], 198);
}

TEST_F(LibrarianTest, NewLibraryEmptiesOnlyWhenSavedOrDeclined) {
    EXPECT_FALSE(Librarian::NewLibrary());
    EXPECT_EQ(messages, QStringList{"Nothing in the Library!"});
    EXPECT_TRUE(questions.isEmpty());

    fillLibrary(4, 3);
    answer = 0;
    EXPECT_FALSE(Librarian::NewLibrary());
    answer = 1;  // OK, then the save dialog is cancelled: the library stays
    EXPECT_FALSE(Librarian::NewLibrary());
    EXPECT_EQ(buttons.last(), "111");
    EXPECT_EQ(LIB_SIZE[4], 3);
    answers << path("saved.vorn_lib");
    EXPECT_TRUE(Librarian::NewLibrary());
    EXPECT_EQ(read("saved.vorn_lib").size(), 26 + 3 * 1024);
    EXPECT_EQ(LIB_SIZE[4], 0);
    fillLibrary(4, 1);
    answer = 2;
    EXPECT_TRUE(Librarian::NewLibrary());
    EXPECT_EQ(LIB_SIZE[4], 0);
}

TEST_F(LibrarianTest, NewBankReinitialisesOnlyAfterASaveOrNo) {
    const QByteArray kept = EVL_PROG[7][0].Data;
    answer = 0;
    EXPECT_FALSE(Librarian::NewBank(7));
    answer = 1;  // the save dialog is cancelled
    EXPECT_FALSE(Librarian::NewBank(7));
    EXPECT_EQ(dialogs.last().name, "Vavede DA-1 Bank F-3");
    EXPECT_EQ(EVL_PROG[7][0].Data, kept);
    answer = 2;
    EXPECT_TRUE(Librarian::NewBank(7));
    for (int p = 0; p < 99; ++p) ASSERT_EQ(EVL_PROG[7][size_t(p)].Data, InitProgram::bytes());
    EXPECT_EQ(programWrites(), 0);  // nothing sent
}

TEST_F(LibrarianTest, InitialisingASlotStoresAndSendsIt) {
    Librarian::InitializeProgram(2, 0);
    EXPECT_EQ(EVL_PROG[2][0].Data, InitProgram::bytes());
    EXPECT_TRUE(instrumentMatches(2));
}

TEST_F(LibrarianTest, ClipboardAndLibraryPaste) {
    fillLibrary(0, 5);
    Librarian::CopyFromLib({});  // nothing selected: clipboard unchanged
    EXPECT_EQ(COPY_PROG_COUNT, 0);
    Librarian::CopyFromBank(0, {3, 7, 9});
    Cur_Cat = 6;
    Librarian::PasteToLib();
    ASSERT_EQ(LIB_SIZE[6], 3);
    EXPECT_EQ(LIB_PRG[6][2].Name(), name(0, 9));
    EXPECT_EQ(LIB_PRG[6][2].Data[106], char(6));
    Cur_Cat = 0;
    Librarian::CopyFromLib({1, 3});
    Librarian::DeleteFromLib({1, 3});
    EXPECT_EQ(COPY_PROG_COUNT, 2);
    EXPECT_EQ(COPY_PRG[1].Name().trimmed(), "Lib 5003");
    ASSERT_EQ(LIB_SIZE[0], 3);
    EXPECT_EQ(LIB_PRG[0][1].Name().trimmed(), "Lib 5002");
}

TEST_F(LibrarianTest, AutosaveRoundTripAndLayout) {
    Librarian::PreSave_Lib();  // empty library: nothing written
    EXPECT_FALSE(QFile::exists(Librarian::AutosavePath()));

    fillLibrary(3, 1, 10);
    fillLibrary(0, 1, 20);
    ASSERT_TRUE(Librarian::PreSave_Lib());
    const QByteArray file = read("da1lib.ini");
    ASSERT_EQ(file.size(), 2074);
    EXPECT_EQ(file.mid(13, 1024), LIB_PRG[0][0].Data);  // category 0 first
    EXPECT_EQ(file.mid(13 + 1024, 1024), LIB_PRG[3][0].Data);

    fillLibrary(3, 3, 30);
    Librarian::PreSave_Lib();
    const auto before = LIB_PRG;
    Clear();
    Librarian::PreLoad_Lib();
    for (int c = 0; c < kNamedCategories; ++c) {
        ASSERT_EQ(LIB_PRG[size_t(c)].size(), before[size_t(c)].size()) << c;
        for (size_t i = 0; i < before[size_t(c)].size(); ++i) EXPECT_EQ(LIB_PRG[size_t(c)][i].Data, before[size_t(c)][i].Data);
    }

    // Emptying the library leaves the old file for the next run.
    Clear();
    EXPECT_TRUE(Librarian::PreSave_Lib());
    EXPECT_EQ(read("da1lib.ini").size(), 26 + 5 * 1024);
}

TEST_F(LibrarianTest, BadAutosavesLoadNothingAndAreKeptAside) {
    KeepAside::clear();
    QByteArray stray = rec(1);
    stray[106] = char(40);
    write("da1lib.ini", VEZ_FileL_Module::kLibStartTag + stray + VEZ_FileL_Module::kLibEndTag);
    Librarian::PreLoad_Lib();
    ASSERT_EQ(LIB_SIZE[0], 1);  // category byte 40 lands in category 0
    EXPECT_EQ(LIB_PRG[0][0].Data[106], char(0));

    // Bytes after the end tag (a newline an editor added, say) are no fault: the
    // records are read whole and the file stays where it is.
    Clear();
    write("da1lib.ini", VEZ_FileL_Module::kLibStartTag + rec(4) + VEZ_FileL_Module::kLibEndTag + "\n");
    Librarian::PreLoad_Lib();
    EXPECT_EQ(LIB_SIZE[4], 1);
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());
    EXPECT_FALSE(QFile::exists(path("da1lib.ini.bad")));

    Clear();
    write("da1lib.ini", QByteArray(99, 'x'));  // too short to be a library: ignored
    Librarian::PreLoad_Lib();
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());

    const QByteArray cut = VEZ_FileL_Module::kLibStartTag + rec(2) + rec(3);  // no end tag
    write("da1lib.ini", cut);
    Librarian::PreLoad_Lib();
    EXPECT_EQ(LIB_SIZE[0] + LIB_SIZE[1], 0);
    ASSERT_EQ(KeepAside::thisRun().size(), 1);
    EXPECT_EQ(read("da1lib.ini.bad"), cut);
    fillLibrary(1, 1);
    EXPECT_TRUE(Librarian::PreSave_Lib());
    EXPECT_EQ(read("da1lib.ini.bad"), cut);  // the quit writes beside it, never over it
    EXPECT_EQ(read("da1lib.ini").size(), 26 + 1024);
    KeepAside::clear();
}

// A category holds at most 10,001 programs. An autosave read while the library
// already holds programs (a library file loaded before the librarian was opened) may
// lose its tail to that limit: the count is told, the file as it was is kept as
// "da1lib.ini.bad" (named in the message), and the library saves as usual from then on,
// so the next start neither loses more nor tells it again. Only where no copy can be
// made is the file left alone for the run.
TEST_F(LibrarianTest, AnAutosaveCutByAFullCategoryIsKeptAsideAndTheLibrarySavesOn) {
    QList<QByteArray> saved;
    for (int i = 0; i < 5; ++i) saved << withCategory(rec(600 + i), 3);
    saved << withCategory(rec(610), 4);
    const QByteArray file = tagged(VEZ_FileL_Module::kLibStartTag, saved, VEZ_FileL_Module::kLibEndTag);
    write("da1lib.ini", file);
    write("da1lib.ini.bad", "an older copy");
    fillLibrary(3, kCategoryCapacity - 2);
    const QString said = Librarian::PreLoad_Lib();
    EXPECT_EQ(said, "3 programs were not added to the library: a category holds at most 10,001 programs. The "
                    "library file as it was is kept as " +
                        QDir::toNativeSeparators(path("da1lib.ini.bad")) + ": the programs that did not fit are there.");
    EXPECT_EQ(LIB_SIZE[3], kCategoryCapacity);
    EXPECT_EQ(LIB_SIZE[4], 1);
    EXPECT_EQ(read("da1lib.ini.bad"), file);
    EXPECT_TRUE(KeepAside::thisRun().isEmpty()) << "the file was read; only its tail did not fit";
    ASSERT_TRUE(Librarian::PreSave_Lib());
    EXPECT_EQ(read("da1lib.ini").size(), 26 + 1024 * (kCategoryCapacity + 1));
    EXPECT_EQ(read("da1lib.ini.bad"), file);
    // The next start reads what was saved, whole.
    Clear();
    EXPECT_EQ(Librarian::PreLoad_Lib(), "");
    EXPECT_EQ(LIB_SIZE[3], kCategoryCapacity);
    EXPECT_EQ(LIB_SIZE[4], 1);

    // No room for the copy (a folder in its place): the file stays as it is instead.
    Clear();
    QFile::remove(path("da1lib.ini.bad"));
    ASSERT_TRUE(QDir().mkpath(path("da1lib.ini.bad")));
    write("da1lib.ini", file);
    fillLibrary(3, kCategoryCapacity - 2);
    EXPECT_EQ(Librarian::PreLoad_Lib(),
              "3 programs were not added to the library: a category holds at most 10,001 programs. They stay in "
              "da1lib.ini, which is not saved over when the editor quits.");
    EXPECT_FALSE(Librarian::PreSave_Lib());
    EXPECT_EQ(read("da1lib.ini"), file);
    QDir(path("da1lib.ini.bad")).removeRecursively();

    // A library file the user loads into full categories says how many it lost.
    messages.clear();
    EXPECT_TRUE(VEZ_FileL_Module::Load_Library_File(file));
    EXPECT_EQ(messages, QStringList{"5 programs were not added to the library: a category holds at most 10,001 programs."});
    EXPECT_EQ(LIB_SIZE[4], 2);
    // Dropped, a library none of whose programs fit is still a library: no other
    // reader is tried.
    messages.clear();
    File_Manager::Drop_File(write("full.vorn_lib", tagged(VEZ_FileL_Module::kLibStartTag, saved.mid(0, 2),
                                                          VEZ_FileL_Module::kLibEndTag)),
                            0, "Library", 0);
    EXPECT_EQ(messages, QStringList{"2 programs were not added to the library: a category holds at most 10,001 programs."});
    EXPECT_TRUE(questions.isEmpty());
    KeepAside::clear();
}

TEST_F(LibrarianTest, AutosaveThatCannotBeWrittenFails) {
    fillLibrary(0, 1);
    Declarations::App_App_Path = path("missing/folder/");
    EXPECT_FALSE(Librarian::PreSave_Lib());
}

TEST_F(LibrarianTest, BankNamesListing) {
    EVL_PROG[2][0].SetNameA("  Pad One");
    EVL_PROG[2][0].setByte(106, 24);
    EVL_PROG[2][1].setByte(106, 0);
    EVL_PROG[2][2].setByte(106, 40);
    const QString& nl = Declarations::NL;
    struct Case {
        bool numbers, categories;
        QString line0, line1;
    };
    const QString raw0 = EVL_PROG[2][0].Name(), raw1 = EVL_PROG[2][1].Name();
    const Case cases[] = {
        {true, false, "01 Pad One", "02 Bank 201"},
        {false, false, "Pad One", "Bank 201"},
        {true, true, "01 " + raw0 + "    Pads", "02 " + raw1},
        {false, true, raw0 + "    Pads", raw1},
    };
    for (const Case& c : cases) {
        const QString text = Librarian::PrintBank(2, c.numbers, c.categories);
        const QStringList lines = text.split(nl);
        ASSERT_EQ(text.count(nl), 101);
        EXPECT_EQ(lines[0], "Bank U - 3");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], c.line0);
        EXPECT_EQ(lines[3], c.line1);
    }
    EXPECT_EQ(EVL_PROG[2][2].Data[106], char(0));  // read as category 0, repaired
    EXPECT_TRUE(Librarian::PrintBank(5, true, false).startsWith("Bank F - 1" + nl));
    EXPECT_TRUE(Librarian::PrintBank(2, true, false).contains(nl + "99 Bank 298" + nl));
    EXPECT_EQ(Librarian::PrintBanks(0, true, false).count(nl), 515);
    EXPECT_EQ(Librarian::PrintBanks(5, false, true).count(nl), 515);
}

TEST_F(LibrarianTest, SlotsWithoutAWholeRecordAreSkippedNotFatal) {
    EVL_PROG[1][4] = TRZ_program();
    EVL_PROG[1][5].SetData(QByteArray(100, 'x'));
    EXPECT_EQ(Librarian::String_ProgramRange(1, 4, 1, 4), "U-2 P 05  ");
    EXPECT_EQ(Librarian::PrintBank(1, true, true).split('\n')[6], "05 ");
    answer = 1;
    Librarian::MoveFromBankToLib(1, {4});
    Librarian::MoveFromBankToLib(1, {4, 5, 6});
    Librarian::LoadBankIntoLibrary(1);
    int total = 0;
    for (int c = 0; c < kNamedCategories; ++c) total += LIB_SIZE[size_t(c)];
    EXPECT_EQ(total, 1 + 97);  // slot 6 once, then the 97 whole records of the bank
}
