#include "core/win/AppWiring.h"

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/win/KnobFilm.h"
#include "editor/DA1_Module.h"
#include "editor/EditX.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"
#include "ui/params/VekVirCont.h"

namespace AppWiring {
namespace {

// The program record's views: the parameter controls, their panels and envelope
// editors, and the editor window's name display.
class EditorViews : public ProgramHooks::Views {
public:
    void controlSetValue(int index, int value) override { ParamControls::ShowStoredValue(index, value); }
    void storeShownValue(int index, int value) override {
        if (!ParamControls::valid(index)) return;
        ParamControls::ParV(index).xValue = value;
        Zuruzov_DA1_Module::ParV[static_cast<size_t>(index)].xValue = value;
    }
    void setLCD(const QString& name, const QString&, const QString&) override {
        EditX::instance()->showProgramName(name);
    }
    void resetParamUndo() override {
        if (DA1_Module::UNDO_PAR) DA1_Module::UNDO_PAR->ResetTotal();
    }
    void refreshVisiblePanels() override { ParamControls::ShowAllPanels(); }
};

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

void install() {
    static EditorViews views;
    ProgramHooks::views = &views;
    ProgramHooks::valueText = [](int kind, int value) { return Zuruzov_DA1_Module::SndValDes(kind, value); };
    ProgramHooks::formatPrg = [](int bank, int program) { return Zuruzov_DA1_Module::FormatPrg(bank, program); };
    ProgramHooks::setSequencerOnOff = [](int value, bool send) { Zuruzov_DA1_Module::Set_Sequencer_OnOff(value, send); };
    ProgramHooks::sendNRPN = [](int number, int value) { MIDI_Module::Send_NRPN(number, value); };
    ProgramHooks::sendSysex = [](const QByteArray& m) { MIDI_Module::Send_sysex(m); };
    ProgramHooks::currentBank = [] { return MIDI_Hooks::Cur_SBn ? *MIDI_Hooks::Cur_SBn : 0; };
    ProgramHooks::currentProgram = [] { return MIDI_Hooks::Cur_SPr ? *MIDI_Hooks::Cur_SPr : 0; };

    // The settings files carry the MIDI transport's own properties.
    Declaration_Module::midiSettings = {&MIDI_Module::MIDI_IN_NUMBER, &MIDI_Module::MIDI_OUT_NUMBER,
                                        &MIDI_Module::MIDI_KBD_NUMBER, &MIDI_Module::MIDI_IN_STRING,
                                        &MIDI_Module::MIDI_KBD_STRING, &MIDI_Module::MIDI_OUT_STRING,
                                        &MIDI_Module::ClockOn,        &MIDI_Module::RealTmCnt,
                                        &MIDI_Module::VsysexOn};
    // Before the first listing every index from -1 up is kept; the back end matches
    // the stored names when it starts.
    Declaration_Module::PortListed = [](int kind, int index) {
        const int count = kind == 1 ? MIDI_Module::MIDIPORT_OUT_COUNT : MIDI_Module::MIDIPORT_IN_COUNT;
        return index >= -1 && (count == 0 || index < count);
    };
    if (!MIDI_Hooks::ReadWriteMIDI)
        MIDI_Hooks::ReadWriteMIDI = [](const QString& mode) { Declaration_Module::ReadWriteMIDI(mode); };
    if (!MIDI_Hooks::SetParamChange)
        MIDI_Hooks::SetParamChange = [](int index, int value) {
            Declaration_Module::EVL_EDIT.SetParamChange(index, value);
        };
    if (!MIDI_Hooks::Display_Sound) MIDI_Hooks::Display_Sound = [] { Declaration_Module::EVL_EDIT.Display_Sound(); };
    if (!Zuruzov_DA1_Module::SendNrpnHook)
        Zuruzov_DA1_Module::SendNrpnHook = [](int64_t n, int64_t v) { MIDI_Module::Send_NRPN(int(n), int(v)); };
    if (!Zuruzov_DA1_Module::ResetReceivedNrpnHook)
        Zuruzov_DA1_Module::ResetReceivedNrpnHook = [] { MIDI_Module::PAR_MSB = MIDI_Module::PAR_LSB = 255; };
    if (!ParamServices::KnobFilm) ParamServices::KnobFilm = [] { return Additions_Module::KnobFilmImage; };

    AppModel::Hooks& h = AppModel::hooks();
    if (!h.createUndoHistories) h.createUndoHistories = [] { DA1_Module::CreateUndoHistories(); };
    if (!h.loadParameters)
        h.loadParameters = [] {
            Zuruzov_DA1_Module::Load_Orv_Parameters();
            useParameterTable();
            ParamControls::InstallHooks();
        };
    // The drawn controls are set up as the editor window opens, once it is on screen,
    // so the window does not wait for a thousand control pictures.
    if (!EditX::WhenOnScreen)
        EditX::WhenOnScreen = [] {
            ParamControls::Build();
            ParamControls::ShowAllPanels();
        };
    if (!h.createReceiveQueue) h.createReceiveQueue = [] { MIDI_Module::PRMC.Clear(); };
    if (!h.clearBankTransfer) h.clearBankTransfer = [] { MIDI_Module::Receive_TYPE = -1; };
    if (!h.startMidi) h.startMidi = [] { MIDI_Module::StartMIDI(); };
    if (!h.stopMidi) h.stopMidi = [] { MIDI_Module::StopMIDI(); };
}

}  // namespace AppWiring
