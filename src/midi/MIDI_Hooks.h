#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Calls from the MIDI transport into the rest of the editor (instrument protocol,
// parameter model, global settings, sequencer, recording notice, windows). Each is set
// by its owner at start-up; an unset hook does nothing (that is how the transport's own
// tests run).
namespace MIDI_Hooks {

// A complete received system-exclusive message (F0 ... F7), dispatched once.
extern std::function<void(const QByteArray& message)> MIDIExclRec;
// Connection check: status "Not Connected", connected flag cleared, global dump request.
extern std::function<void()> Poll;
// Dump request (command, bank, program); the drain asks (6, 0, 0) for the edit buffer.
extern std::function<void(int command, int bank, int program)> Dump_Reqest;

// Current bank and program of the instrument (written by the receive parser when the
// instrument selects, read when only one of the two arrives). Point them at the
// program-selection state; by default they point at the transport's own copies.
extern int* Cur_SBn;
extern int* Cur_SPr;

// Parameter index that has a received NRPN number (0 = none); unset: the parameter
// model's reverse map.
extern std::function<int(int number)> PAMP;
// Records a parameter's current value as an undo step before a received change.
extern std::function<void(int index)> SetUndo;
// Stores a received value in the edit buffer and refreshes its control; unset: the
// byte is stored in the edit buffer only.
extern std::function<void(int index, int value)> SetParamChange;
// Shows the whole edit buffer in every view, sending nothing.
extern std::function<void()> Display_Sound;
// Received global setting, NRPN 1024-1049.
extern std::function<void(int number, int value)> MAIN_Parameter;
// Received quick-program slot program or bank, NRPN 1050-1075: store the global value
// at position number - 1030 and redraw the slot.
extern std::function<void(int number, int value)> QuickProgram;
// The sequencer-recording notice: show it, and close it (its close sends NRPN 172 = 0).
extern std::function<void()> ShowRecWarn;
extern std::function<void()> CloseRecWarn;
// Global MIDI channel chosen in the setup window (0 = all, 1-16); unset: sends NRPN 1026
// with the channel, then sets the keyboard-piano channel.
extern std::function<void(int channel)> SetMidiChan;
// Shows the "Global Settings" help window.
extern std::function<void()> ShowGlobalSetup;
// Shows the MIDI setup window (set by the window code).
extern std::function<void()> ShowMIDISetup;
// A message box with an OK button (set by the window code).
extern std::function<void(const QString& text)> MessageBox;

// Restores every hook to its default (for tests).
void resetAll();

}  // namespace MIDI_Hooks
