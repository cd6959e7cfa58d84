#pragma once
#include <QByteArray>
#include <QString>
#include <array>

#include "midi/ColClass.h"
#include "midi/MidiOutQueue.h"

// The message layer between the editor and the MIDI back ends: the senders, the receive
// parser and the transport state that several parts share.
namespace MIDI_Module {

constexpr int kMaxPorts = 128;  // names per direction (positions 1-128 of the lists)
constexpr int kMaxSysex = 64 * 1024;  // longest system-exclusive message assembled

// Chosen ports: 0-based rows of the last listing (-1 none) and their saved names.
extern int MIDI_IN_NUMBER;
extern int MIDI_OUT_NUMBER;
extern int MIDI_KBD_NUMBER;
extern QString MIDI_IN_STRING;
extern QString MIDI_OUT_STRING;
extern QString MIDI_KBD_STRING;
// Names of the last listing at positions 1 to the count; position 0 unused.
extern std::array<QString, kMaxPorts + 1> MIDIPORT_IN_NAME;
extern std::array<QString, kMaxPorts + 1> MIDIPORT_OUT_NAME;
extern int MIDIPORT_IN_COUNT;
extern int MIDIPORT_OUT_COUNT;

// A port count from a MIDI service, clipped to what the lists hold (0..kMaxPorts).
int CappedPortCount(int count);
// Looks the saved port names up in the latest listing (case-insensitive, the last row
// that matches wins) and sets the three chosen numbers; -1 where a name is not listed.
void MatchSavedPorts();

// Options of the setup window.
extern bool ClockOn;      // clock thru from the controller keyboard
extern bool RealTmCnt;    // "Enable editor's controls real time update."
extern bool VsysexOn;     // "Use Sysex parameter messages"
extern bool CCMapActive;  // "Activate CC Mapping" (not saved)
extern int Win_MIDI_IO;   // 1 while the setup window exists
extern int Receive_TYPE;  // transfer code of the bank windows
extern QByteArray SYSEXSTR;  // an OS update file, sent whole

// Receive state.
extern int PAR_MSB, PAR_LSB, VAL_MSB, VAL_LSB;  // NRPN registers (CC 99, 98, 6, 38)
extern int PAR_ON;   // kind of the latest pending work: 0 none, 1 pairs, 2 program selection
extern ColClass PRMC;   // the received-work queue
extern QByteArray sMIDIMes;  // system-exclusive message being assembled (empty: none)

// Senders. Channel messages go out as given; the senders choose nothing about ports.
// Each queues its message on the output queue (MidiOutQueue: order, pacing, waiting
// for the bytes to leave, cancel, hold) and returns at once with its ticket, 0 when
// nothing was queued. An NRPN of a program byte and a whole edit-buffer dump are also
// noted for the edit-buffer answers still awaited (EditBufferRequests).
using Ticket = MidiOutQueue::Ticket;
Ticket Send_CC(int status, int data1, int data2);
Ticket Send_NRPN(int number, int value);
Ticket Send_PR(int status, int program);
Ticket Send_sysex(const QByteArray& message);
// A whole edit-buffer dump: sent as Send_sysex sends, but one still waiting in the queue
// is replaced by a newer one (MidiOutQueue::editBufferDump).
Ticket Send_Edit_Dump(const QByteArray& message);
// One complete short message of 1 to 3 bytes, sent with its own length.
Ticket Send_Short(const QByteArray& message);
void Seq_Start_Stop(int code);
void Show_MIDI_Setup();

// Receive parser: every packet an input back end receives, in arrival order.
void SysexFilter(const QByteArray& packet);
void SepMess(const QByteArray& packet);

// Starts the back end chosen by Declarations::MACX (settings read, ports listed and
// opened, instrument search armed). At quit, SaveMIDISettings writes the settings file
// (before every other file, waiting for nothing of the MIDI service), and CloseMIDI,
// the quit's last step, lets the output queue drain for at most kQuitDrainMs and closes
// the ports and the client. Neither ever throws; SaveMIDISettings answers whether the
// MIDI settings file was written (true where there was nothing to write).
constexpr int kQuitDrainMs = 3000;
void StartMIDI();
// Start-up opens MIDI once the editor window is on screen: StartMIDILater marks the
// start as due, StartPendingMIDI runs a due start once it is ready to (nothing
// otherwise). The senders and the setup window run it first themselves, so nothing is
// ever sent or listed before MIDI has started, and none of them waits for the start.
// Stopping MIDI whose start is still due opens nothing (its settings file was never
// read, so it is not written either) and lets go of what the service check made for it.
void StartMIDILater();
// While a start is due: asks ahead, off the event loop, which MIDI service runs (see
// LinuxMidi::checkAhead); MIDIReadyToStart says whether the start can run now
// without waiting on the event loop (the answer is in, or will not come any more).
void PrepareMIDIAhead();
bool MIDIReadyToStart();
void StartPendingMIDI();
// Points the parameter model's sending and register-reset hooks at this module (done
// by StartMIDI; start-up may call it earlier).
void InstallHooks();
bool SaveMIDISettings();
void CloseMIDI();
// Lets the settings files read and write this module's port choices and switches.
// Start-up calls it before the main settings file is read.
void BindSettings();

// Clears the receive state (registers back to their start values, queue, buffer).
void ResetReceiveState();

}  // namespace MIDI_Module
