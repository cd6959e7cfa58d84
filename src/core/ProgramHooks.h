#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/Seam.h"

class TRZ_program;

// Seams through which the program record reaches the parameter table, the MIDI
// senders and the editor's views. Each function has a working default so the record
// runs on its own (tests, tools); start-up points them at the real subsystems.
namespace ProgramHooks {

// Parameter model: descriptor group and NRPN number of a record byte (0..1023).
extern Seam<int(int index)> groupOf;
extern Seam<int(int index)> nrpnOf;
// Value text of a value-text kind; "" when the kind has no text for the value.
extern Seam<QString(int kind, int value)> valueText;
// Location text of a bank and program ("U-1 P 01").
extern Seam<QString(int bank, int program)> formatPrg;
// Sequencer switch (value 0 stopped, 1 running); send says whether NRPN 168 goes out.
extern Seam<void(int value, bool send)> setSequencerOnOff;

// The parameter entry point of the controls: stores into the edit buffer and sends
// the NRPN unless the busy flag is set or send is false.
extern Seam<void(int callType, int index, int kind, int nrpn, int value, bool send)> sendParamChange;
extern Seam<void(int nrpn, int value)> sendNRPN;
extern Seam<void(const QByteArray& message)> sendSysex;
// A whole edit-buffer dump, which a newer one replaces while it waits to leave.
// Default: sendSysex.
extern Seam<void(const QByteArray& message)> sendEditDump;
// The protocol's builders of the program dump (bank, slot) and the edit-buffer dump;
// empty for a record they refuse. Unset: every dump is refused.
extern Seam<QByteArray(const TRZ_program& program, int64_t bank, int64_t slot)> formatProgramDump;
extern Seam<QByteArray(const TRZ_program& program)> formatEditDump;
// The bank and program selected on the instrument, shown as the location.
extern Seam<int()> currentBank;
extern Seam<int()> currentProgram;

// The editor's undo histories: a step edit (kind 2 note, 6 velocity, 7 slew, 8 tie,
// 9 note delete, 10 note insert) with the step's old value, and a bank slot's program
// (target bank * 1000 + slot) about to be replaced.
extern Seam<void(int kind, int step, int oldValue, const QString& text)> addStepUndo;
extern Seam<void(int target, const QByteArray& data, const QString& name)> addProgramUndo;
// Starts the editor's one-shot edit-buffer request (100 ms).
extern Seam<void()> startEditBufferRequest;

// The editor's views of the edit buffer (display, panels, envelopes, sequencer page).
// Implemented by the editor window; with none installed nothing is refreshed.
class Views {
public:
    virtual ~Views() = default;
    virtual void envelopeSetValue(int group, int stage, int value) {}
    virtual void controlSetValue(int index, int value) {}     // the control shows a value, sends nothing
    virtual void storeShownValue(int index, int value) {}     // only stores the value a control shows
    virtual void topPanelSetValue(int group, int index, int value) {}
    virtual void voicePanelSetValue(int group, int index, int value) {}
    // The sequencer page, which reads the edit buffer: one step on every lane (note,
    // velocity, slew, tie), one step's slew, the length, and the whole sequence after
    // the length has been shown.
    virtual void updateSeqStep(int step) {}
    virtual void updateSeqSlew(int step) {}
    virtual void displaySeqLength() {}
    virtual void updateSequencer() {}
    virtual void setLCD(const QString& name, const QString& category, const QString& location) {}
    virtual void resetParamUndo() {}
    // Visible panels and envelope editors take the edit buffer's bytes again.
    virtual void refreshVisiblePanels() {}
};
extern Seam<Views*> views;

// Group of the parameter last applied by SetParamChange.
extern int64_t CurParNo;

// Puts every seam back to its default (tests).
void resetDefaults();

// Built-in defaults, usable by wiring code that wants to fall back on them.
int defaultGroupOf(int index);
int defaultNrpnOf(int index);

}  // namespace ProgramHooks
