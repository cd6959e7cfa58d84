/*
 * Forwards each protocol message to the matching MIDI_Module sender and returns that sender's
 * output-queue ticket unchanged, 0 when nothing was queued.
 */
#include "protocol/MidiOut.h"

#include "midi/MIDI_Module.h"

namespace MidiOut {

Ticket sysex(const QByteArray& message) { return MIDI_Module::Send_sysex(message); }
Ticket editBufferDump(const QByteArray& message) { return MIDI_Module::Send_Edit_Dump(message); }
Ticket cc(int status, int data1, int data2) { return MIDI_Module::Send_CC(status, data1, data2); }
Ticket programChange(int status, int program) { return MIDI_Module::Send_PR(status, program); }
Ticket nrpn(int number, int value) { return MIDI_Module::Send_NRPN(number, value); }

}  // namespace MidiOut
