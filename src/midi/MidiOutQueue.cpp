#include "midi/MidiOutQueue.h"

#include <QMetaObject>
#include <algorithm>
#include <cstdio>

#include "core/Declarations.h"
#include "midi/MIDI_Module.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#endif

namespace {

constexpr auto kPause = std::chrono::milliseconds(1);
// The last stretch of a pause is waited out awake: a sleeping thread wakes late by a
// good part of a millisecond on a busy machine, and over hundreds of slices that adds up.
constexpr auto kSpin = std::chrono::microseconds(300);
constexpr auto kSpinRealTime = std::chrono::microseconds(120);
constexpr size_t kDroppedKept = 4096;
// The F7 that closes a message cut short at quit is one byte: waited for this long at most.
constexpr int kCloseWaitMs = 500;
// Rounds of waiting for an output that changes under the sender before the piece goes
// all the same (and fails, when the output is not there).
constexpr int kReadyRounds = 8;
// How long one message waits in all, over its repeats and the F7 that closes it, for a
// receiver that stays away: a server that goes on telling of late cycles past that has a
// client that stays away, and repeats would only hold up what waits behind. A busy
// machine's spells (a thread held for the better part of a second, now and then) end
// well within it.
constexpr int kSpellWaitMs = 5000;

// Whether the wire is inside a SysEx message after these bytes, given whether it was
// before them: F0 opens one, any status byte but real-time ends it.
bool insideSysexAfter(const QByteArray& bytes, bool inside) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xF0)
            inside = true;
        else if (b >= 0x80 && b < 0xF8)
            inside = false;
    }
    return inside;
}

bool insideSysexAfter(const std::vector<QByteArray>& messages, bool inside) {
    for (const QByteArray& m : messages) inside = insideSysexAfter(m, inside);
    return inside;
}

// The length of a whole channel message with this status (0: none), or of clock or
// active sensing, the only system messages that a dump may be moved past or put before.
qsizetype channelLength(unsigned char status) {
    if (status >= 0x80 && status <= 0xBF) return 3;        // notes, pressure on a key, control change
    if (status >= 0xC0 && status <= 0xDF) return 2;        // program change, channel pressure
    if (status >= 0xE0 && status <= 0xEF) return 3;        // pitch bend
    if (status == 0xF8 || status == 0xFE) return 1;        // clock, active sensing
    return 0;
}

bool wholeChannelMessage(const QByteArray& m) {
    if (m.isEmpty()) return false;
    const qsizetype length = channelLength(static_cast<unsigned char>(m[0]));
    if (length == 0 || m.size() != length) return false;
    for (qsizetype i = 1; i < m.size(); ++i)
        if (static_cast<unsigned char>(m[i]) >= 0x80) return false;
    return true;
}

// Whether every message is one that a later edit-buffer dump supersedes or commutes with
// (control and program changes, pressure, pitch bend, clock, active sensing), so that
// the dump may be moved past it. Notes are not: a note played after a change sounds with it.
bool passable(const std::vector<QByteArray>& messages) {
    for (const QByteArray& m : messages) {
        if (!wholeChannelMessage(m)) return false;
        const auto kind = static_cast<unsigned char>(m[0]) & 0xF0;
        if (kind == 0x80 || kind == 0x90) return false;
    }
    return !messages.empty();
}

// Whether every message leaves the instrument's edit buffer as it is, so that a later
// dump may go before it: notes, pressure, pitch bend, clock, active sensing, and of the
// control changes only the modulation wheel (1), the sustain pedal (64) and all notes
// off (123). Every other controller may be a parameter of the instrument's (NRPN, bank
// select, or one a controller keyboard maps), and keeps its place after the dump.
bool neutral(const std::vector<QByteArray>& messages) {
    for (const QByteArray& m : messages) {
        if (!wholeChannelMessage(m)) return false;
        const auto status = static_cast<unsigned char>(m[0]);
        if ((status & 0xF0) == 0xC0) return false;  // a program change loads the edit buffer
        if ((status & 0xF0) == 0xB0) {
            const auto controller = static_cast<unsigned char>(m[1]);
            if (controller != 1 && controller != 64 && controller != 123) return false;
        }
    }
    return !messages.empty();
}

}  // namespace

