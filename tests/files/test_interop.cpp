// The editor's SysEx files against the simulated instrument, which knows the wire
// format from its own code.
#include "FilesFixture.h"
#include "files/BankLoader.h"

using namespace VEZ_FileL_Module;
using da1test::VirtualDA1;

class Interop : public FilesTest {
protected:
    // Routes the instrument's output into a local buffer for one global dump, then unhooks it so
    // the lambda holding that local is never called again.
    static QByteArray globalDumpFrom(VirtualDA1& da1) {
        QByteArray out;
        da1.output = [&](const QByteArray& b) { out += b; };
        da1.sendGlobalDump();
        da1.output = nullptr;
        return out;
    }
};

TEST_F(Interop, TheExportReplayedIntoTheInstrumentStoresEveryProgram) {
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p].SetData(rec(b * 1000 + p + 7));
    VirtualDA1 da1;
    da1.receive(SaveAllBanksasSysexFile());
    int stored = 0;
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) stored += da1.banks[b][p] == Declaration_Module::EVL_PROG[b][p].Data ? 1 : 0;
    EXPECT_EQ(stored, 495);
    EXPECT_EQ(da1.banks[5][0], VirtualDA1::testRecord(5000));  // the factory banks untouched
}

TEST_F(Interop, TheInstrumentsDumpsImportThroughTheLoaderAndIntoTheLibrary) {
    VirtualDA1 da1;
    const QByteArray global = globalDumpFrom(da1);
    ASSERT_GT(global.size(), 11);
    // Its program dumps of banks 0 and 6, with global dumps and stray bytes between.
    QByteArray programs;
    for (int b : {0, 6})
        for (int p = 0; p < 99; ++p)
            programs += VirtualDA1::programDump(b, p, da1.banks[b][p]) + (p % 10 == 0 ? global + "\x01\x7f" : "");
    BankLoader::EmptyStaging();
    // The comma expression splits the file first and then stages SysexCol; 198 is two banks of 99.
    EXPECT_EQ(BankLoader::Stage((SortSysexFile(programs), SysexCol)), 198);
    for (int p = 0; p < 99; ++p) {
        ASSERT_EQ(Declaration_Module::BCK_PROG[0][p].Data, da1.banks[0][p]);
        ASSERT_EQ(Declaration_Module::BCK_PROG[6][p].Data, da1.banks[6][p]);
    }
    answer = 1;
    ASSERT_TRUE(Load_LibrarySysex_File(programs));
    int inLibrary = 0;
    for (int c = 0; c < 26; ++c) inLibrary += PROG_Lib_Module::LIB_SIZE[c];
    EXPECT_EQ(inLibrary, 198);
    // Byte 106 of the record is its category, so the library must hold that program there.
    const int cat = da1.banks[6][4][106];
    EXPECT_TRUE(std::any_of(PROG_Lib_Module::LIB_PRG[cat].begin(), PROG_Lib_Module::LIB_PRG[cat].end(),
                            [&](const TRZ_program& p) { return p.Data == da1.banks[6][4]; }));

    // A file of its edit-buffer dumps: staged in file order, and taken by the library.
    QByteArray edits;
    // The 120 edit dumps stage in file order, so entry 42 lands in bank 0 slot 42 and entry 119 in
    // bank 1 slot 20 (119 - 99).
    for (int p = 0; p < 120; ++p) edits += VirtualDA1::editDump(da1.banks[2][p % 99]) + global;
    BankLoader::EmptyStaging();
    EXPECT_EQ(BankLoader::Stage((SortSysexFile(edits), SysexCol)), 120);
    EXPECT_EQ(Declaration_Module::BCK_PROG[0][42].Data, da1.banks[2][42]);
    EXPECT_EQ(Declaration_Module::BCK_PROG[1][20].Data, da1.banks[2][20]);
    PROG_Lib_Module::Clear();
    // answer 2 puts all 120 into the current category, 9.
    answer = 2;
    PROG_Lib_Module::Cur_Cat = 9;
    ASSERT_TRUE(Load_LibrarySysex_File(edits));
    EXPECT_EQ(PROG_Lib_Module::LIB_SIZE[9], 120);
}
