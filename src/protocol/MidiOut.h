#pragma once
#include <QByteArray>

#include "midi/MidiOutQueue.h"

// The protocol's way out to the MIDI senders; one place to change when the
// senders are reached another way. Each queues its message on the output queue and
// returns its ticket (0: nothing queued); see MidiOutQueue for waiting on it.
namespace MidiOut {

using Ticket = MidiOutQueue::Ticket;
Ticket sysex(const QByteArray& message);
// A whole edit-buffer dump (a newer one replaces it while it waits in the queue).
Ticket editBufferDump(const QByteArray& message);
Ticket cc(int status, int data1, int data2);
Ticket programChange(int status, int program);
Ticket nrpn(int number, int value);

}  // namespace MidiOut
