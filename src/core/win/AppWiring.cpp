/*
 * Connects the core's hooks to the subsystems that serve them: program-record senders and
 * formatters, MIDI receive hooks, start-up and shutdown steps for the application model, file and
 * bank windows, and the on-screen piano. The ProgramHooks entries, the write-program sender, the
 * morph picture, the file chooser, the bank loader and the bank redraw are always assigned. Most
 * of the rest is set only while still empty, so a hook put in place earlier (by a test, for
 * example) survives. The UI installers run last, in a fixed order.
 */
#include "core/win/AppWiring.h"

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/win/KnobFilm.h"
#include "editor/DA1_Module.h"
#include "editor/EditX.h"
#include "generators/engine/GeneratParClass.h"
#include "files/BankLoader.h"
#include "files/FileChooser.h"
#include "files/VEZ_FileL_Module.h"
#include "files/win/PstLoader.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "midi/win/MIDI_IO.h"
#include "params/win/ParamMenuChooser.h"
#include "performance/Key_Piano_Module.h"
#include "performance/win/VPiano.h"
#include "protocol/win/BankWindows.h"
#include "ui/toolkit/Dialogs.h"
#include "protocol/ModuleNew.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"

namespace AppWiring {
namespace {

// Lookups into the parameter table for the program record. An index outside 0..kParams-1, such as
// -1 or kParams itself, answers 0 instead of reading past ParV.
void useParameterTable() {
    ProgramHooks::groupOf = [](int i) {
        return (i >= 0 && i < Zuruzov_DA1_Module::kParams) ? static_cast<int>(Zuruzov_DA1_Module::ParV[size_t(i)].Group)
                                                           : 0;
    };
    ProgramHooks::nrpnOf = [](int i) {
        return (i >= 0 && i < Zuruzov_DA1_Module::kParams) ? static_cast<int>(Zuruzov_DA1_Module::ParV[size_t(i)].NRPN)
                                                           : 0;
    };
}

}  // namespace

// Call once, before the application model's start-up runs the hooks set here.
void install() {
    ProgramHooks::valueText = [](int kind, int value) { return Zuruzov_DA1_Module::SndValDes(kind, value); };
    ProgramHooks::formatPrg = [](int bank, int program) { return Zuruzov_DA1_Module::FormatPrg(bank, program); };
    ProgramHooks::setSequencerOnOff = [](int value, bool send) { Zuruzov_DA1_Module::Set_Sequencer_OnOff(value, send); };
    ProgramHooks::sendNRPN = [](int number, int value) { MIDI_Module::Send_NRPN(number, value); };
    ProgramHooks::sendSysex = [](const QByteArray& m) { MIDI_Module::Send_sysex(m); };
    ProgramHooks::currentBank = [] { return Program_Module::Cur_SBn; };
    ProgramHooks::currentProgram = [] { return Program_Module::Cur_SPr; };
    ProgramHooks::formatProgramDump = [](const TRZ_program& p, int64_t bank, int64_t slot) {
        return ZZZZZ::Format_TRZ_program(p, bank, slot);
    };
    ProgramHooks::formatEditDump = [](const TRZ_program& p) { return ZZZZZ::Format_TRZ_program_Edit(p); };
    ProgramHooks::sendParamChange = [](int callType, int index, int kind, int nrpn, int value, bool send) {
        ModuleNew::SendParamChange(callType, index, kind, nrpn, value, send);
    };
    Declaration_Module::SendWriteProgram = [](const TRZ_program& program, int bank, int slot) {
        ZZZZZ::Send_Write_Program(program, bank, slot);
    };
    // Only a default: an edit-buffer request already installed is left alone.
    if (!EditX::RequestEditBuffer) EditX::RequestEditBuffer = [] { VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); };