MidiOutQueue::Owner MidiOutQueue::s_owner = nullptr;

MidiOutQueue::PiMutex::PiMutex(bool recursive) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
    if (recursive) pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}
MidiOutQueue::PiMutex::~PiMutex() { pthread_mutex_destroy(&m_mutex); }
void MidiOutQueue::PiMutex::lock() { pthread_mutex_lock(&m_mutex); }
void MidiOutQueue::PiMutex::unlock() { pthread_mutex_unlock(&m_mutex); }
bool MidiOutQueue::PiMutex::try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }

MidiOutQueue& MidiOutQueue::instance() {
    static auto* queue = new MidiOutQueue;
    // Its own sender stops where a destroyed queue's would have: before the statics it
    // may use go.
    static const struct StopAtExit {
        ~StopAtExit() { queue->stopSenderAtExit(); }
    } stop;
    return *queue;
}

MidiOutQueue::MidiOutQueue() = default;

void MidiOutQueue::stopSenderAtExit() {
    {
        std::lock_guard lock(m_mutex);
        m_items.clear();
        m_abortCurrent = true;
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

// ------------------------------------------------------------------ owners

MidiOutQueue::OwnerScope::OwnerScope(Owner owner) : m_previous(s_owner) { s_owner = owner; }
MidiOutQueue::OwnerScope::~OwnerScope() { s_owner = m_previous; }
MidiOutQueue::Owner MidiOutQueue::currentOwner() { return s_owner; }

// ------------------------------------------------------------------ queueing

MidiOutQueue::Ticket MidiOutQueue::sysex(const QByteArray& message) { return enqueue(sysexItem(message)); }

MidiOutQueue::Ticket MidiOutQueue::editBufferDump(const QByteArray& message) {
    Item item = sysexItem(message);
    item.editBuffer = true;
    return enqueue(std::move(item));
}

MidiOutQueue::Item MidiOutQueue::sysexItem(const QByteArray& message) {
    Item item;
    item.messages.push_back(message);
    const qsizetype length = message.size();
    if (Declarations::MACX) {
        if (length >= 50) {
            // Small slices a millisecond apart: some interfaces lose bytes otherwise.
            item.slice =
                MIDI_Module::MIDI_OUT_STRING.left(2).compare(QLatin1String("OB"), Qt::CaseInsensitive) == 0 ? 12 : 3;
            item.paced = true;
        }
    } else if (length >= 257) {
        item.slice = 128;
    }
    return item;
}

MidiOutQueue::Ticket MidiOutQueue::shortMessage(const QByteArray& bytes) { return shortMessages({bytes}); }

MidiOutQueue::Ticket MidiOutQueue::shortMessages(const std::vector<QByteArray>& messages) {
    Item item;
    item.messages = messages;
    item.shortMessage = true;
    item.passable = passable(messages);
    item.neutral = neutral(messages);
    return enqueue(std::move(item));
}

MidiOutQueue::Ticket MidiOutQueue::block(const QByteArray& bytes) {
    Item item;
    item.messages.push_back(bytes);
    item.passable = passable(item.messages);
    item.neutral = neutral(item.messages);
    return enqueue(std::move(item));
}

std::vector<QByteArray> MidiOutQueue::Item::pieces() const {
    std::vector<QByteArray> out;
    for (const QByteArray& m : messages) {
        if (slice <= 0 || m.size() <= slice) {
            out.push_back(m);
            continue;
        }
        for (qsizetype at = 0; at < m.size(); at += slice) out.push_back(m.mid(at, slice));
    }
    return out;
}

MidiOutQueue::Ticket MidiOutQueue::enqueue(Item item) {
    item.owner = s_owner;
    bool drainInline = false;
    Ticket id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (item.messages.empty() || (m_holder && m_holder != item.owner) || m_failed || !m_port.isOpen ||
            !m_port.isOpen())
            return 0;
        id = item.id = ++m_lastId;
        if (item.editBuffer && !m_holder)
            placeDumpLocked(std::move(item));
        else
            m_items.push_back(std::move(item));
        drainInline = m_port.drainInline;
    }
    if (drainInline) {
        runInline();
    } else {
        ensureThread();
        m_wake.notify_one();
    }
    return id;
}

void MidiOutQueue::placeDumpLocked(Item dump) {
    const auto ownDump = [&](const Item& i) { return i.editBuffer && i.owner == dump.owner; };
    const auto supersedes = [&](const Item& i) { return ownDump(i) || (i.passable && i.owner == dump.owner); };
    // The run at the end that leaves the edit buffer as it is (the owner's dumps in it
    // are replaced): the new dump may go anywhere before it, and the notes in it then
    // sound with the new dump, a later change than the one they followed.
    size_t run = m_items.size();
    while (run > 0 && (m_items[run - 1].neutral || ownDump(m_items[run - 1]))) --run;
    // Dumps further back are replaced only across what the new dump supersedes (the
    // owner's parameter and program changes): a parameter change after the new dump
    // would undo it, a note before it would sound without the dump it followed.
    size_t from = run;
    while (from > 0 && supersedes(m_items[from - 1])) --from;
    // The new dump takes the place of the oldest of the owner's dumps waiting in the run:
    // what was queued before that one (notes played meanwhile) goes before it still, or
    // a drag's dumps would keep the notes waiting until it ends. Without one there, it
    // goes past what it supersedes, before the first note (or other item that needs the
    // dumps queued before it) of the run.
    size_t at = run;
    while (at < m_items.size() && !ownDump(m_items[at])) ++at;
    if (at == m_items.size()) {
        at = run;
        while (at < m_items.size() && supersedes(m_items[at])) ++at;
    }

    bool any = false;
    for (size_t i = from; i < m_items.size();) {
        if (!ownDump(m_items[i])) {
            ++i;
            continue;
        }
        Item& old = m_items[i];
        dump.replaced.insert(dump.replaced.end(), old.replaced.begin(), old.replaced.end());
        dump.replaced.push_back(old.id);
        for (Callback& c : old.callbacks) dump.callbacks.push_back(std::move(c));
        m_items.erase(m_items.begin() + std::ptrdiff_t(i));
        if (i < at) --at;
        any = true;
    }
    const size_t place = any ? at : m_items.size();
    m_items.insert(m_items.begin() + std::ptrdiff_t(place), std::move(dump));
}

bool MidiOutQueue::handOnToNewerDumpLocked(Item& dump) {
    if (!dump.editBuffer) return false;
    for (Item& next : m_items) {
        if (next.editBuffer && next.owner == dump.owner) {
            next.replaced.insert(next.replaced.end(), dump.replaced.begin(), dump.replaced.end());
            next.replaced.push_back(dump.id);
            for (Callback& c : dump.callbacks) next.callbacks.push_back(std::move(c));
            dump.callbacks.clear();
            return true;
        }
        if (!next.neutral) return false;
    }
    return false;
}

// ------------------------------------------------------------------ asking

const MidiOutQueue::Item* MidiOutQueue::itemOfLocked(Ticket ticket) const {
    if (ticket == 0) return nullptr;
    const auto answers = [ticket](const Item& i) {
        return i.id == ticket || std::find(i.replaced.begin(), i.replaced.end(), ticket) != i.replaced.end();
    };
    if (m_busy && answers(m_current)) return &m_current;
    // A dump may stand before items queued earlier than itself: ids do not grow along the queue.
    const auto it = std::find_if(m_items.begin(), m_items.end(), answers);
    return it != m_items.end() ? &*it : nullptr;
}

bool MidiOutQueue::isPending(Ticket ticket) const {
    std::lock_guard lock(m_mutex);
    return itemOfLocked(ticket) != nullptr;
}

void MidiOutQueue::whenSent(Ticket ticket, QObject* context, std::function<void(bool)> done) {
    if (!done) return;
    bool sent = false;
    {
        std::lock_guard lock(m_mutex);
        if (Item* item = itemOfLocked(ticket)) {
            item->callbacks.push_back({context, context != nullptr, std::move(done)});
            return;
        }
        sent = ticket != 0 && ticket <= m_lastId && !m_dropped.count(ticket);
    }
    std::vector<Finished> finished;
    finished.push_back({{Callback{context, context != nullptr, std::move(done)}}, sent});
    deliver(std::move(finished));
}

bool MidiOutQueue::waitIdle(int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(m_mutex);
    while (m_busy || !m_items.empty())
        if (m_idle.wait_until(lock, until) == std::cv_status::timeout) return !m_busy && m_items.empty();
    return true;
}

// ------------------------------------------------------------------ cancel and hold

void MidiOutQueue::cancel(Owner owner) {
    std::vector<Finished> finished;
    bool closing = false;
    bool drainInline = false;
    {
        std::lock_guard lock(m_mutex);
        // The owner's parts that go on with the message the wire is left inside still go,
        // up to that message's end: the instrument would take whatever came next as part
        // of it. The item on the wire finishes whole: its last status byte tells where it
        // leaves the wire (without one, the wire stays as it is now).
        bool inside = m_busy ? insideSysexAfter(m_current.messages, m_inSysex) : m_inSysex;
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (it->owner != owner) {
                inside = insideSysexAfter(it->messages, inside);
                ++it;
            } else if (inside) {
                inside = !keepToSysexEnd(*it);
                ++it;
            } else {
                finishLocked(*it, false, finished);
                it = m_items.erase(it);
            }
        }
        // A message the owner never ended is closed here.
        const Item* last = !m_items.empty() ? &m_items.back() : (m_busy ? &m_current : nullptr);
        if (inside && last && last->owner == owner && !m_failed) {
            Item end;
            end.id = ++m_lastId;
            end.owner = owner;
            end.messages.push_back(QByteArray(1, '\xF7'));
            m_items.push_back(std::move(end));
            closing = true;
            drainInline = m_port.drainInline;
        }
    }
    m_idle.notify_all();
    if (closing) {
        if (drainInline)
            runInline();
        else
            m_wake.notify_one();
    }
    deliver(std::move(finished));
}

