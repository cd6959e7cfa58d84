/*
 * Gives the program hooks defaults so that the core runs without the window or MIDI layers. A
 * parameter index maps to its group and NRPN number. A parameter change is written into the edit
 * buffer and sent as an NRPN unless the editor is busy. Edit dumps go out through sendSysex.
 * resetDefaults puts every hook back and clears CurParNo.
 */
#include "core/ProgramHooks.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "params/SoundRows.h"

namespace ProgramHooks {

// Indices below the sound row count take their group from the limit table; otherwise 107-126 give
// 100, 128-319 give 22, and everything else, including 127 and 320-1023, gives 0.
int defaultGroupOf(int index) {
    if (index < 0 || index > 1023) return 0;
    if (index < DA1_Module::kSoundRowCount) return DA1_Module::SoundRowLimitsOf(index).group;
    if (index >= 107 && index <= 126) return 100;
    if (index >= 128 && index <= 319) return 22;
    return 0;
}

int defaultNrpnOf(int index) {
    if (index < 0 || index > 1023) return 0;
    if (index < DA1_Module::kSoundRowCount) return DA1_Module::SoundRowLimitsOf(index).nrpn;
    // Example: index 107 maps to 343, and index 126 to 362.
    if (index >= 107 && index <= 126) return 343 + (index - 107);
    // The three 64-entry runs start at NRPN 256, 320 and 384; example: index 200 gives 320 + 8 =
    // 328.
    if (index >= 128 && index <= 191) return 256 + (index - 128);
    if (index >= 192 && index <= 255) return 320 + (index - 192);
    if (index >= 256 && index <= 319) return 384 + (index - 256);
    return 0;
}

namespace {

void defaultSendParamChange(int callType, int index, int kind, int nrpn, int value, bool send) {
    // A positive value for index 91 first switches the sequencer off through the hook.
    if (index == 91 && value > 0 && setSequencerOnOff) setSequencerOnOff(0, false);
    Declaration_Module::EVL_EDIT.SetParamChange(index, value);
    // The edit buffer changes even when busy or when send is false; only the NRPN is held back.
    if (!Declarations::GONOT && send && sendNRPN) sendNRPN(nrpn, value);
}

}  // namespace

Seam<int(int)> groupOf{"ProgramHooks::groupOf", defaultGroupOf};
Seam<int(int)> nrpnOf{"ProgramHooks::nrpnOf", defaultNrpnOf};
Seam<QString(int, int)> valueText{"ProgramHooks::valueText", [](int, int) { return QString(); }};
// Banks 0-4 show as U-1 to U-5 and banks 5-9 as F-1 to F-5. Example: bank 6, program 4 gives "F-2
// P 05". Any other bank gives an empty string.
Seam<QString(int, int)> formatPrg{"ProgramHooks::formatPrg", [](int bank, int program) {
                                      if (bank < 0 || bank > 9) return QString();
                                      const QString b = bank <= 4 ? QString("U-%1").arg(bank + 1)
                                                                  : QString("F-%1").arg(bank - 4);
                                      return b + " P " + QString::number(program + 1).rightJustified(2, '0');
                                  }};
Seam<void(int, bool)> setSequencerOnOff{"ProgramHooks::setSequencerOnOff", [](int, bool) {}};
Seam<void(int, int, int, int, int, bool)> sendParamChange{"ProgramHooks::sendParamChange", defaultSendParamChange};
Seam<void(int, int)> sendNRPN{"ProgramHooks::sendNRPN", [](int, int) {}};
Seam<void(const QByteArray&)> sendSysex{"ProgramHooks::sendSysex", [](const QByteArray&) {}};
// Edit dumps go out through whichever sendSysex is set at the moment of the call.
Seam<void(const QByteArray&)> sendEditDump{"ProgramHooks::sendEditDump", [](const QByteArray& m) { sendSysex(m); }};
// The hooks from here on have no default; they stay unset until the wiring sets them.
Seam<QByteArray(const TRZ_program&, int64_t, int64_t)> formatProgramDump{"ProgramHooks::formatProgramDump"};
Seam<QByteArray(const TRZ_program&)> formatEditDump{"ProgramHooks::formatEditDump"};
Seam<int()> currentBank{"ProgramHooks::currentBank", [] { return 0; }};
Seam<int()> currentProgram{"ProgramHooks::currentProgram", [] { return 0; }};
Seam<Views*> views{"ProgramHooks::views"};
Seam<void(int, int, int, const QString&)> addStepUndo{"ProgramHooks::addStepUndo"};
Seam<void(int, const QByteArray&, const QString&)> addProgramUndo{"ProgramHooks::addProgramUndo"};
Seam<void()> startEditBufferRequest{"ProgramHooks::startEditBufferRequest"};
int64_t CurParNo = 0;

void resetDefaults() {
    groupOf.reset();
    nrpnOf.reset();
    valueText.reset();
    formatPrg.reset();
    setSequencerOnOff.reset();
    sendParamChange.reset();
    sendNRPN.reset();
    sendSysex.reset();
    sendEditDump.reset();
    formatProgramDump.reset();
    formatEditDump.reset();
    currentBank.reset();
    currentProgram.reset();
    views.reset();
    addStepUndo.reset();
    addProgramUndo.reset();
    startEditBufferRequest.reset();
    CurParNo = 0;
}

}  // namespace ProgramHooks
