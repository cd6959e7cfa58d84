// Whole-program actions and the bank program's context menu, against the simulated
// instrument: what lands in the bank store, the clipboard, the undo history and on
// the wire.
#include <QTemporaryDir>

#include "core/Orv_FileTypes.h"
#include "core/InitProgram.h"
#include "core/ProgramHooks.h"
#include "editor/DA1_Module.h"
#include "editor/ModPop.h"
#include "editor/PageSwitch.h"
#include "files/FileChooser.h"
#include "protocol/ProtocolFixture.h"
#include "protocol/ZZZZZ.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

namespace {

class ProgramActionsTest : public ProtocolTest {
protected:
    // The bank page's history, writing back through the instrument's slots.
    struct SlotWriter : DA1_Module::UndoTargets {
        void writeProgram(const TRZ_program& p, int64_t b, int64_t s) override { ZZZZZ::Send_Write_Program(p, b, s); }
    } writer;
    QString undoText;

    void SetUp() override {
        ProtocolTest::SetUp();
        Orv_FileTypes::_Initialize();  // the dialogs' file types
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p)
                Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(
                    VirtualDA1::testRecord(b * 100 + p, "Slot " + QByteArray::number(b * 100 + p)));
        Declaration_Module::EVL_EDIT.SetData(VirtualDA1::testRecord(4242, "Edit Buffer"));
        Declaration_Module::COPY_PROG_COUNT = 0;
        for (TRZ_program& p : Declaration_Module::COPY_PRG) p = TRZ_program();
        DA1_Module::CreateUndoHistories();
        ProgramHooks::addProgramUndo = [](int target, const QByteArray& data, const QString& name) {
            DA1_Module::UNDO_DATA->AddData(UndoClass::kProgWrite, target, data, name);
        };
        DA1_Module::undoTargets = &writer;
        DA1_Module::SetMenu_Undo = [this](const QString& t) { undoText = t; };
        DA1_FunctionsModule::Display_Type = EditorPages::Banks;
    }
    void TearDown() override {
        DA1_FunctionsModule::Display_Type = 0;
        DA1_Module::undoTargets.reset();
        DA1_Module::SetMenu_Undo.reset();
        ProgramHooks::addProgramUndo.reset();
        Declaration_Module::PopupMenuHook.reset();
        FileChooser::choose.reset();
        ModPop::RenameBankProgram.reset();
        Declaration_Module::COPY_PROG_COUNT = 0;
        ProtocolTest::TearDown();
    }
    static QString nameOf(const QByteArray& record) { return QString::fromLatin1(record.mid(107, 20)); }
    static TRZ_program& slot(int b, int p) { return Declaration_Module::EVL_PROG[size_t(b)][size_t(p)]; }
    static QList<QByteArray> dumpsOf(const VirtualDA1& da1, int command) {
        QList<QByteArray> out;
        for (const QByteArray& m : da1.sysexLog)
            if (m.size() > 9 && uchar(m[9]) == command) out << m;
        return out;
    }
};

}  // namespace

// Three programs on the clipboard pasted at slot 97: slots 97 and 98 are written, each
// with its undo entry and one program dump; the third is dropped.
TEST_F(ProgramActionsTest, PasteAtTheBanksEndDropsWhatDoesNotFit) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    for (int p : {10, 11, 12}) ModPop::ProgramListMenu(1, 4, p);
    ASSERT_EQ(Declaration_Module::COPY_PROG_COUNT, 3);
    const QByteArray first = slot(4, 10).Data, second = slot(4, 11).Data;
    const QByteArray old97 = slot(2, 97).Data;
    ModPop::ProgramListMenu(4, 2, 97);
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 2; }));
    const QList<QByteArray> dumps = dumpsOf(da1, 0x02);
    EXPECT_EQ(dumps[0], VirtualDA1::programDump(2, 97, first));
    EXPECT_EQ(dumps[1], VirtualDA1::programDump(2, 98, second));
    EXPECT_EQ(dumps[0].size(), 1184);
    EXPECT_EQ(slot(2, 97).Data, first);
    EXPECT_EQ(slot(2, 98).Data, second);
    EXPECT_EQ(DA1_Module::UNDO_DATA->Count, 1);
    EXPECT_EQ(DA1_Module::UNDO_DATA->Action, (QVector<int64_t>{2097, 2098}));
    EXPECT_EQ(DA1_Module::UNDO_DATA->DATA.left(1024), old97);
}

