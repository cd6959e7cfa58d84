#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <utility>
#include <vector>

// The one ordered queue of everything the editor sends to the instrument's output.
//
// Every sender (MIDI_Module::Send_CC, Send_NRPN, Send_PR, Send_sysex, Send_Short, and
// through them the protocol, the controls, keyboard thru and the pianos) appends one
// item here and returns at once. A sender thread hands the items to the port in the
// order they were queued, with the pacing of the back end in use:
//   - packet style (Declarations::MACX): a message under 50 bytes goes whole; a longer
//     one in slices of 3 bytes (12 when the output's name begins with "OB", any case),
//     each slice followed by a pause of at least 1 ms, the last one included;
//   - device style: a message under 257 bytes goes whole, a longer one in 128-byte
//     blocks without pauses.
// Nothing ever sleeps on the UI thread.
//
// How the rest of the editor uses it (everything here is called on the UI thread):
//   - Send through the MIDI_Module senders (or the protocol's MidiOut). Each returns
//     the ticket of the item it queued: 0 when nothing was queued (no output open,
//     the output held by someone else, the output failed).
//   - OwnerScope: messages sent while one is alive are queued under its owner, any
//     pointer that names the sender (usually the window's `this`).
//   - editBufferDump(message): a whole edit-buffer dump, queued so that dumps sent at a
//     user's speed (a slider dragged, a key held) never pile up, notes played meanwhile
//     or not: the owner's dumps still waiting (not yet on the wire) are taken out and the
//     new one takes their place, where the order of what was sent allows it:
//       - between a dump taken out and the new one behind it may lie only what the new
//         dump supersedes or commutes with: the owner's own control and program changes,
//         pressure, pitch bend, clock and active sensing (no note: a note played after a
//         change sounds with it);
//       - after the new dump may lie only what leaves the edit buffer as it is, whoever
//         sent it: notes, pressure, pitch bend, the modulation wheel (CC 1), the sustain
//         pedal (CC 64), all notes off (CC 123), clock and active sensing (a parameter
//         change there would undo the dump); those notes then sound with a later change.
//     So a parameter change, a request, every other SysEx message, other system messages
//     and another owner's dump keep the dumps queued before them, nothing is taken out
//     while someone holds the output, the instrument ends on the last dump, and whatever
//     is queued after a drag waits behind about one dump at most. A dump taken out hands
//     its ticket to the one that took its place: isPending and whenSent answer for that one.
//   - isPending(ticket): the item has not wholly left yet (queued or on the wire).
//   - whenSent(ticket, context, done): done(true) once the item's last byte was handed
//     to the port, done(false) when it was cancelled or dropped; always called later
//     from the event loop, never inside the call, and only while context lives (a
//     null context: always).
//   - cancel(owner): drops the owner's items that have not started to leave; an item
//     already on the wire finishes whole, and so do the owner's parts of a SysEx
//     message the wire is left inside, up to that message's end (a message the owner
//     never ended gets its F7), so the instrument is never left inside one. A window
//     that queued a transfer calls it when it closes.
//   - hold(owner) / release(owner): while an owner holds the output, whatever anybody
//     else sends is dropped (the poll, edit-buffer requests, keyboard thru, pianos,
//     the pad send nothing). Items queued before the hold still go out first.
//   - atQuit(context, fn): fn runs at quit just before the queue drains, so sends
//     that a window still holds back can be queued (or dropped, saying so on stderr)
//     before the ports close.
// An output that closes (another port chosen, quit) or fails while items wait drops
// them and says so once on stderr; reopening the same port after a re-plug keeps the
// queue and sends on to the reopened port.
class MidiOutQueue {
public:
    // A mutex that lends its holder the priority of a higher-priority thread waiting
    // for it (the sender thread may run with real-time priority), recursive on request.
    class PiMutex {
    public:
        explicit PiMutex(bool recursive = false);
        ~PiMutex();
        PiMutex(const PiMutex&) = delete;
        PiMutex& operator=(const PiMutex&) = delete;
        void lock();
        void unlock();
        bool try_lock();

