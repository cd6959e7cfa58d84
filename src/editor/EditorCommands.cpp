/*
 * Builds the editor's menu command table once, on the first call to table(). Small factory helpers
 * each pair a handler with an availability test for one kind of target: a tool window, a page, a
 * ModPop access code, a ModPop named action, an edit-buffer program action, an EditorWindowOps
 * member, a plain function or an indexed bank array. Handlers reach the window, the tools and the
 * files through seams only when they run, so the table can be built before those are installed.
 * Each entry answers a fixed result, except where its handler returns false early.
 */
#include "editor/EditorCommands.h"

#include <QString>

#include "core/Declaration_Module.h"
#include "editor/EditorFiles.h"
#include "editor/EditorWindowOps.h"
#include "editor/ModPop.h"
#include "editor/ToolWindows.h"
#include "midi/MIDI_Module.h"
#include "protocol/BankReceive.h"
#include "protocol/Program_Module.h"
#include "protocol/TransferCommands.h"

namespace EditorCommands {
namespace {

using Tool = ToolWindows::Tool;

// Sizes of the item arrays: 10 banks for receive and transmit, 5 for loading and saving bank
// files.
constexpr int kBanks = 10, kUserBanks = 5;
constexpr int kPageBanks = 1, kPageVoice = 2, kPageSequencer = 5;
// Receiving all banks passes 11 to BankReceive::ShowMe; single banks pass b + 1, that is 1 to 10.
constexpr int kReceiveAllUser = 11;

bool bankPage() { return EditorWindow::ops->bankPageShown(); }
bool windowThere() { return EditorWindow::ops.get() != nullptr; }
TRZ_program& edit() { return Declaration_Module::EVL_EDIT; }

// A handler that shows a tool window and answers `result`.
Command tool(const char* name, Tool t, bool result) {
    // Enabled only while the tool window set has that tool.
    return {name,
            [t, result](int) {
                EditorTools::windows->show(t);
                return result;
            },
            [t] { return EditorTools::windows->has(t); }};
}

// Enabled whenever the editor window ops are installed.
Command page(const char* name, int code, bool result) {
    return {name,
            [code, result](int) {
                EditorWindow::ops->showPage(code);
                return result;
            },
            windowThere};
}

// The code goes to ModPop::AccessPRO with bank and slot 0, and its availability to
// ModPop::AccessAvailable.
Command access(const char* name, int64_t code, bool result) {
    return {name,
            [code, result](int) {
                ModPop::AccessPRO(code, 0, 0);
                return result;
            },
            [code] { return ModPop::AccessAvailable(code); }};
}

Command named(const char* name, const char* action, bool result) {
    return {name,
            [action, result](int) {
                ModPop::EditorsListMenu(QString::fromLatin1(action));
                return result;
            },
            [action] { return ModPop::EditorsListAvailable(QString::fromLatin1(action)); }};
}

// A program action on the edit buffer (location 0, 0).
Command program(const char* name, int code, bool result) {
    return {name,
            [code, result](int) {
                ModPop::ProgramListMenu(code, 0, 0);
                return result;
            },
            ModPop::ProgramActionsAvailable};
}

// Calls the member through a pointer to member on whatever window ops are installed when the item
// runs.
Command window(const char* name, void (EditorWindowOps::*op)(), bool result) {
    return {name,
            [op, result](int) {
                (EditorWindow::ops.operator->()->*op)();
                return result;
            },
            windowThere};
}

// An empty availability test leaves the item always enabled.
Command plain(const char* name, std::function<void()> run, bool result) {
    return {name,
            [run = std::move(run), result](int) {
                run();
                return result;
            },
            {}};
}

// An item array's handler: an index outside 0..count-1 does nothing.
Command bankArray(const char* name, int count, std::function<void(int)> run, bool result,
                  std::function<bool()> available = {}) {
    return {name,
            [count, run = std::move(run), result](int index) {
                // With Save_ProgramBank's count of 5, index 5 returns false and saves nothing, and
                // index 2 saves bank U3.
                if (index < 0 || index >= count) return false;
                run(index);
                return result;
            },
            std::move(available)};
}

std::vector<Command> makeTable() {
    // Reads the files seam on each call, so a fake installed after the table was built is still
    // used.
    const auto files = [] { return EditorFileCommands::files.operator->(); };
    return {
        tool("AppleAbout", Tool::About, true),
        access("OptionsMorpher", 505, false),
        access("OptionsProgramGenetics", 503, false),
        named("mueMainSet", "Global", false),
        plain("meuMIDISet", [] { MIDI_Module::Show_MIDI_Setup(); }, false),
        {"EditPasteProgram",
         [](int) {
             // On the bank page, Paste goes into the selected bank slot (code 4); elsewhere it
             // goes into the edit buffer (code 3).
             if (bankPage()) ModPop::ProgramListMenu(4, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
             else ModPop::ProgramListMenu(3, 0, 0);
             return false;
         },
         ModPop::ProgramActionsAvailable},
        named("OptionsVPiano", "Piano", false),
        named("MIDIReceiveCurrentProgram", "Receive", false),
        named("MIDITransmitCurrentProgram", "Send", false),
        page("FileProgramBanks", kPageBanks, false),
        access("FilePhantomBanks", 508, true),
        access("FileZov208BankManagerLibrarian", 501, true),
        access("SnapShotViewSnapShots", 506, false),
        access("SnapShotAddSnapshot", 800, false),
        tool("HelpHelpOnLine", Tool::OnlineHelp, false),
        program("ProgramLoadSingleProgram", 15, false),
        program("ProgramSaveSingleProgram", 12, false),
        window("FileQuit", &EditorWindowOps::quit, false),
        tool("FilePreferences", Tool::Preferences, true),
        {"ToggleControls", [](int) { return false; }, {}},
        window("DisplayFullScreen", &EditorWindowOps::toggleFullScreen, true),
        plain("FileLoadAllZud2Data", [files] { files()->F_LOAD(6, QString(), 0); }, true),
        plain("FileSaveAllZud2Data", [files] { files()->F_SAVE(6, QString(), 0); }, true),
        bankArray("Load_ProgramBank", kUserBanks, [files](int b) { files()->Load_Single_Bank_As(b, QString()); }, true),
        bankArray("Save_ProgramBank", kUserBanks,
                  [files](int b) {
                      // The suggested file name numbers banks from 1: index 0 gives "Vavede DA-1
                      // Bank U1".
                      files()->Save_Single_Bank_As(b, QStringLiteral("Vavede DA-1 Bank U%1").arg(b + 1));
                  },
                  true),
        plain("ReceiveBankAllBanks", [] { BankReceive::instance().ShowMe(kReceiveAllUser); }, false),
        plain("TransmitBankAllBanks", [] { Window_Menus::Menu_Transmit_All_user(); }, true),
        {"EditCopyProgram",
         [](int) {
             if (bankPage()) {
                 // Clears the clipboard so a copy on the bank page holds just the selected slot;
                 // code 2 clears it by itself.
                 Declaration_Module::COPY_PROG_COUNT = 0;
                 ModPop::ProgramListMenu(1, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
             } else {
                 ModPop::ProgramListMenu(2, 0, 0);
             }
             return true;
         },
         ModPop::ProgramActionsAvailable},
        {"EditRenameProgram",
         [](int) {
             // On the bank page, Rename renames the selected slot; elsewhere it opens the rename
             // window for the edit buffer.
             if (bankPage()) ModPop::ProgramListMenu(9, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
             else EditorTools::windows->show(Tool::RenameEditBuffer);
             return true;
         },
         [] { return bankPage() ? ModPop::RenameAvailable() : EditorTools::windows->has(Tool::RenameEditBuffer); }},
        tool("EditWriteProgram", Tool::WriteProgram, true),
        program("EditInitializeProgram", 8, true),
        plain("CopyLayerLayerB", [] { edit().CopyLayer(1); }, true),
        plain("CopyLayerLayerA", [] { edit().CopyLayer(0); }, true),
        plain("PasteArpLayerB", [] { edit().Paste_Arp(true, true); }, true),
        plain("FileLoadSysexFile", [files] { files()->F_LOAD(15, QString(), 98); }, true),
        plain("FileSaveAllDataasSysexfile", [files] { files()->F_SAVE(15, QString(), 98); }, true),
        page("ParametersSequencer", kPageSequencer, true),
        plain("EditCopyArp", [] { edit().Copy_Arpeg(); }, true),
        plain("EditPasteArp", [] { edit().Paste_Arp(true, true); }, true),
        plain("EditCopySequencer", [] { edit().Copy_Sequencer_Data(); }, true),
        {"EditPasteSequencer",
         [](int) {
             // With nothing copied yet, the command is not handled.
             if (!Declaration_Module::SEQ_COPY) return false;
             // A copy: pasting sends and shows, which must not read a clipboard that changes.
             const TRZ_program source = *Declaration_Module::SEQ_COPY;
             edit().Paste_Sequencer(source, false, true, true);
             return true;
         },
         {}},
        tool("SoundGeneratorsPatchMaker", Tool::PatchMaker, true),
        tool("Debug_Seq_Data", Tool::ProgramBytes, true),
        tool("Debug_Window", Tool::DebugLog, true),
        tool("FileSequencerTemplates", Tool::SequencerTemplates, true),
        tool("FileArpTemplates", Tool::ArpTemplates, true),
        tool("FileFilterTemplates", Tool::FilterTemplates, true),
        page("ParametersOscillators", kPageVoice, true),
        bankArray("Receive_ProgramBank", kBanks, [](int b) { BankReceive::instance().ShowMe(b + 1); }, true),
        bankArray("Transmit_ProgramBank", kBanks, [](int b) { Window_Menus::Menu_Transmit_Bank(b); }, true),
        window("EditUndo", &EditorWindowOps::undo, true),
        window("EditRedo", &EditorWindowOps::redo, true),
        page("ParametersProgramBanks", kPageBanks, true),
        tool("OptionsXYPad", Tool::XYPad, true),
    };
}

}  // namespace

// Built on the first call; every later call returns the same vector.
const std::vector<Command>& table() {
    static const std::vector<Command> commands = makeTable();
    return commands;
}

}  // namespace EditorCommands
