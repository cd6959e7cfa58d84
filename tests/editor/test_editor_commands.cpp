// The editor window's menu commands against fakes of what they reach: which call,
// with which arguments, and what each handler answers.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/Orv_FileTypes.h"
#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "editor/EditorCommands.h"
#include "editor/EditorFiles.h"
#include "editor/EditorWindowOps.h"
#include "editor/ModPop.h"
#include "editor/ToolWindows.h"
#include "files/FileChooser.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiFixture.h"
#include "protocol/BankReceive.h"
#include "protocol/BankTransmit.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/Program_Module.h"
#include "stores/QSnapShots.h"

namespace {

QStringList g_commandCalls;

// Window operations that only record what was asked; bankPageShown answers whatever the test
// stores in bankShown, which is how the Rename rows choose between the bank-slot and edit-buffer
// branches.
struct FakeWindowOps : EditorWindowOps {
    bool bankShown = false;
    void showPage(int t) override { g_commandCalls << QStringLiteral("page %1").arg(t); }
    bool bankPageShown() const override { return bankShown; }
    void arrangeVoice(int v) override { g_commandCalls << QStringLiteral("arrange %1").arg(v); }
    void undo() override { g_commandCalls << "undo"; }
    void redo() override { g_commandCalls << "redo"; }
    void toggleFullScreen() override { g_commandCalls << "full screen"; }
    void quit() override { g_commandCalls << "quit"; }
};

// has answers true for every tool, so a command that checks for its tool window goes on to show
// it; the recorded line carries the tool's numeric enum value, the same text toolCall builds.
struct FakeTools : ToolWindows {
    bool has(Tool) const override { return true; }
    void show(Tool t) override { g_commandCalls << QStringLiteral("tool %1").arg(int(t)); }
};

// File operations record the type, name and third argument as passed; the bank load and save
// answer true, so any false a bank command returns comes from the command itself.
struct FakeFiles : EditorFiles {
    void F_LOAD(int type, const QString& name, int target) override {
        g_commandCalls << QStringLiteral("F_LOAD %1 '%2' %3").arg(type).arg(name).arg(target);
    }
    void F_SAVE(int type, const QString& name, int third) override {
        g_commandCalls << QStringLiteral("F_SAVE %1 '%2' %3").arg(type).arg(name).arg(third);
    }
    bool Load_Single_Bank_As(int bank, const QString& name) override {
        g_commandCalls << QStringLiteral("load bank %1 '%2'").arg(bank).arg(name);
        return true;
    }
    bool Save_Single_Bank_As(int bank, const QString& name) override {
        g_commandCalls << QStringLiteral("save bank %1 '%2'").arg(bank).arg(name);
        return true;
    }
};

// Builds exactly the line FakeTools::show records, so expectations can name a tool by its enum
// instead of by number.
QString toolCall(ToolWindows::Tool t) { return QStringLiteral("tool %1").arg(int(t)); }

class EditorCommandsTest : public ::testing::Test {
protected:
    FakeWindowOps ops;
    FakeTools tools;
    FakeFiles files;
    void SetUp() override {
        g_commandCalls.clear();
        Orv_FileTypes::_Initialize();  // the dialogs' file types
        EditorWindow::ops = &ops;
        EditorTools::windows = &tools;
        // Records the bank and slot it was given; with Cur_SBn 2 and Cur_SPr 7 set below, the
        // bank-page Rename row expects "rename 2 7".
        ModPop::RenameBankProgram = [](int64_t b, int64_t s) { g_commandCalls << QStringLiteral("rename %1 %2").arg(b).arg(s); };
        // Records only open or save and the title, then returns an empty optional as a dismissed
        // dialog would; the single-program load and save rows expect this one line and false.
        FileChooser::choose = [](FileChooser::Kind k, const QString&, const QString&, const QString& title, const QString&) {
            g_commandCalls << QStringLiteral("%1 '%2'").arg(k == FileChooser::Kind::Open ? "open" : "save", title);
            return std::optional<QString>();
        };
        EditorFileCommands::files = &files;
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 7;
        Declaration_Module::COPY_PROG_COUNT = 3;
        // Saving the edit buffer needs a whole program in it.
        savedEdit = Declaration_Module::EVL_EDIT.Data;
        // The old buffer is kept in savedEdit and put back by TearDown; 1024 zero bytes stand in
        // for a whole program.
        Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
    }
    QByteArray savedEdit;
    void TearDown() override {
        EditorWindow::ops.reset();
        EditorTools::windows.reset();
        ModPop::RenameBankProgram.reset();
        FileChooser::choose.reset();
        EditorFileCommands::files.reset();
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        Declaration_Module::COPY_PROG_COUNT = 0;
        Declaration_Module::EVL_EDIT.Data = savedEdit;
    }
    // Linear search of the command table by exact name; returns the first match, or nullptr, which
    // callers assert against before using it.
    static const EditorCommands::Command* find(const char* name) {
        for (const auto& c : EditorCommands::table())
            if (QString::fromLatin1(c.name) == QLatin1String(name)) return &c;
        return nullptr;
    }
};

}  // namespace