// Pastes into slot A then slot B: Undo restores B on the instrument byte for byte and
// names A's replaced program; a second Undo restores A and empties the snapshots.
TEST_F(ProgramActionsTest, BankPageUndoPutsReplacedProgramsBackNewestFirst) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    const QByteArray oldA = slot(1, 5).Data, oldB = slot(1, 6).Data;
    ModPop::ProgramListMenu(2, 0, 0);  // the edit buffer onto the clipboard
    ModPop::ProgramListMenu(4, 1, 5);
    ModPop::ProgramListMenu(4, 1, 6);
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 2; }));
    EXPECT_EQ(undoText, "Restore " + nameOf(oldB));

    DA1_Module::UnDo_Function();
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 3; }));
    EXPECT_EQ(da1.banks[1][6], oldB);
    EXPECT_EQ(slot(1, 6).Data, oldB);
    EXPECT_EQ(undoText, "Restore " + nameOf(oldA));

    DA1_Module::UnDo_Function();
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 4; }));
    EXPECT_EQ(da1.banks[1][5], oldA);
    EXPECT_TRUE(DA1_Module::UNDO_DATA->DATA.isEmpty());
    EXPECT_EQ(undoText, "Can't Undo");
    // Undo does nothing on the pages without a history.
    for (int page : {EditorPages::Global, EditorPages::Morpher, EditorPages::Generator}) {
        DA1_FunctionsModule::Display_Type = page;
        ModPop::ProgramListMenu(7, 1, 7);
        DA1_Module::UnDo_Function();
        DA1_FunctionsModule::Display_Type = EditorPages::Banks;
        EXPECT_EQ(slot(1, 7).Data, InitProgram::bytes()) << page;
    }
}

// Initialising a slot writes the init program there; Undo brings the old one back.
TEST_F(ProgramActionsTest, InitializeASlotThenUndo) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    const QByteArray old = slot(3, 40).Data;
    ModPop::ProgramListMenu(7, 3, 40);
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 1; }));
    EXPECT_EQ(da1.banks[3][40], InitProgram::bytes());
    DA1_Module::UnDo_Function();
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 2; }));
    EXPECT_EQ(da1.banks[3][40], old);
    EXPECT_EQ(slot(3, 40).Data, old);
}

// The edit-buffer actions, the empty-clipboard paste and the codes that do nothing.
TEST_F(ProgramActionsTest, EditBufferActionsAndCodesThatDoNothing) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    // "Paste Program" before any copy: nothing.
    ModPop::ProgramListMenu(3, 0, 0);
    ModPop::ProgramListMenu(4, 0, 0);
    for (int code : {10, 0, 16, -1}) ModPop::ProgramListMenu(code, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(da1.sysexLog.isEmpty());
    EXPECT_EQ(DA1_Module::UNDO_DATA->Count, -1);

    // 11 sends the current location's program, whatever is passed.
    Program_Module::Cur_SBn = 6;
    Program_Module::Cur_SPr = 3;
    ModPop::ProgramListMenu(11, 0, 0);
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x03).size() == 1; }));
    EXPECT_EQ(da1.editBuffer, slot(6, 3).Data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, slot(6, 3).Data);

    // 8 initialises the edit buffer and sends it.
    ModPop::ProgramListMenu(8, 5, 5);
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x03).size() == 2; }));
    EXPECT_EQ(da1.editBuffer, InitProgram::bytes());

    // 3 pastes entry 0 into the current location and the edit buffer.
    ModPop::ProgramListMenu(1, 0, 1);
    ModPop::ProgramListMenu(3, 9, 9);
    EXPECT_EQ(slot(6, 3).Data, slot(0, 1).Data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, slot(0, 1).Data);
}