bool MidiOutQueue::hold(Owner owner) {
    std::lock_guard lock(m_mutex);
    if (m_holder && m_holder != owner) return false;
    m_holder = owner;
    return true;
}

void MidiOutQueue::release(Owner owner) {
    std::lock_guard lock(m_mutex);
    if (m_holder == owner) m_holder = nullptr;
}

MidiOutQueue::Owner MidiOutQueue::holder() const {
    std::lock_guard lock(m_mutex);
    return m_holder;
}

void MidiOutQueue::atQuit(QObject* context, std::function<void()> fn) {
    if (!fn) return;
    dropGoneAtQuit();  // windows made and closed many times leave no trail
    m_atQuit.push_back({context, context != nullptr, [fn = std::move(fn)](bool) { fn(); }});
}

void MidiOutQueue::dropGoneAtQuit() {
    m_atQuit.erase(std::remove_if(m_atQuit.begin(), m_atQuit.end(), [](const Callback& c) { return c.bound && !c.context; }),
                   m_atQuit.end());
}

// ------------------------------------------------------------------ back end

void MidiOutQueue::setPort(Port port) {
    bool threaded;
    {
        auto portLock = lockPort();
        std::lock_guard lock(m_mutex);
        m_port = std::move(port);
        m_failed = false;
        m_inSysex = false;
        m_stop = false;
        threaded = !m_port.drainInline;
    }
    // Started now, so that the first message does not wait for it.
    if (threaded) ensureThread();
}