// Registration order and names; no name twice.
TEST_F(EditorCommandsTest, FiftyFourNamesInOrderOfRegistration) {
    // The expected table in order, spelled exactly as registered, odd names included; these 54
    // strings hold no repeat, so a row-by-row match also rules out duplicates.
    const char* names[] = {"AppleAbout", "OptionsMorpher", "OptionsProgramGenetics", "mueMainSet", "meuMIDISet",
                           "EditPasteProgram", "OptionsVPiano", "MIDIReceiveCurrentProgram",
                           "MIDITransmitCurrentProgram", "FileProgramBanks", "FilePhantomBanks",
                           "FileZov208BankManagerLibrarian", "SnapShotViewSnapShots", "SnapShotAddSnapshot",
                           "HelpHelpOnLine", "ProgramLoadSingleProgram", "ProgramSaveSingleProgram", "FileQuit",
                           "FilePreferences", "ToggleControls", "DisplayFullScreen", "FileLoadAllZud2Data",
                           "FileSaveAllZud2Data", "Load_ProgramBank", "Save_ProgramBank", "ReceiveBankAllBanks",
                           "TransmitBankAllBanks", "EditCopyProgram", "EditRenameProgram", "EditWriteProgram",
                           "EditInitializeProgram", "CopyLayerLayerB", "CopyLayerLayerA", "PasteArpLayerB",
                           "FileLoadSysexFile", "FileSaveAllDataasSysexfile", "ParametersSequencer", "EditCopyArp",
                           "EditPasteArp", "EditCopySequencer", "EditPasteSequencer", "SoundGeneratorsPatchMaker",
                           "Debug_Seq_Data", "Debug_Window", "FileSequencerTemplates", "FileArpTemplates",
                           "FileFilterTemplates", "ParametersOscillators", "Receive_ProgramBank",
                           "Transmit_ProgramBank", "EditUndo", "EditRedo", "ParametersProgramBanks", "OptionsXYPad"};
    const auto& table = EditorCommands::table();
    // Checking the size first keeps the loop from indexing past either array; failures report a
    // 1-based row.
    ASSERT_EQ(table.size(), std::size(names));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(table[i].name, names[i]) << "row " << i + 1;
}