    private:
        pthread_mutex_t m_mutex;
    };

    using Ticket = uint64_t;
    using Owner = const void*;
    using Clock = std::chrono::steady_clock;

    // The one queue. It is never destroyed: a sender thread left at quit (see shutDown)
    // may still use it after main() returns. Its running sender is stopped at exit.
    static MidiOutQueue& instance();

    // ---- senders' side
    Ticket sysex(const QByteArray& message);
    // A whole edit-buffer dump (see above).
    Ticket editBufferDump(const QByteArray& message);
    // One channel or system message of 1 to 3 bytes (device style: the short-message call).
    Ticket shortMessage(const QByteArray& bytes);
    // Several channel messages sent back to back as one item (an NRPN's four control changes).
    Ticket shortMessages(const std::vector<QByteArray>& messages);
    // Bytes sent whole as one block (device style: the data call), e.g. a program change.
    Ticket block(const QByteArray& bytes);

    class OwnerScope {
    public:
        explicit OwnerScope(Owner owner);
        ~OwnerScope();
        OwnerScope(const OwnerScope&) = delete;
        OwnerScope& operator=(const OwnerScope&) = delete;

    private:
        Owner m_previous;
    };
    static Owner currentOwner();

    bool isPending(Ticket ticket) const;
    void whenSent(Ticket ticket, QObject* context, std::function<void(bool sent)> done);
    // Blocks until nothing is queued or on the wire, at most timeoutMs.
    bool waitIdle(int timeoutMs);

    void cancel(Owner owner);
    bool hold(Owner owner);  // false when another owner holds the output
    void release(Owner owner);
    Owner holder() const;

    void atQuit(QObject* context, std::function<void()> fn);

    // ---- back end's side
    struct Port {
        // Whether an output is open now (UI thread).
        std::function<bool()> isOpen;
        // Hands one piece to the output; false when the output failed. Called on the
        // sender thread (or the UI thread when draining inline) under the port lock, which
        // the event loop takes to change the output: it never waits for the MIDI service.
        std::function<bool(const QByteArray& bytes, bool shortMessage)> send;
        // The layer's own pause, used when draining inline.
        std::function<void(double seconds)> pause;
        // Waits (bounded) until the output can take `size` bytes at once; called on the
        // sender thread before the port lock, so that the event loop never waits behind it.
        std::function<void(qsizetype size)> awaitReady;
        // Whether it can now (under the port lock); while it cannot, the sender lets go of
        // the lock and waits again. Unset: always.
        std::function<bool(qsizetype size)> ready;
        // The layer counts its pauses instead of waiting (the in-process test ports):
        // items are then handed over at once on the caller's thread.
        bool drainInline = false;
        // A count that moves whenever what was handed over may not all have reached the
        // receiver (a JACK server's notice of a late cycle: a client that missed it lost
        // what it carried), and a wait (bounded) until what was handed over has left the
        // output and a notice about its cycles would have come. Unset: nothing is lost
        // on the way. A SysEx message sent in several pieces while the count moved goes
        // again whole (after an F7 that closes whatever the receiver was left inside)
        // until it goes with the count still, as long as the output works, up to a bound
        // that a merely busy machine does not reach; a message of the output's holder is
        // not repeated (a holder's messages may form a sequence that a repeat would
        // break), nor is one at a quit past its bound: such a message, and one past the
        // bound, is closed with F7 all the same, and its sender hears it was not sent.
        std::function<uint64_t()> lateCycles;
        std::function<void()> awaitDelivered;
        // Whether a notice came so lately that a receiver may still be missing cycles
        // (one that stays away is not noticed again at once): a message goes again, and
        // the F7 that closes one given up goes, only once the spell is over (waited for,
        // not at a quit past its bound), or it would be lost unnoticed too. A message
        // waits for that a bounded time in all: one whose spells outlast it goes no more.
        std::function<bool()> lateSpell;
        // Before the back end leaves the output for another port, under the port lock: an
        // F7 goes after all that was handed over, to the port it went to (now, or before
        // the port changes); false when it cannot. Unset: the F7 is handed over as a piece.
        std::function<bool()> closeMessage;
    };
    // How often a SysEx message that a late cycle may have cut goes again at most.
    static constexpr int kRepeatBound = 20;
    void setPort(Port port);
    // Held by the back end while it changes the output objects, so that no piece is
    // being handed over meanwhile. Nobody waits for the MIDI service while holding it.
    std::unique_lock<PiMutex> lockPort() { return std::unique_lock(m_portMutex); }
    // Before an output activation, with the port lock held: when the port open (`from`,
    // empty for none) is left for another (`to`, empty for none; names match whatever
    // their case), a SysEx message it was left inside is closed there with F7, or the
    // instrument left behind would take whatever it gets next as part of it (it ends a
    // message only at its F7). Nothing more of the message goes anywhere.
    void leavingPort(const QString& from, const QString& to);
    // After an output activation: the same port reopened keeps the queue; another port
    // (or none) drops what waits, saying so once.
    void outputChanged(bool samePort);
    // At quit: the atQuit callbacks, then up to timeoutMs for the queue to empty. Past
    // that the item on the wire finishes whole and nothing more starts: a SysEx message
    // left open (a long one queued in parts) is closed at once with F7, and what waits
    // is dropped, each said on stderr. So it returns within the bound, one item and the
    // F7, each itself bounded (onWireMs, half a second): a piece the output does not
    // take within that leaves the sender thread where it waits, and false is returned
    // (the back end then closes nothing that thread may still use). Otherwise the
    // sender thread ends.
    static constexpr int kOnWireBoundMs = 6000;  // as long as the JACK layer waits for room, and then a little
    bool shutDown(int timeoutMs, int onWireMs = kOnWireBoundMs);
    // What a sender left at quit may still use: never freed (kept reachable here).
    static void leaveForProcessEnd(std::initializer_list<const void*> things);