void MidiOutQueue::leavingPort(const QString& from, const QString& to) {
    if (from.isEmpty() || from.compare(to, Qt::CaseInsensitive) == 0) return;
    auto portLock = lockPort();  // no piece is being handed over meanwhile
    std::function<bool(const QByteArray&, bool)> send;
    std::function<bool()> closeMessage;
    {
        std::lock_guard lock(m_mutex);
        if (!m_inSysex || m_failed) return;
        m_inSysex = false;
        send = m_port.send;
        closeMessage = m_port.closeMessage;
    }
    const bool closed = closeMessage ? closeMessage() : send && send(QByteArray(1, '\xF7'), false);
    std::fprintf(stderr,
                 closed ? "da1editor: the MIDI output was changed within a SysEx message; it was closed with F7 on the port "
                          "it went to\n"
                        : "da1editor: the MIDI output was changed within a SysEx message; the F7 that closes it could not be "
                          "sent\n");
    std::fflush(stderr);
}

void MidiOutQueue::outputChanged(bool samePort) {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_mutex);
        m_failed = false;
        if (!samePort) {
            dropAllLocked("the MIDI output was closed", finished);
            m_inSysex = false;
        }
    }
    m_idle.notify_all();
    deliver(std::move(finished));
}

bool MidiOutQueue::shutDown(int timeoutMs, int onWireMs) {
    // Sends that windows still hold back go in now, or are dropped by their owners.
    dropGoneAtQuit();
    const std::vector<Callback> callbacks = m_atQuit;
    for (const Callback& c : callbacks) c(true);

    std::vector<Finished> finished;
    if (!waitIdle(timeoutMs)) {
        // Past the bound nothing more starts: the item on the wire (one part of a long
        // message at most) finishes, what waits is dropped, and a SysEx message left open
        // is closed at once with F7, so that the instrument drops it and parses what
        // comes next. The F7 goes the way of every other byte, after the last one sent.
        bool closeMessage = false, drainInline = false;
        {
            std::unique_lock lock(m_mutex);
            m_closing = true;
            drainInline = m_port.drainInline;
            // Drained inline, an item is on the wire only when this was called from
            // inside its sending; it is not waited for then.
            if (!drainInline && !m_idle.wait_for(lock, std::chrono::milliseconds(onWireMs), [&] { return !m_busy; }))
                return leaveSender(lock, finished, "the MIDI output did not take its last message");
            dropWaitingAtQuitLocked(finished);
            if (m_inSysex && !m_busy && !m_failed) {
                Item end;
                end.id = ++m_lastId;
                end.messages.push_back(QByteArray(1, '\xF7'));
                m_items.push_back(std::move(end));
                m_closing = false;  // the F7 alone may go
                closeMessage = true;
            }
        }
        if (closeMessage) {
            if (drainInline)
                runInline();
            else
                m_wake.notify_one();
            if (waitIdle(kCloseWaitMs)) {
                std::fprintf(stderr, "da1editor: quitting; a SysEx message cut short at the bound was closed with F7\n");
                std::fflush(stderr);
            } else if (!drainInline) {
                std::unique_lock lock(m_mutex);
                // The output does not take even the F7: its sender is not waited for.
                if (m_busy)
                    return leaveSender(lock, finished, "the MIDI output did not take the F7 that closes its last message");
                // Not started yet: it never will, and the sender ends at once.
                dropWaitingAtQuitLocked(finished);
                m_stop = true;
            }
        }
    }
    {
        std::lock_guard lock(m_mutex);
        dropWaitingAtQuitLocked(finished);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
        m_closing = false;
        m_holder = nullptr;
    }
    m_idle.notify_all();
    deliver(std::move(finished));
    return true;
}