// The Save item writes the slot's program as one 1182-byte edit-buffer dump, under a
// file name made safe from the program's name; a cancelled dialog writes nothing.
TEST_F(ProgramActionsTest, SaveWritesAnEditBufferDumpUnderASafeName) {
    QTemporaryDir dir;
    slot(2, 8).SetData(VirtualDA1::testRecord(9, "Bass/Lead: 1"));
    QString suggested;
    FileChooser::choose = [&](FileChooser::Kind, const QString& name, const QString&, const QString&, const QString&) {
        suggested = name;
        return std::optional<QString>(dir.filePath("out.vorn_prg"));
    };
    ModPop::ProgramListMenu(5, 2, 8);
    EXPECT_EQ(suggested, "Bass_Lead_ 1");
    QFile f(dir.filePath("out.vorn_prg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_EQ(file, VirtualDA1::editDump(slot(2, 8).Data));
    EXPECT_EQ(file.size(), 1182);
}

// The context menu: texts, tags and separators; each choice runs its action on the
// clicked slot; dismissing it does nothing.
TEST_F(ProgramActionsTest, ContextMenuOfABankProgram) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    std::vector<Declaration_Module::MenuItem> shown;
    std::optional<int> answer;
    Declaration_Module::PopupMenuHook = [&](const std::vector<Declaration_Module::MenuItem>& items) {
        shown = items;
        return answer;
    };
    QStringList renamed;
    ModPop::RenameBankProgram = [&](int64_t b, int64_t s) { renamed << QStringLiteral("%1 %2").arg(b).arg(s); };

    ModPop::ProgBankMenu(slot(0, 4).Name(), 0, 4);
    ASSERT_EQ(shown.size(), 8u);
    const QStringList texts = {"Copy Slot 4", "Paste Program", "Rename Slot 4", "-", "Save Slot 4",
                               "Load Program", "-", "Initialize "};
    const int tags[] = {1, 2, 4, -1, 5, 6, -1, 7};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, texts[int(i)]);
        if (texts[int(i)] != "-") {
            EXPECT_EQ(shown[i].tag, tags[i]);
        }
    }
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 0);  // dismissed

    // Copy on one slot, Paste on another: one program, one undo entry, one dump.
    ModPop::ProgramListMenu(1, 0, 7);
    ModPop::ProgramListMenu(1, 0, 8);
    answer = 1;
    ModPop::ProgBankMenu(slot(0, 4).Name(), 0, 4);
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 1);
    answer = 2;
    const QByteArray old = slot(5, 50).Data;
    ModPop::ProgBankMenu(slot(5, 50).Name(), 5, 50);
    EXPECT_EQ(shown[1].text, "Paste Slot 4");
    ASSERT_TRUE(waitFor([&] { return dumpsOf(da1, 0x02).size() == 1; }));
    EXPECT_EQ(slot(5, 50).Data, slot(0, 4).Data);
    EXPECT_EQ(undoText, "Restore " + nameOf(old));

    answer = 4;
    ModPop::ProgBankMenu(slot(3, 3).Name(), 3, 3);
    EXPECT_EQ(renamed, QStringList{"3 3"});

    // A count set to 0 with entry 0 left: the item still names it, and pastes nothing.
    Declaration_Module::COPY_PROG_COUNT = 0;
    answer = 2;
    ModPop::ProgBankMenu(slot(1, 1).Name(), 1, 1);
    EXPECT_EQ(shown[1].text, "Paste Slot 4");
    QCoreApplication::processEvents();
    EXPECT_EQ(dumpsOf(da1, 0x02).size(), 1);
}
