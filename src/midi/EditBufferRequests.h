#pragma once
#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "midi/MidiOutQueue.h"

// The requests whose answers fill the edit buffer (the edit-buffer request, and a program
// request outside a bank transfer), and what went to the instrument's edit buffer after
// each. The instrument answers with its edit buffer as it was when the request reached it,
// before the parameter changes and dumps queued behind the request: the answer's taker
// lays those on it again, so that the editor and the instrument agree.
//
// The senders note what they queued (MIDI_Module's NRPN and edit-buffer dump senders); the
// protocol books its requests and asks here when a dump comes in. Everything runs on the
// UI thread.
namespace EditBufferRequests {

using Id = uint64_t;
constexpr int kEditBuffer = -1;  // bank and program of an edit-buffer request

// Books a request before it is queued: its answer may come while it is being sent. bank
// and program name the slot a program request asks for, kEditBuffer both for the edit
// buffer. Then queued() with its ticket: 0 (nothing queued) or a request that does not
// leave takes it off the books again, as no answer will come.
Id book(int bank, int program);
void queued(Id id, MidiOutQueue::Ticket ticket);

// What the senders queued: an NRPN (a number that is no program byte counts for nothing)
// and a whole edit-buffer dump.
void nrpnSent(int number, int value);
void editDumpSent(const QByteArray& message);

// What went to the edit buffer after a request, to lay on its answer in this order.
struct Later {
    QByteArray dump;                           // the last whole edit-buffer dump (empty: none)
    std::vector<std::pair<int, int>> changes;  // then (program byte, value), the latest per byte
};
// A dump came in: the edit buffer's (bank and program kEditBuffer) or a program's. The
// oldest outstanding request it answers goes off the books, and so do the ones before it
// (the instrument answers in order: those got none); what was sent after that request
// comes back. Nothing when no request asked for it (the instrument sent it unasked).
std::optional<Later> answered(int bank, int program);

// A request that left and has heard nothing for this long, with no other answer meanwhile,
// gets no answer: it goes off the books.
extern std::chrono::milliseconds Timeout;
int outstanding();
// Takes every request off the books.
void clear();

// The program byte that an NRPN number sets, as the instrument's received changes are
// applied; -1 for numbers that set none (global settings, switches).
int programByteOf(int number);

}  // namespace EditBufferRequests