// Each row that reaches a fake: the call with its arguments, and the handler's answer.
TEST_F(EditorCommandsTest, EachCommandMakesItsCallAndAnswers) {
    using T = ToolWindows;
    // index is passed to run and matters only to array handlers, -1 elsewhere; bankPage sets the
    // window's answer; result is what run must return.
    struct Case {
        const char* name;
        int index;
        bool bankPage;
        QString call;  // "" = none expected here
        bool result;
    };
    // Bank rows show the index-to-name mapping: Save_ProgramBank index 2 proposes a name ending
    // "Bank U3" and index 0 "Bank U1", index plus one; Load_ProgramBank accepts 0 and 4 but not 5,
    // and Save_ProgramBank rejects -1.
    const Case cases[] = {
        {"AppleAbout", -1, false, toolCall(T::About), true},
        {"OptionsMorpher", -1, false, "page 3", false},
        {"OptionsProgramGenetics", -1, false, "page 4", false},
        {"mueMainSet", -1, false, "page 6", false},
        {"OptionsVPiano", -1, false, toolCall(T::Piano), false},
        {"FileProgramBanks", -1, false, "page 1", false},
        {"FilePhantomBanks", -1, false, toolCall(T::PhantomBanks), true},
        {"FileZov208BankManagerLibrarian", -1, false, toolCall(T::Librarian), true},
        {"SnapShotViewSnapShots", -1, false, toolCall(T::Snapshots), false},
        {"HelpHelpOnLine", -1, false, toolCall(T::OnlineHelp), false},
        {"ProgramLoadSingleProgram", -1, false, "open 'Load Vavede DA-1 Program'", false},
        {"ProgramSaveSingleProgram", -1, false, "save 'Save Vavede DA-1 Program'", false},
        {"FileQuit", -1, false, "quit", false},
        {"FilePreferences", -1, false, toolCall(T::Preferences), true},
        {"ToggleControls", -1, false, "", false},
        {"DisplayFullScreen", -1, false, "full screen", true},
        {"FileLoadAllZud2Data", -1, false, "F_LOAD 6 '' 0", true},
        {"FileSaveAllZud2Data", -1, false, "F_SAVE 6 '' 0", true},
        {"Load_ProgramBank", 0, false, "load bank 0 ''", true},
        {"Load_ProgramBank", 4, false, "load bank 4 ''", true},
        {"Save_ProgramBank", 2, false, "save bank 2 'Vavede DA-1 Bank U3'", true},
        {"Save_ProgramBank", 0, false, "save bank 0 'Vavede DA-1 Bank U1'", true},
        // On the bank page Rename acts on the bank slot; elsewhere on the edit buffer.
        {"EditRenameProgram", -1, true, "rename 2 7", true},
        {"EditRenameProgram", -1, false, toolCall(T::RenameEditBuffer), true},
        {"EditWriteProgram", -1, false, toolCall(T::WriteProgram), true},
        {"FileLoadSysexFile", -1, false, "F_LOAD 15 '' 98", true},
        {"FileSaveAllDataasSysexfile", -1, false, "F_SAVE 15 '' 98", true},
        {"ParametersSequencer", -1, false, "page 5", true},
        {"SoundGeneratorsPatchMaker", -1, false, toolCall(T::PatchMaker), true},
        {"Debug_Seq_Data", -1, false, toolCall(T::ProgramBytes), true},
        {"Debug_Window", -1, false, toolCall(T::DebugLog), true},
        {"FileSequencerTemplates", -1, false, toolCall(T::SequencerTemplates), true},
        {"FileArpTemplates", -1, false, toolCall(T::ArpTemplates), true},
        {"FileFilterTemplates", -1, false, toolCall(T::FilterTemplates), true},
        {"ParametersOscillators", -1, false, "page 2", true},
        {"EditUndo", -1, false, "undo", true},
        {"EditRedo", -1, false, "redo", true},
        {"ParametersProgramBanks", -1, false, "page 1", true},
        {"OptionsXYPad", -1, false, toolCall(T::XYPad), true},
        // Array handlers ignore an index outside their array.
        {"Load_ProgramBank", 5, false, "", false},
        {"Save_ProgramBank", -1, false, "", false},
    };
    // Each case starts from an empty log and a COPY_PROG_COUNT of 3, so no case depends on what an
    // earlier handler left behind.
    for (const Case& c : cases) {
        // The same name appears in several rows, so the trace adds the index and bank-page flag to
        // any failure.
        SCOPED_TRACE(std::string(c.name) + " index " + std::to_string(c.index) + (c.bankPage ? " on bank page" : ""));
        g_commandCalls.clear();
        Declaration_Module::COPY_PROG_COUNT = 3;
        ops.bankShown = c.bankPage;
        const EditorCommands::Command* cmd = find(c.name);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->run(c.index), c.result);
        // The whole list must match: exactly the one expected call, or none when call is empty, so
        // an extra call fails too.
        EXPECT_EQ(g_commandCalls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
    }
}

