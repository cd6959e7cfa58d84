#pragma once
#include <QByteArray>

// The protocol's way out to the MIDI senders; one place to change when the
// senders are reached another way.
namespace MidiOut {

void sysex(const QByteArray& message);
void cc(int status, int data1, int data2);
void programChange(int status, int program);
void nrpn(int number, int value);

}  // namespace MidiOut
