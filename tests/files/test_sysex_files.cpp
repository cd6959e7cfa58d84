/*
 * Tests the SysEx splitter and classifier directly, then the bank, all-bank and single-program
 * file paths through the fixture's dialog answers. SortSysexFile fills SysexCol and returns the
 * message count, and the file tests use it to compare written files, message by message, against
 * VirtualDA1's own dumps. A program dump is 1184 bytes, so 99 of them make a 117216-byte bank file
 * and 495 make the 586080-byte export.
 */
#include "FilesFixture.h"
#include "files/File_Manager.h"
#include "protocol/SysexFile.h"
#include "support/Hex.h"

using namespace VEZ_FileL_Module;
using da1test::VirtualDA1;

namespace {

// A header-prefixed message whose length fits no program form, used as a non-program message
// between dumps.
QByteArray sysexGlobalDump() { return VirtualDA1::header() + char(0x0F) + QByteArray(40, '\x11') + char(0xF7); }
}  // namespace

// Bytes before an F0, and between an F7 and the next F0, are dropped. An F0 with no later F7 is
// dropped. A second F0 before the F7 stays inside the first message.
TEST(SysexSplit, MessagesRunFromF0ToTheNextF7) {
    struct Case {
        QByteArray data;
        QList<QByteArray> messages;
    } cases[] = {
        {{}, {}},
        {hex("F0F7"), {hex("F0F7")}},
        {hex("F001F002F7"), {hex("F001F002F7")}},
        {hex("41F001F74243F002F744"), {hex("F001F7"), hex("F002F7")}},
        {hex("F001F7F002"), {hex("F001F7")}},
        {hex("F7F0"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortSysexFile(c.data), c.messages.size()) << c.data.toHex().constData();
        EXPECT_EQ(SysexCol, c.messages) << c.data.toHex().constData();
    }
}

TEST(SysexSplit, OneClassifierKnowsProgramsByLength) {
    const QByteArray r = VirtualDA1::testRecord(3);
    // Three bytes in place of the full header, then bank 6, slot 40 and the packed record; the
    // classifier must still see a program dump and read its bank and slot.
    QByteArray shortDump = QByteArray(1, '\xF0') + hex("000102") + char(6) + char(40) + VirtualDA1::pack(r) + char(0xF7);
    QByteArray shortEdit = QByteArray(1, '\xF0') + hex("000102") + VirtualDA1::pack(r) + char(0xF7);
    struct Case {
        QByteArray message;
        SysexFile::Kind kind;
        int bank, slot;
    } cases[] = {
        {VirtualDA1::programDump(7, 12, r), SysexFile::Kind::ProgramDump, 7, 12},
        {shortDump, SysexFile::Kind::ProgramDump, 6, 40},
        {VirtualDA1::editDump(r), SysexFile::Kind::EditDump, -1, -1},
        {shortEdit, SysexFile::Kind::EditDump, -1, -1},
        {VirtualDA1::editDump(r) + char(0), SysexFile::Kind::Other, -1, -1},
        {sysexGlobalDump(), SysexFile::Kind::Other, -1, -1},
    };
    for (const Case& c : cases) {
        const SysexFile::Message m = SysexFile::Classify(c.message);
        EXPECT_EQ(m.kind, c.kind) << c.message.size();
        EXPECT_EQ(m.bank, c.bank);
        EXPECT_EQ(m.slot, c.slot);
        // Record unpacks both program kinds and gives an empty array for Other, and one extra byte
        // after an edit dump already makes it Other.
        EXPECT_EQ(SysexFile::Record(c.message), c.kind == SysexFile::Kind::Other ? QByteArray() : r);
    }
}

class SysexFiles : public FilesTest {
protected:
    void fillBank(int bank, int seed) {
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[bank][p].SetData(rec(seed + p));
    }
    QByteArray bankFile(int bank, int seed, int count = 99) {
        QByteArray out;
        for (int p = 0; p < count; ++p) out += VirtualDA1::programDump(bank, p, rec(seed + p));
        return out;
    }
};

TEST_F(SysexFiles, AllUserBanksExportAsWholeDumpsInOrder) {
    for (int b = 0; b < 5; ++b) fillBank(b, b * 100);
    const QByteArray file = SaveAllBanksasSysexFile();
    ASSERT_EQ(file.size(), 586080);
    ASSERT_EQ(SortSysexFile(file), 495);
    for (int k = 0; k < 495; ++k)
        ASSERT_EQ(SysexCol[k], VirtualDA1::programDump(k / 99, k % 99, rec((k / 99) * 100 + k % 99))) << k;

    // A slot without a whole record leaves no partial message behind.
    Declaration_Module::EVL_PROG[2][5] = TRZ_program();
    const QByteArray gap = SaveAllBanksasSysexFile();
    // The emptied slot drops its dump whole: 494*1184 bytes and 494 messages.
    EXPECT_EQ(gap.size(), 494 * 1184);
    EXPECT_EQ(SortSysexFile(gap), 494);
}

TEST_F(SysexFiles, OneBankSavesAsNinetyNineDumpsAndLoadsByPosition) {
    fillBank(6, 600);
    answers << path("bank6.syx");
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(6, "Vavede DA-1 Bank U1"));
    EXPECT_EQ(dialogs[0].title, "Save Vavede DA-1 Program Bank");
    EXPECT_EQ(dialogs[0].types, "Vavede AS  Program Bank (*.vorn_bank);;Raw SysEx Data (*.syx)");
    EXPECT_EQ(dialogs[0].name, "Vavede DA-1 Bank U1");
    EXPECT_EQ(read("bank6.syx"), bankFile(6, 600));
    EXPECT_EQ(read("bank6.syx").size(), 117216);

    // Loaded into bank 0 by position, whatever bank and slot the dumps name, with
    // other messages and stray bytes between them.
    QByteArray reversed;
    // The dumps run from slot 98 down and all name bank 7, so position alone puts record 798 in
    // slot 0 and record 700 in slot 98.
    for (int p = 98; p >= 0; --p) reversed += VirtualDA1::programDump(7, p, rec(700 + p)) + sysexGlobalDump() + "??";
    answers << write("rev.syx", reversed);
    ASSERT_TRUE(File_Manager::Load_Single_Bank_As(0, QString()));
    EXPECT_EQ(dialogs[1].title, "Load Vavede DA-1 Program Bank");
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, rec(798));
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][98].Data, rec(700));
    EXPECT_EQ(redrawn, QList<int>{0});

    // An edit-buffer dump counts as a program of its place.
    QByteArray withEdit = bankFile(1, 300);
    // The third dump, at offset 2*1184, becomes a 1182-byte edit dump, so the file is two bytes
    // shorter but still holds 99 messages.
    withEdit.replace(2 * 1184, 1184, VirtualDA1::editDump(rec(42)));
    answers << write("edit.syx", withEdit);
    ASSERT_TRUE(File_Manager::Load_Single_Bank_As(1, QString()));
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][2].Data, rec(42));

    // 98 or 100 programs, or a single dump, are refused and change nothing.
    fillBank(3, 3000);
    // 98 dumps, 100 dumps and one dump are each refused, and bank 3 keeps record 3000 in slot 0.
    for (const QByteArray& bad : {bankFile(3, 0, 98), bankFile(3, 0, 100), bankFile(3, 0, 1)}) {
        answers << write("bad.syx", bad);
        EXPECT_FALSE(File_Manager::Load_Single_Bank_As(3, QString()));
        EXPECT_EQ(Declaration_Module::EVL_PROG[3][0].Data, rec(3000));
    }
    // With no answer queued the dialog returns nothing and the load fails.
    EXPECT_FALSE(File_Manager::Load_Single_Bank_As(3, QString()));  // cancelled
}