// A command whose subsystem is not there is unavailable (its item disabled), and
// available again as soon as the subsystem is there: the answer is asked each time,
// never kept from the moment the window was made.
TEST_F(EditorCommandsTest, CommandsFollowTheirSubsystems) {
    // With all three hooks cleared, commands that depend on them have nothing to reach.
    EditorTools::windows.reset();
    ModPop::RenameBankProgram.reset();
    EditorWindow::ops.reset();
    // Each of these must carry an available callback, and with the hooks cleared it must answer
    // false.
    const char* const needSubsystem[] = {"AppleAbout",     "OptionsXYPad",     "FileProgramBanks",
                                         "EditUndo",       "OptionsMorpher",   "FileZov208BankManagerLibrarian",
                                         "EditRenameProgram", "DisplayFullScreen", "mueMainSet"};
    for (const char* name : needSubsystem) {
        const EditorCommands::Command* cmd = find(name);
        ASSERT_TRUE(cmd && cmd->available) << name;
        EXPECT_FALSE(cmd->available()) << name;
    }
    // The hooks come back without the table being rebuilt, and the same callbacks now answer true;
    // EditRenameProgram turns available though RenameBankProgram stays cleared, so its check does
    // not rest on that hook.
    EditorWindow::ops = &ops;
    EditorTools::windows = &tools;
    for (const char* name : needSubsystem) EXPECT_TRUE(find(name)->available()) << name;
    // These commands are accepted either with no available callback or with one that answers true
    // once the hooks are back.
    for (const char* name : {"MIDIReceiveCurrentProgram", "MIDITransmitCurrentProgram", "EditCopyArp",
                             "SnapShotAddSnapshot", "FileLoadAllZud2Data", "Receive_ProgramBank", "EditPasteProgram",
                             "EditCopyProgram", "ProgramLoadSingleProgram", "EditInitializeProgram"}) {
        const EditorCommands::Command* cmd = find(name);
        ASSERT_NE(cmd, nullptr) << name;
        // A null available callback counts as always available.
        EXPECT_TRUE(!cmd->available || cmd->available()) << name;
    }
}

// Paste Sequencer before any Copy Sequencer does nothing and answers false; after it,
// the steps and length come over, not the sound.
TEST_F(EditorCommandsTest, PasteSequencerNeedsACopyFirst) {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    const QByteArray saved = edit.Data;
    // Emptying the sequencer clipboard makes this paste run with nothing copied.
    Declaration_Module::SEQ_COPY.reset();
    edit.SetData(QByteArray(1024, '\0'));
    EXPECT_FALSE(find("EditPasteSequencer")->run(-1));
    // The failed paste leaves the buffer byte for byte as it was.
    EXPECT_EQ(edit.Data, QByteArray(1024, '\0'));

    QByteArray source(1024, '\0');
    source[10] = 55;   // a sound parameter
    source[95] = 15;   // sequence length
    source[130] = 60;  // a step note
    edit.SetData(source);
    EXPECT_TRUE(find("EditCopySequencer")->run(-1));
    // Zeroing the buffer before pasting means any nonzero byte afterwards came from the paste.
    edit.SetData(QByteArray(1024, '\0'));
    EXPECT_TRUE(find("EditPasteSequencer")->run(-1));
    EXPECT_EQ(edit.Data[10], 0);
    EXPECT_EQ(edit.Data[95], 15);
    EXPECT_EQ(edit.Data[130], 60);
    // Emptying the clipboard again keeps the copy from reaching later tests.
    Declaration_Module::SEQ_COPY.reset();
    edit.SetData(saved);
}

// The layer copies fill the layer clipboard from the edit buffer's halves.
TEST_F(EditorCommandsTest, LayerCopiesTakeTheirHalf) {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    const QByteArray saved = edit.Data;
    // Marks the first byte of each 512-byte half of the 1024-byte buffer: 1 at 0, 2 at 512.
    QByteArray data(1024, '\0');
    data[0] = 1;
    data[512] = 2;
    edit.SetData(data);
    EXPECT_TRUE(find("CopyLayerLayerA")->run(-1));
    // The layer clipboard holds one half, 512 bytes; Layer A's copy starts at byte 0, so its first
    // byte is 1.
    ASSERT_EQ(Declaration_Module::COPY_Layer.size(), 512);
    EXPECT_EQ(Declaration_Module::COPY_Layer[0], 1);
    EXPECT_TRUE(find("CopyLayerLayerB")->run(-1));
    // Layer B's copy replaces the clipboard with the half starting at 512, whose first byte is 2.
    EXPECT_EQ(Declaration_Module::COPY_Layer[0], 2);
    edit.SetData(saved);
}