bool MidiOutQueue::leaveSender(std::unique_lock<PiMutex>& lock, std::vector<Finished>& finished, const char* why) {
    leaveSenderLocked(finished);
    std::fprintf(stderr, "da1editor: quitting; %s\n", why);
    std::fflush(stderr);
    lock.unlock();
    m_idle.notify_all();
    deliver(std::move(finished));
    return false;
}

void MidiOutQueue::leaveSenderLocked(std::vector<Finished>& out) {
    // The output never came back from its piece (a stalled interface): the sender is
    // left where it waits, with the port it uses.
    dropWaitingAtQuitLocked(out);
    m_failed = true;
    m_stop = true;
    // Never joined, so never destroyed either; it ends once it comes back.
    leaveForProcessEnd({new std::thread(std::move(m_thread))});
    ++m_senderRun;
    m_busy = false;
    m_current = Item();
    m_closing = false;
    m_holder = nullptr;
}

void MidiOutQueue::leaveForProcessEnd(std::initializer_list<const void*> things) {
    static auto* left = new std::vector<const void*>;
    static std::mutex lock;
    std::lock_guard hold(lock);
    left->insert(left->end(), things);
}

MidiOutQueue::Clock::time_point MidiOutQueue::lastPieceAt() const {
    std::lock_guard lock(m_mutex);
    return m_lastPiece;
}