TEST_F(SysexFiles, AnIncompleteBankIsNotSaved) {
    fillBank(2, 0);
    Declaration_Module::EVL_PROG[2][40] = TRZ_program();
    EXPECT_FALSE(File_Manager::Save_Single_Bank_As(2, "x"));
    EXPECT_EQ(messages, QStringList{"Program Bank not complete!"});
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(SysexFiles, SingleProgramFilesBySize) {
    const QByteArray r = rec(5);
    const QByteArray edit = VirtualDA1::editDump(r);
    const QByteArray shortEdit = QByteArray(1, '\xF0') + hex("000102") + VirtualDA1::pack(r) + char(0xF7);
    // A record framed as its own message: F0 first, F7 last, and any inner F7 replaced, so the
    // whole 1024 bytes form one message.
    QByteArray raw = r;
    raw[0] = char(0xF0);
    raw[1023] = char(0xF7);
    for (int i = 1; i < 1023; ++i)
        if (uchar(raw[i]) == 0xF7) raw[i] = 0x77;  // its only F7 is its last byte
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray program;  // "" = refused
    } cases[] = {
        {"1182 edit-buffer dump", edit, r},
        {"1184 program dump", VirtualDA1::programDump(3, 9, r), r},
        {"1183: a stray byte after the dump", edit + "x", {}},
        {"1177 holding a 1176 message", "x" + shortEdit, r},
        {"1024 framed raw record", raw, raw},
        {"plain 1024-byte record", r, {}},
        {"1000 bytes", QByteArray(1000, 'x'), {}},
    };
    for (const Case& c : cases) {
        Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
        answers << write("one.vorn_prg", c.file);
        const bool taken = File_Manager::Load_RAM_Program_As(QString(), 0, 0);
        // The return value is checked against IsSingleProgramSize alone. Whether the content is
        // taken shows only in EVL_EDIT, which stays zeroed for refused cases.
        EXPECT_EQ(taken, IsSingleProgramSize(c.file.size())) << c.what;
        EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, c.program.isEmpty() ? QByteArray(1024, '\0') : c.program) << c.what;
        if (!c.program.isEmpty()) {
            EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, VirtualDA1::editDump(c.program)) << c.what;
        }
    }
    EXPECT_EQ(dialogs[0].title, "Load Vavede DA-1 Program");
    EXPECT_EQ(dialogs[0].types, "Vavede AS Program (*.vorn_prg);;Raw SysEx Data (*.syx)");

    // Two F0 bytes: the edit-buffer reader frames from the second, the library reader keeps both.
    const QByteArray twoF0 = QByteArray(1, '\xF0') + edit;
    EXPECT_EQ(DecodeSingleProgram(twoF0, false), r);          // framed: 1182 bytes
    EXPECT_TRUE(DecodeSingleProgram(twoF0, true).isEmpty());  // framed: 1183 bytes
}