// Named actions, tool codes and the drawn buttons' codes.
TEST_F(EditorCommandsTest, NamedActionsToolCodesAndButtonCodes) {
    struct Case {
        int code;
        QString call;
    };
    // Codes 1000 to 1020 arrange the voice at code minus 1000, so 1000 gives "arrange 0" and 1020
    // "arrange 20", while 999 and 1021 fall outside and do nothing.
    const Case cases[] = {
        {99, "page 1"}, {106, "page 6"}, {991, "page 5"}, {104, toolCall(ToolWindows::WriteProgram)},
        {200, toolCall(ToolWindows::Piano)}, {503, "page 4"}, {505, "page 3"},
        {508, toolCall(ToolWindows::PhantomBanks)}, {1000, "arrange 0"}, {1020, "arrange 20"},
        // Not button codes, or out of range: nothing.
        {501, ""}, {506, ""}, {0, ""}, {1021, ""}, {999, ""}, {-1, ""},
    };
    for (const Case& c : cases) {
        g_commandCalls.clear();
        // The two trailing arguments are passed as 0 in every case.
        ModPop::CommandCode(c.code, 0, 0);
        EXPECT_EQ(g_commandCalls, c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.code;
    }

    // AccessPRO itself knows 501 and 506; unknown names and codes do nothing.
    g_commandCalls.clear();
    // Only 501 and 506 are expected to record, as Librarian then Snapshots; 502 records nothing.
    ModPop::AccessPRO(501);
    ModPop::AccessPRO(506);
    ModPop::AccessPRO(502);
    ModPop::EditorsListMenu(QStringLiteral("receive"));  // names are exact
    ModPop::EditorsListMenu(QString());
    // Exactly two entries in call order, so 502, "receive" and the empty name added nothing.
    EXPECT_EQ(g_commandCalls, (QStringList{toolCall(ToolWindows::Librarian), toolCall(ToolWindows::Snapshots)}));

    // 800 twice: two snapshots of the same data (the edit buffer holds a program).
    Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
    // Codes 800 through CommandCode and through AccessPRO each add one snapshot; the second is not
    // dropped though the data is unchanged.
    const int64_t before = QSnapShots::SnapPrgCount;
    ModPop::CommandCode(800, 0, 0);
    ModPop::AccessPRO(800);
    EXPECT_EQ(QSnapShots::SnapPrgCount, before + 2);
}

// The category menu: 26 names tagged 0-25; dismissed answers -1.
TEST_F(EditorCommandsTest, SetCategoryAnswersTheTagOrMinusOne) {
    std::vector<Declaration_Module::MenuItem> shown;
    int answer = -1;
    // The hook keeps the items it was shown and answers with whatever answer holds at that moment,
    // so one hook serves every call below.
    Declaration_Module::PopupMenuHook = [&](const std::vector<Declaration_Module::MenuItem>& items) {
        shown = items;
        return answer;
    };
    // With answer at -1 the menu counts as dismissed.
    EXPECT_EQ(ModPop::SetCategory(), -1);
    ASSERT_EQ(shown.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        // Each item's tag equals its position, and its text is the category label at that
        // position.
        EXPECT_EQ(shown[size_t(i)].tag, i);
        EXPECT_EQ(shown[size_t(i)].text, PROG_Lib_Module::CatLabel[size_t(i)]);
    }
    answer = 25;
    EXPECT_EQ(ModPop::SetCategory(), 25);
    answer = 0;
    EXPECT_EQ(ModPop::SetCategory(), 0);
    answer = 26;  // not one of the menu's tags
    // An answer that matches no tag gives -1, the same as a dismissal.
    EXPECT_EQ(ModPop::SetCategory(), -1);
    // Clearing the hook keeps the captured locals from being called after this test returns.
    Declaration_Module::PopupMenuHook.reset();
}

namespace {

// The commands that talk to the instrument, on the loopback ports.
class EditorCommandsMidi : public miditest::MidiTest {
protected:
    // A loopback device standing for the instrument; whatever the commands send reaches its
    // received list.
    LoopbackMidi::Device synth{QStringLiteral("vavede da-1")};
    void SetUp() override {
        MidiTest::SetUp();
        startWith(synth);
        // Drops anything the device got while starting, so each test sees only its own commands'
        // messages.
        synth.received.clear();
        // Cleared hooks, closed bank transfers and Receive_TYPE at -1 let each test see which
        // transfer type a command sets; TearDown repeats this before the base TearDown.
        ProtocolHooks::reset();
        BankReceive::instance().Close();
        BankTransmit::instance().Close();
        MIDI_Module::Receive_TYPE = -1;
    }
    void TearDown() override {
        BankReceive::instance().Close();
        BankTransmit::instance().Close();
        ProtocolHooks::reset();
        MIDI_Module::Receive_TYPE = -1;
        MidiTest::TearDown();
    }
    // Finds and runs a command by exact name; an unknown name records a test failure and answers
    // false instead of dereferencing null.
    static bool run(const char* name, int index = -1) {
        for (const auto& c : EditorCommands::table())
            if (QString::fromLatin1(c.name) == QLatin1String(name)) return c.run(index);
        ADD_FAILURE() << name;
        return false;
    }
};

}  // namespace

// "Receive Current Program" and code 71 send one edit-buffer request each, nothing more.
TEST_F(EditorCommandsMidi, ReceiveCurrentProgramSendsOneRequest) {
    const QByteArray request = miditest::hex("F0 00 40 05 00 00 01 08 10 06 F7");
    // The command answers false even though it sends its request.
    EXPECT_FALSE(run("MIDIReceiveCurrentProgram"));
    // Flushing delivers queued messages before the device's list is checked.
    LoopbackMidi::Bus::instance().flush();
    EXPECT_EQ(synth.received, std::vector<QByteArray>{request});
    synth.received.clear();
    // Code 71 sends the same single request.
    ModPop::CommandCode(71, 0, 0);
    LoopbackMidi::Bus::instance().flush();
    EXPECT_EQ(synth.received, std::vector<QByteArray>{request});
}

// "Transmit Current Program" sends the edit buffer as one edit-buffer dump.
TEST_F(EditorCommandsMidi, TransmitCurrentProgramSendsOneEditDump) {
    const QByteArray saved = Declaration_Module::EVL_EDIT.Data;
    // The buffer is restored right after the command returns, before any message is flushed to the
    // device.
    Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\x01'));
    EXPECT_FALSE(run("MIDITransmitCurrentProgram"));
    Declaration_Module::EVL_EDIT.SetData(saved);
    // Long messages may go out in several packets, paced by the output queue.
    for (int i = 0; i < 400 && synth.receivedBytes().size() < 1182; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        LoopbackMidi::Bus::instance().flush();
    }
    const QByteArray sent = synth.receivedBytes();
    // The dump must be exactly 1182 bytes, start with the expected ten-byte header and end with
    // 0xF7, the MIDI end-of-exclusive byte.
    ASSERT_EQ(sent.size(), 1182);
    EXPECT_EQ(sent.left(10), miditest::hex("F0 00 40 05 00 00 01 08 10 03"));
    EXPECT_EQ(static_cast<unsigned char>(sent.back()), 0xF7);
}

// Receive Bank: the bank's transfer type (index + 1), all user banks 11.
TEST_F(EditorCommandsMidi, ReceiveBankStartsTheTransferOfItsBank) {
    // Bank index 5 starts a transfer of type 6, index plus one.
    EXPECT_TRUE(run("Receive_ProgramBank", 5));
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 6);
    // The first transfer is closed before the all-banks receive starts.
    BankReceive::instance().Close();
    // The all-banks command answers false yet still sets type 11.
    EXPECT_FALSE(run("ReceiveBankAllBanks"));
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 11);
}

// Transmit Bank asks first; No sends nothing.
TEST_F(EditorCommandsMidi, TransmitBankAnsweredNoSendsNothing) {
    QString asked;
    // Records the question and answers No.
    ProtocolHooks::askYesNo = [&](const QString& q) {
        asked = q;
        return false;
    };
    // The command answers true even when the user declines.
    EXPECT_TRUE(run("Transmit_ProgramBank", 2));
    // Index 2 is named User Bank 3 in the question, index plus one.
    EXPECT_EQ(asked, "This will replace User Bank 3: 01 ... 99. Are you sure?");
    // Events are pumped and the bus flushed so any queued send would have reached the device
    // before the check.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    LoopbackMidi::Bus::instance().flush();
    EXPECT_TRUE(synth.received.empty());
}