MidiOutQueue::Repeats MidiOutQueue::repeats() const {
    std::lock_guard lock(m_mutex);
    return m_repeats;
}

uint64_t MidiOutQueue::dumpsBegun() const {
    std::lock_guard lock(m_mutex);
    return m_dumpsBegun;
}

// ------------------------------------------------------------------ draining

MidiOutQueue::Piece MidiOutQueue::sendPiece(const QByteArray& piece, bool shortMessage) {
    std::function<void(qsizetype)> awaitReady;
    std::function<bool(qsizetype)> ready;
    {
        std::lock_guard lock(m_mutex);
        awaitReady = m_port.awaitReady;
        ready = m_port.ready;
    }
    // Every wait is made here, without the port lock: the event loop may want it to
    // change the output meanwhile. A change that came between the wait and the lock is
    // waited for again (a few rounds at most: the wait itself is bounded).
    std::unique_lock<PiMutex> portLock;
    for (int round = 0;; ++round) {
        if (awaitReady) awaitReady(piece.size());
        portLock = lockPort();
        if (!ready || round >= kReadyRounds || ready(piece.size())) break;
        portLock.unlock();
    }
    {
        // Looked at under the port lock: once the back end has changed the port, no
        // further piece of the item goes anywhere.
        std::lock_guard lock(m_mutex);
        if (m_abortCurrent) return Piece::Aborted;
    }
    const bool ok = m_port.send ? m_port.send(piece, shortMessage) : false;
    std::lock_guard lock(m_mutex);
    m_lastPiece = Clock::now();
    if (!ok) return Piece::Failed;
    m_inSysex = insideSysexAfter(piece, m_inSysex);
    return Piece::Sent;
}

void MidiOutQueue::dropWaitingAtQuitLocked(std::vector<Finished>& out) {
    if (m_items.empty()) return;
    std::fprintf(stderr, "da1editor: quitting; %zu MIDI message(s) still queued were not sent\n", m_items.size());
    std::fflush(stderr);
    for (Item& item : m_items) finishLocked(item, false, out);
    m_items.clear();
}

MidiOutQueue::Piece MidiOutQueue::sendPieces(const std::vector<QByteArray>& pieces, bool shortMessage, bool paced,
                                              bool onClock, bool& left) {
    Piece result = Piece::Sent;
    for (const QByteArray& piece : pieces) {
        if (onClock) {
            // The pause after the previous piece, of this item or the one before.
            Clock::time_point readyAt;
            {
                std::lock_guard lock(m_mutex);
                readyAt = m_readyAt;
            }
            if (Clock::now() < readyAt) {
                // Even a real-time thread wakes some tens of microseconds late, once per
                // slice: the last stretch is waited out awake.
                std::this_thread::sleep_until(readyAt - (m_realTime ? kSpinRealTime : kSpin));
                while (Clock::now() < readyAt) std::this_thread::yield();
            }
        }
        result = sendPiece(piece, shortMessage);
        if (onClock && leftAtQuit()) {
            left = true;
            return result;
        }
        if (result != Piece::Sent) break;
        if (!paced) continue;
        if (onClock) {
            std::lock_guard lock(m_mutex);
            m_readyAt = m_lastPiece + kPause;
        } else if (m_port.pause) {
            m_port.pause(0.001);
        }
    }
    return result;
}

bool MidiOutQueue::mayRepeat(int round, Owner owner) const {
    std::lock_guard lock(m_mutex);
    return round < kRepeatBound && !m_closing && !(m_holder && m_holder == owner);
}

