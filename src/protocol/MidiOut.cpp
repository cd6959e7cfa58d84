#include "protocol/MidiOut.h"

#include "midi/MIDI_Module.h"

namespace MidiOut {

void sysex(const QByteArray& message) { MIDI_Module::Send_sysex(message); }
void cc(int status, int data1, int data2) { MIDI_Module::Send_CC(status, data1, data2); }
void programChange(int status, int program) { MIDI_Module::Send_PR(status, program); }
void nrpn(int number, int value) { MIDI_Module::Send_NRPN(number, value); }

}  // namespace MidiOut