    // Time the last piece was handed over (for the benchmarks).
    Clock::time_point lastPieceAt() const;
    // Repeats after late cycles: how many in all, and the most that one message took
    // (for the benchmarks).
    struct Repeats {
        uint64_t total = 0;
        int most = 0;
    };
    Repeats repeats() const;
    // Edit-buffer dumps that have begun to leave so far; one sent again after a late
    // cycle is not counted again. A backlog shows as dumps begun after a user's last move.
    uint64_t dumpsBegun() const;

    ~MidiOutQueue() = delete;  // see instance()

private:
    MidiOutQueue();
    struct Callback {
        QPointer<QObject> context;
        bool bound = false;  // called only while context lives
        std::function<void(bool)> done;
        void operator()(bool sent) const {
            if (!bound || context) done(sent);
        }
    };
    struct Item {
        Ticket id = 0;
        Owner owner = nullptr;
        bool editBuffer = false;  // a whole edit-buffer dump
        bool passable = false;    // a later dump of the owner may be moved past it (see editBufferDump)
        bool neutral = false;     // leaves the edit buffer as it is: a later dump may go before it
        // Tickets of the dumps this one replaced: they leave (or are dropped) with it.
        std::vector<Ticket> replaced;
        // Messages sent one after the other; each is cut into pieces of `slice` bytes
        // (0: whole). Cut as it goes out, so that queueing costs next to nothing.
        std::vector<QByteArray> messages;
        qsizetype slice = 0;
        bool paced = false;  // a pause after every piece
        bool shortMessage = false;
        bool cutShort = false;  // only its first part leaves (up to a SysEx end)
        std::vector<Callback> callbacks;
        std::vector<QByteArray> pieces() const;
    };
    struct Finished {
        std::vector<Callback> callbacks;
        bool sent;
    };