TEST_F(SysexFiles, SavingAProgramSuggestsItsNameAsAFileName) {
    TRZ_program p;
    // Slash and colon become underscores and trailing spaces are cut, so "Bass/Lead: 1   " is
    // suggested as "Bass_Lead_ 1".
    p.SetData(rec(1, "Bass/Lead: 1   "));
    Declaration_Module::EVL_PROG[2][7] = p;
    answers << path("p.vorn_prg");
    // Action 5 saves bank 2 slot 7 and 12 saves the edit buffer. Action 15 loads into the edit
    // buffer, and 7 is not a file action.
    ASSERT_TRUE(File_Manager::ProgramFileAction(5, 2, 7));
    EXPECT_EQ(dialogs[0].title, "Save Vavede DA-1 Program");
    EXPECT_EQ(dialogs[0].name, "Bass_Lead_ 1");
    EXPECT_EQ(read("p.vorn_prg"), VirtualDA1::editDump(p.Data));
    answers << path("e.syx");
    ASSERT_TRUE(File_Manager::ProgramFileAction(12, 0, 0));
    EXPECT_EQ(read("e.syx"), VirtualDA1::editDump(Declaration_Module::EVL_EDIT.Data));
    EXPECT_FALSE(File_Manager::ProgramFileAction(7, 0, 0));  // not a file action

    // Loaded back through the program menu, into the edit buffer only.
    answers << path("p.vorn_prg");
    ASSERT_TRUE(File_Manager::ProgramFileAction(15, 0, 0));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, p.Data);
}

TEST(FileNames, SixteenBytesFromThePath) {
    struct Case {
        QString path, name;
    } cases[] = {
        {"/home/u/Pads.syx", "Pads            "},
        {"/x/Bank1.vorn_bank", "Bank1.vorn_bank "},
        {"/x/x.syx", "x               "},
        {"/x/.syx", ".syx            "},
        {"/x/ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"/x/folder/", "                "},
    };
    // A .syx extension is dropped, other extensions stay, and the rest is padded with spaces or
    // cut to 16 bytes; a name that is only .syx stays whole, and a path ending in / gives 16
    // spaces.
    for (const Case& c : cases) EXPECT_EQ(GetFileName(c.path), c.name) << qPrintable(c.path);
}
