#pragma once
#include <QByteArray>
#include <QString>

#include "platform/Seam.h"

// Calls from the MIDI transport into the rest of the editor (instrument protocol,
// parameter model, global settings, sequencer, recording notice, windows). Each is a
// seam set at start-up; an unset one does nothing (that is how the transport's own
// tests run). Those with a working default say so.
namespace MIDI_Hooks {

// A complete received system-exclusive message (F0 ... F7), dispatched once.
extern Seam<void(const QByteArray& message)> MIDIExclRec;
// Connection check: status "Not Connected", connected flag cleared, global dump request.
extern Seam<void()> Poll;
// Dump request (command, bank, program); the drain asks (6, 0, 0) for the edit buffer.
extern Seam<void(int command, int bank, int program)> Dump_Reqest;

// Current bank and program of the instrument (written by the receive parser when the
// instrument selects, read when only one of the two arrives). Point them at the
// program-selection state; by default they point at the transport's own copies.
extern Seam<int*> Cur_SBn;
extern Seam<int*> Cur_SPr;

// Records a parameter's current value as an undo step before a received change.
extern Seam<void(int index)> SetUndo;
// Stores a received value in the edit buffer and refreshes its control. Default: the
// edit buffer's SetParamChange (which refreshes through the program record's views).
extern Seam<void(int index, int value)> SetParamChange;
// Shows the whole edit buffer in every view, sending nothing. Default: the edit
// buffer's Display_Sound.
extern Seam<void()> Display_Sound;

// The instrument's global settings as the transport and the protocol reach them:
// implemented by the global page. Unset, received values are dropped and the channel
// chosen in the MIDI setup window is sent and applied by the transport itself.
class GlobalSettings {
public:
    virtual ~GlobalSettings() = default;
    // A received global dump with its first 6 bytes dropped.
    virtual void dump(const QByteArray& trimmed) {}
    // Received global setting, NRPN 1024-1049.
    virtual void parameter(int number, int value) {}
    // Received quick-program slot program or bank, NRPN 1050-1075: store the global
    // value at position number - 1030 and redraw the slot.
    virtual void quickProgram(int number, int value) {}
    // The sequencer-recording notice: show it, and close it (its close sends NRPN 172 = 0).
    virtual void showRecWarn() {}
    virtual void closeRecWarn() {}
    // Global MIDI channel chosen in the setup window (0 = all, 1-16).
    virtual void setMidiChannel(int channel) {}
    // Shows the "Global Settings" help window.
    virtual void showGlobalSetup() {}
};
extern Seam<GlobalSettings*> globalSettings;

// Shows the MIDI setup window (set by the window code).
extern Seam<void()> ShowMIDISetup;
// A message box with an OK button (set by the window code).
extern Seam<void(const QString& text)> MessageBox;
// The keyboard piano's key-release poll, run by the MIDI setup window's timer: ends
// the notes of released keys and answers whether a key still holds one.
extern Seam<bool()> PollPianoKeys;
// A note message from the instrument or the controller keyboard, for the on-screen
// piano (status 80-9F, note, velocity).
extern Seam<void(int status, int note, int velocity)> ShowIncomingNote;

// Restores every seam to its default (for tests).
void resetAll();

}  // namespace MIDI_Hooks