MidiOutQueue::Spell MidiOutQueue::awaitSpellOver(const std::function<bool()>& lateSpell, Clock::duration& budget) {
    if (!lateSpell) return Spell::Over;
    const auto start = Clock::now();
    const auto until = start + budget;
    Spell result = Spell::Over;
    while (lateSpell()) {
        if (leftAtQuit()) return Spell::Left;
        {
            std::lock_guard lock(m_mutex);
            if (m_closing) break;  // the quit's bound is past: what closes the message goes at once
        }
        if (Clock::now() >= until) {
            result = Spell::Endless;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    budget -= std::min(budget, Clock::now() - start);
    return leftAtQuit() ? Spell::Left : result;
}

void MidiOutQueue::sendCurrent(bool onClock) {
    std::vector<QByteArray> pieces;
    bool shortMessage;
    bool paced;
    Owner owner;
    std::function<uint64_t()> lateCycles;
    std::function<void()> awaitDelivered;
    std::function<bool()> lateSpell;
    bool sysex;
    qsizetype bytes = 0;
    {
        std::lock_guard lock(m_mutex);
        pieces = m_current.pieces();
        shortMessage = m_current.shortMessage;
        paced = m_current.paced;
        owner = m_current.owner;
        lateCycles = m_port.lateCycles;
        awaitDelivered = m_port.awaitDelivered;
        lateSpell = m_port.lateSpell;
        sysex = std::any_of(m_current.messages.begin(), m_current.messages.end(),
                            [](const QByteArray& m) { return m.contains('\xF0'); });
        for (const QByteArray& m : m_current.messages) bytes += m.size();
    }
    // A message in one piece is lost whole or not at all; one in several may arrive cut.
    const bool checked = onClock && lateCycles && awaitDelivered && pieces.size() > 1 && sysex;
    Piece result = Piece::Sent;
    bool whole = true;
    bool left = false;
    Clock::duration spellBudget = std::chrono::milliseconds(kSpellWaitMs);
    for (int round = 0;; ++round) {
        const uint64_t mark = checked ? lateCycles() : 0;
        result = sendPieces(pieces, shortMessage, paced, onClock, left);
        if (left) return;
        if (result != Piece::Sent || !checked) break;
        awaitDelivered();
        if (leftAtQuit()) return;
        if (lateCycles() == mark) break;
        bool handedOn;
        {
            std::lock_guard lock(m_mutex);
            // A newer dump of the sender that waits with nothing but notes and the like
            // before it sets the whole edit buffer again: it answers for this one.
            handedOn = handOnToNewerDumpLocked(m_current);
            if (handedOn) {
                m_current.id = 0;
                m_current.replaced.clear();
            }
        }
        const auto giveUp = [&] {
            whole = false;
            std::fprintf(stderr,
                         "da1editor: the JACK server reported a late cycle while a SysEx message of %lld bytes went out; "
                         "it may have arrived cut\n",
                         static_cast<long long>(bytes));
            std::fflush(stderr);
        };
        bool repeat = !handedOn && mayRepeat(round, owner);
        if (!handedOn && !repeat) giveUp();
        // The receiver may be left inside the message: it is closed before anything else
        // goes, once the receiver is back (or the F7 would be lost unnoticed too).
        const Spell spell = awaitSpellOver(lateSpell, spellBudget);
        if (spell == Spell::Left) return;
        if (repeat && (spell == Spell::Endless || !mayRepeat(round, owner))) {
            repeat = false;  // a client stays away, or the quit came meanwhile
            giveUp();
        }
        result = sendPieces({QByteArray(1, '\xF7')}, false, paced, onClock, left);
        if (left) return;
        if (result != Piece::Sent || !repeat) break;
        std::lock_guard lock(m_mutex);
        ++m_repeats.total;
        m_repeats.most = std::max(m_repeats.most, round + 1);
    }
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_mutex);
        if (result == Piece::Failed) {
            dropAllLocked("the MIDI output failed", finished);
            m_failed = true;
        } else if (result == Piece::Sent) {
            finishLocked(m_current, whole && !m_current.cutShort, finished);
        }
        m_busy = false;
        m_current = Item();
    }
    m_idle.notify_all();
    deliver(std::move(finished));
}

bool MidiOutQueue::mayStartLocked() const { return !m_items.empty() && !m_closing; }