    void stopSenderAtExit();
    Ticket enqueue(Item item);
    static Item sysexItem(const QByteArray& message);
    // Queues a new edit-buffer dump in the place of the owner's waiting dumps that it may
    // replace (see editBufferDump), or at the end.
    void placeDumpLocked(Item dump);
    // An edit-buffer dump that may have arrived cut, where the owner's next dump waits
    // with only neutral items before it: that one takes its ticket and callbacks (true).
    bool handOnToNewerDumpLocked(Item& dump);
    // The item that answers for a ticket (queued, on the wire, or replaced by one of
    // those); null when none does.
    const Item* itemOfLocked(Ticket ticket) const;
    Item* itemOfLocked(Ticket ticket) { return const_cast<Item*>(std::as_const(*this).itemOfLocked(ticket)); }
    enum class Piece { Sent, Failed, Aborted };
    // Whether the next waiting item may start: nothing starts once the quit is past its bound.
    bool mayStartLocked() const;
    bool takeNextLocked();
    // Cuts an item that goes on with an open SysEx message after that message's end;
    // false when the message goes on past the item.
    static bool keepToSysexEnd(Item& item);
    // At quit, the output stalled inside a piece: the sender thread is left where it waits.
    void leaveSenderLocked(std::vector<Finished>& out);
    // The same, said on stderr (why), and what was dropped handed back; false, for shutDown.
    bool leaveSender(std::unique_lock<PiMutex>& lock, std::vector<Finished>& finished, const char* why);
    // At quit: drops what waits, saying so on stderr.
    void dropWaitingAtQuitLocked(std::vector<Finished>& out);
    void runInline();
    void threadMain(uint64_t run);
    // On a sender thread: it was left at quit, waiting in a piece, and another runs now.
    bool leftAtQuit() const;
    // Hands the item on the wire over piece by piece, then finishes it; on the clock
    // (the sender thread) it waits out the pauses itself, else the layer pauses.
    void sendCurrent(bool onClock);
    // The pieces in turn, with the pauses; Sent when all went. `left`: the sender was
    // left at quit on the way (the queue is another sender's now).
    Piece sendPieces(const std::vector<QByteArray>& pieces, bool shortMessage, bool paced, bool onClock, bool& left);
    Piece sendPiece(const QByteArray& piece, bool shortMessage);
    // Whether a SysEx message that may have arrived cut goes again after this round:
    // within the bound, not at a quit past its bound, not the holder's.
    bool mayRepeat(int round, Owner owner) const;
    // Waits until the receiver may be back after a late cycle, taking the time from the
    // message's budget: Over (or a quit past its bound came), Endless (the budget ran out
    // first), Left (the sender was left at quit meanwhile).
    enum class Spell { Over, Endless, Left };
    Spell awaitSpellOver(const std::function<bool()>& lateSpell, Clock::duration& budget);
    // Drops every waiting item (and the one on the wire); reports once when any was dropped.
    void dropAllLocked(const char* reason, std::vector<Finished>& out);
    void finishLocked(Item& item, bool sent, std::vector<Finished>& out);
    void deliver(std::vector<Finished> finished);
    void ensureThread();
    void noteDropped(Ticket id);
    void dropGoneAtQuit();  // the atQuit callbacks whose context is gone

    mutable PiMutex m_mutex;
    std::condition_variable_any m_wake;   // sender thread: work queued or stop
    std::condition_variable_any m_idle;   // waiters: an item finished
    std::deque<Item> m_items;
    Item m_current;
    bool m_busy = false;              // m_current is on the wire
    bool m_abortCurrent = false;
    bool m_failed = false;
    bool m_stop = false;
    bool m_inlineRunning = false;
    bool m_inSysex = false;           // the bytes handed over end inside a SysEx message
    bool m_closing = false;           // quit past its bound: nothing more starts
    Ticket m_lastId = 0;
    std::set<Ticket> m_dropped;       // recent tickets that did not leave
    Owner m_holder = nullptr;
    Clock::time_point m_readyAt{};    // no piece before this moment (the pause)
    Clock::time_point m_lastPiece{};
    Repeats m_repeats;
    uint64_t m_dumpsBegun = 0;
    Port m_port;
    PiMutex m_portMutex{true};
    std::thread m_thread;
    uint64_t m_senderRun = 0;         // a sender left at quit stops once this moved on
    bool m_realTime = false;          // the sender thread got real-time scheduling
    QObject m_notifier;               // lives on the UI thread; callbacks run through it
    std::vector<Callback> m_atQuit;
    static Owner s_owner;
};