    // The settings files carry the MIDI transport's own properties.
    MIDI_Module::BindSettings();
    // MIDI input changes the parameter on the shared edit record, which stores, shows and forwards
    // it as its own SetParamChange does.
    if (!MIDI_Hooks::SetParamChange)
        MIDI_Hooks::SetParamChange = [](int index, int value) {
            Declaration_Module::EVL_EDIT.SetParamChange(index, value);
        };
    if (!MIDI_Hooks::Display_Sound) MIDI_Hooks::Display_Sound = [] { Declaration_Module::EVL_EDIT.Display_Sound(); };
    if (!Zuruzov_DA1_Module::SendNrpnHook)
        Zuruzov_DA1_Module::SendNrpnHook = [](int64_t n, int64_t v) { MIDI_Module::Send_NRPN(int(n), int(v)); };
    // Sets both received NRPN number bytes together, so the next incoming NRPN is not paired with
    // a byte left over from an earlier one.
    if (!Zuruzov_DA1_Module::ResetReceivedNrpnHook)
        Zuruzov_DA1_Module::ResetReceivedNrpnHook = [] { MIDI_Module::PAR_MSB = MIDI_Module::PAR_LSB = 255; };
    if (!ParamServices::KnobFilm) ParamServices::KnobFilm = [] { return Additions_Module::KnobFilmImage; };

    GeneratParClass::MorphPicture = [] { return _x_morphpic::morphpic(); };

    AppModel::Hooks& h = AppModel::hooks();
    if (!h.setButtonStyle) h.setButtonStyle = [] { Prefer_Module::ButStyle_app = 203; };
    if (!h.createUndoHistories) h.createUndoHistories = [] { DA1_Module::CreateUndoHistories(); };
    // The table is loaded before the lookups and controls are installed. If another loadParameters
    // hook was installed first, none of these three steps run.
    if (!h.loadParameters)
        h.loadParameters = [] {
            Zuruzov_DA1_Module::Load_Orv_Parameters();
            useParameterTable();
            ParamControls::InstallHooks();
        };
    if (!h.createReceiveQueue) h.createReceiveQueue = [] { MIDI_Module::PRMC.Clear(); };
    if (!h.clearBankTransfer) h.clearBankTransfer = [] { MIDI_Module::Receive_TYPE = -1; };
    if (!h.startMidi) h.startMidi = [] { MIDI_Module::StartMIDI(); };
    // Passes StopMIDI's answer back to the model.
    if (!h.stopMidi) h.stopMidi = [] { return MIDI_Module::StopMIDI(); };

    // Data files: the one file dialog, the bank loader window, bank redraws.
    FileChooser::choose = [](FileChooser::Kind kind, const QString& name, const QString& types, const QString& title) {
        return toolkit::chooseFile(kind, name, types, title);
    };
    // The bank loader window is a single shared instance.
    BankLoader::openWindow = [] { PstLoader::instance()->LoadSysexToBanks(); };
    ProtocolHooks::updateBanks = [](int bank) { VEZ_FileL_Module::UpdateBanks(bank); };

    // The computer-keyboard piano shows its texts in the status window and its notes on
    // the on-screen piano.
    if (!Key_Piano_Module::ShowStatus.installed())
        Key_Piano_Module::ShowStatus = [](const QString& text) { StatWin::ShowStatus(text); };
    // The note hooks are set one by one, so a test may replace just one of them.
    if (!Key_Piano_Module::VPianoNoteON.installed())
        Key_Piano_Module::VPianoNoteON = [](int note) { VPiano::NoteON(note); };
    if (!Key_Piano_Module::VPianoNoteOFF.installed())
        Key_Piano_Module::VPianoNoteOFF = [](int note) { VPiano::NoteOFF(note); };

    // The windows and dialogs take over the questions, menus and messages of the
    // model; the toolkit comes after the protocol so its question box wins.
    Program_Module::InstallMidiHooks();
    ProtocolUi::install();
    toolkit::StartUp();
    ParamMenuChooser::install();
    MIDI_IO::InstallUi();
}

}  // namespace AppWiring