bool MidiOutQueue::takeNextLocked() {
    if (!mayStartLocked()) return false;
    m_current = std::move(m_items.front());
    m_items.pop_front();
    if (m_current.editBuffer) ++m_dumpsBegun;
    m_busy = true;
    m_abortCurrent = false;
    return true;
}

bool MidiOutQueue::keepToSysexEnd(Item& item) {
    for (size_t m = 0; m < item.messages.size(); ++m) {
        QByteArray& bytes = item.messages[m];
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80 || b >= 0xF8) continue;
            // F7 ends the message; another status byte is replaced by the F7 it lacks.
            const bool isEnd = b == 0xF7;
            if (!isEnd || i + 1 < bytes.size() || m + 1 < item.messages.size()) {
                bytes.truncate(i);
                bytes.append('\xF7');
                item.messages.resize(m + 1);
                item.cutShort = true;
                item.editBuffer = false;  // no longer a whole dump
            }
            return true;
        }
    }
    return false;
}

void MidiOutQueue::runInline() {
    {
        std::lock_guard lock(m_mutex);
        // A message queued while one is being handed over (the instrument's answer
        // arriving at once) waits its turn.
        if (m_inlineRunning) return;
        m_inlineRunning = true;
    }
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_port.drainInline || !takeNextLocked()) {
                m_inlineRunning = false;
                return;
            }
        }
        sendCurrent(false);
    }
}

void MidiOutQueue::ensureThread() {
    if (m_thread.joinable()) return;
    m_thread = std::thread([this, run = m_senderRun] { threadMain(run); });
}

namespace {
thread_local uint64_t t_senderRun = 0;  // the run of the sender thread this is
}

bool MidiOutQueue::leftAtQuit() const {
    std::lock_guard lock(m_mutex);
    return t_senderRun != m_senderRun;
}

void MidiOutQueue::threadMain(uint64_t run) {
    t_senderRun = run;
#ifdef __linux__
    // Wake up on time for the pauses between slices (the default slack is 50 us).
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // Where the system allows it, the sender runs ahead of ordinary work, as MIDI and
    // audio threads do, so that a busy machine does not stretch the pauses; it sleeps
    // between slices, so it takes no time from others. Refused: it runs as it is.
    sched_param param{};
    param.sched_priority = 10;
    m_realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
#endif
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || mayStartLocked() || run != m_senderRun; });
            if (run != m_senderRun) return;  // left at quit; another runs now
            if (!takeNextLocked()) return;   // stopping with nothing more to send
        }
        sendCurrent(true);
    }
}

void MidiOutQueue::noteDropped(Ticket id) {
    m_dropped.insert(id);
    while (m_dropped.size() > kDroppedKept) m_dropped.erase(m_dropped.begin());
}

void MidiOutQueue::finishLocked(Item& item, bool sent, std::vector<Finished>& out) {
    if (!sent) {
        noteDropped(item.id);
        for (Ticket t : item.replaced) noteDropped(t);
    }
    if (!item.callbacks.empty()) out.push_back({std::move(item.callbacks), sent});
    item.callbacks.clear();
}

void MidiOutQueue::dropAllLocked(const char* reason, std::vector<Finished>& out) {
    const size_t count = m_items.size() + (m_busy ? 1 : 0);
    if (m_busy) {
        m_abortCurrent = true;
        finishLocked(m_current, false, out);
    }
    for (Item& item : m_items) finishLocked(item, false, out);
    m_items.clear();
    if (count > 0) {
        std::fprintf(stderr, "da1editor: %s; %zu queued MIDI message(s) not sent\n", reason, count);
        std::fflush(stderr);
    }
}

void MidiOutQueue::deliver(std::vector<Finished> finished) {
    if (finished.empty()) return;
    // Always from the event loop, on the thread of the queue's own object (the UI thread).
    QMetaObject::invokeMethod(
        &m_notifier,
        [finished = std::move(finished)]() {
            for (const Finished& f : finished)
                for (const Callback& c : f.callbacks) c(f.sent);
        },
        Qt::QueuedConnection);
}
