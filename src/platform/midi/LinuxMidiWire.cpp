#include "platform/midi/LinuxMidiWire.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/midi/JackGuard.h"
#include "platform/midi/LinuxMidiLayer.h"
#include "platform/midi/LinuxMidiService.h"

namespace LinuxMidi {

namespace {

// What every wire wants and has, and how many have not caught up with their choice: one
// lock for all, held for moments only (never across a call into the service).
struct WireState {
    std::mutex lock;
    std::condition_variable changed;
    int behind = 0;
    std::weak_ptr<Wire> output;  // the output chosen last
};
// Never destroyed: a wire left with a JACK server that is gone may be caught up at the
// process end.
WireState& state() {
    static auto* s = new WireState;
    return *s;
}

// RtMidi's input (ALSA) and the editor's own JACK input.
void onWireInput(double, std::vector<unsigned char>* message, void* data) {
    if (message && !message->empty()) static_cast<Wire*>(data)->take(message->data(), message->size());
}
void onJackInput(const unsigned char* bytes, size_t size, void* data) { static_cast<Wire*>(data)->take(bytes, size); }

// Room for what comes in while the event loop is held up: several seconds of a
// talkative instrument, and the longest SysEx message handed on several times over.
constexpr size_t kInputRing = 4 * kLongestSysex;

void onWireError(RtMidiError::Type type, const std::string&, void* data) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        static_cast<std::atomic<bool>*>(data)->store(true);
}

// Index of a raw port name in the object's listing of the service, or -1.
template <class T>
int rawIndex(T* rt, const std::string& raw) {
    try {
        const unsigned n = rt->getPortCount();
        for (unsigned i = 0; i < n; ++i)
            if (rt->getPortName(i) == raw) return static_cast<int>(i);
    } catch (...) {
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- a wire

namespace {
// Each wire's port has a name of its own ("in", "in 2", ...), by which the JACK thread
// finds it among the editor's clients.
std::string nextPortName(bool source) {
    static std::atomic<int> sources{0}, destinations{0};
    const int n = ++(source ? sources : destinations);
    return std::string(source ? "in" : "out") + (n > 1 ? " " + std::to_string(n) : std::string());
}
}  // namespace

Wire::Wire(RtMidi::Api api, bool source) : m_api(api), m_source(source), m_portName(nextPortName(source)) {
    if (!source) return;
    m_ring = std::make_unique<MessageRing>(kInputRing);
    m_wakeup = std::make_unique<Wakeup>();
}

Wire::~Wire() {
    // Retired wires have let go of their object on the JACK thread; one never retired
    // (ALSA, or a JACK object nobody else may still use) goes here.
    if (!isJack(m_api) || !JackGuard::gone()) dropObject();
}

void Wire::choose(const std::string& raw) {
    WireState& s = state();
    bool post = false;
    {
        std::lock_guard hold(s.lock);
        if (m_want.generation == m_have.generation) ++s.behind;
        m_want.raw = raw;
        ++m_want.generation;
        m_want.recheck = false;
        // Nothing is handed on from here until the port chosen is open, and nothing that
        // was made for an earlier choice.
        m_delivering = false;
        ++m_choices;
        if (!m_source && !raw.empty()) s.output = weak_from_this();
        post = !m_queued;
        m_queued = true;
    }
    if (!post) return;  // the job under way catches up with this choice too
    if (isJack(m_api))
        JackGuard::post([self = shared_from_this()] { self->catchUp(); });
    else
        catchUp();
}

bool Wire::mayOpen() const {
    std::lock_guard hold(state().lock);
    return m_want.generation != m_have.generation || m_haveOpen;
}

void Wire::catchUp() {
    WireState& s = state();
    for (;;) {
        Choice target;
        {
            std::lock_guard hold(s.lock);
            if (m_want.generation == m_have.generation) {
                m_queued = false;
                return;
            }
            target = m_want;
        }
        bool open = false;
        if (isJack(m_api)) {
            std::lock_guard wire(m_wire);
            if (!JackGuard::gone()) open = target.recheck ? recheckNow(target.raw) : connectNow(target.raw);
        } else {
            std::lock_guard wire(m_wire);
            closeNow();
            if (!target.raw.empty()) open = openNow(target.raw);
        }
        std::lock_guard hold(s.lock);
        m_have = target;
        m_haveOpen = open;
        if (m_want.generation == m_have.generation) {
            --s.behind;
            if (open && m_source) m_delivering = true;
        }
        s.changed.notify_all();
    }
}

bool Wire::makeObject() {
    if (m_in || m_out) return true;
    if (isJack(m_api)) return false;  // JACK's ports are the editor's own
    try {
        // RtMidi opens its client as it makes the object, and says so on std::cerr when
        // that fails, before an error callback can be set.
        QuietLibrary quiet;
        if (m_source) {
            m_in = std::make_unique<RtMidiIn>(m_api, kClientName);
            m_in->setErrorCallback(quietRtMidi, nullptr);
            m_in->ignoreTypes(false, false, true);  // SysEx and clock pass; active sensing does not
            m_in->setCallback(&onWireInput, this);
        } else {
            m_out = std::make_unique<RtMidiOut>(m_api, kClientName);
            m_out->setErrorCallback(&onWireError, &m_failed);
        }
    } catch (...) {
        m_in.reset();
        m_out.reset();
        return false;
    }
    JackGuard::answered();
    return true;
}

bool Wire::connectNow(const std::string& raw) {
    if (m_source && !m_jackIn) {
        if (raw.empty()) return false;
        m_jackIn = JackInput::open(kClientName, m_portName, &onJackInput, this);
        if (!m_jackIn) return false;
        m_ownPort = m_jackIn->portName();
    } else if (!m_source && !m_jackOut) {
        if (raw.empty()) return false;
        m_jackOut = JackOutput::open(kClientName, m_portName);
        if (!m_jackOut) return false;
        m_ownPort = m_jackOut->portName();
    }
    // A message the port was left inside is closed where it went, after all of it.
    if (m_closeMessage.exchange(false) && m_jackOut) m_jackOut->write(QByteArray(1, '\xF7'));
    // What the output was given for the port it leaves goes there, or (its cycles stalled)
    // nowhere: never to the port it goes to next.
    if (!drainNow()) m_jackOut->dropWaiting();
    if (m_jackOut) m_jackOut->clearFailure();
    // A connection of the port is taken away only while its client runs no cycle: PipeWire's
    // libjack unmaps what a connection carried on a thread of its own while a cycle may
    // still be reading it, and the editor crashed. Stopping the client takes away all of
    // them, on jackd2 as on PipeWire; the one wanted is made once it runs again.
    const auto stop = [&] { m_source ? m_jackIn->stop() : m_jackOut->stop(); };
    const auto run = [&] { return m_source ? m_jackIn->run() : m_jackOut->run(); };
    if (raw.empty() || jackConnectedBesides(m_ownPort, raw)) stop();
    if (raw.empty() || !run()) return false;
    bool connected = jackConnectAlone(m_ownPort, raw, !m_source);
    // A connection made through PipeWire's libjack carries data only once the server has
    // set it up, a cycle or so after its graph shows it: two cycles let it settle.
    if (connected && JackGuard::cycleFrames() != 0) connected = JackGuard::waitCycles(2);
    return connected && !JackGuard::gone();
}

bool Wire::recheckNow(const std::string& raw) {
    if (m_ownPort.empty() || raw.empty()) return false;
    bool made = false;
    if (m_jackOut) m_jackOut->clearFailure();
    bool connected = jackReconnect(m_ownPort, raw, !m_source, made);
    if (connected && made && JackGuard::cycleFrames() != 0) connected = JackGuard::waitCycles(2);  // as connectNow
    return connected && !JackGuard::gone();
}

bool Wire::drainNow() {
    // What the output was given leaves in its own next cycles, to whatever its port is
    // connected to then: once nothing waits and two of its cycles have run since the last
    // piece was taken, all of it has gone. (Its client may be missing cycles.)
    if (m_source || !m_jackOut) return true;
    JackOutput& out = *m_jackOut;
    return awaitOutputCycles([&] { return out.pending() == 0 && out.cycles() >= out.lastTake() + 2; });
}

bool Wire::awaitOutputCycles(const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    if (!m_jackOut) return false;
    uint64_t own = m_jackOut->cycles(), clock = JackGuard::cycles();
    auto ownSince = Clock::now(), clockSince = ownSince;
    while (!done()) {
        if (JackGuard::gone()) return false;
        const auto now = Clock::now();
        if (const uint64_t c = m_jackOut->cycles(); c != own) {
            own = c;
            ownSince = now;
        }
        if (const uint64_t c = JackGuard::cycles(); c != clock) {
            // The server runs: whatever keeps the output waiting is no unanswered call.
            clock = c;
            clockSince = now;
            JackGuard::answered();
        }
        if (now - clockSince > JackGuard::kAnswerBound && JackGuard::cycleFrames() != 0) {
            JackGuard::markGone("the JACK server stopped answering");
            return false;
        }
        if (now - ownSince > JackGuard::kAnswerBound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool Wire::openNow(const std::string& raw) {
    if (isJack(m_api) && JackGuard::gone()) return false;
    if (!isJack(m_api) && !m_in && !m_out && !alsaOpens()) return false;
    if (!makeObject()) return false;
    m_failed = false;
    bool opened = false;
    try {
        RtMidi* rt = m_source ? static_cast<RtMidi*>(m_in.get()) : static_cast<RtMidi*>(m_out.get());
        const int index = m_source ? rawIndex(m_in.get(), raw) : rawIndex(m_out.get(), raw);
        JackGuard::answered();
        if (index >= 0) {
            rt->openPort(static_cast<unsigned>(index), m_portName);
            JackGuard::answered();
            opened = rt->isPortOpen() && !m_failed;
        }
    } catch (...) {
        opened = false;
    }
    if (!opened) closeNow();
    return opened && !(isJack(m_api) && JackGuard::gone());
}

void Wire::closeNow() {
    if (isJack(m_api) && JackGuard::gone()) return;  // nothing is closed into a gone server
    m_ownPort.clear();
    RtMidi* rt = m_in ? static_cast<RtMidi*>(m_in.get()) : static_cast<RtMidi*>(m_out.get());
    if (!rt || !rt->isPortOpen()) return;
    try {
        rt->closePort();
    } catch (...) {
    }
    JackGuard::answered();
}

void Wire::dropObject() {
    closeNow();
    // An input's thread ends with its object: nothing calls back after this.
    m_in.reset();
    m_out.reset();
    // A JACK port's object stays with the wire: the sender may still look at an output.
    if (m_jackOut) m_jackOut->close();
    if (m_jackIn) m_jackIn->close();
}

void Wire::retire() {
    choose(std::string());
    auto end = [self = shared_from_this()] {
        if (isJack(self->m_api) && JackGuard::gone()) {
            // Its client may not be closed, and libjack's threads may still call into it.
            JackGuard::leave(new std::shared_ptr<Wire>(self));
            return;
        }
        std::lock_guard wire(self->m_wire);
        self->dropObject();
    };
    if (isJack(m_api))
        JackGuard::post(std::move(end));
    else
        end();
}

void Wire::take(const unsigned char* bytes, size_t size) {
    if (!m_ring) return;
    const uint32_t choice = m_choices.load(std::memory_order_acquire);
    if (choice != m_assembledFor) {
        // Another port, or the same one again: what came before is no part of what comes now.
        m_assembler.reset();
        m_assembledFor = choice;
    }
    if (!m_delivering.load(std::memory_order_acquire)) {
        m_assembler.reset();
        return;
    }
    m_assembler.take(bytes, size, &Wire::emitMessage, this);
}

void Wire::emitMessage(void* self, const unsigned char* bytes, size_t size) {
    auto* wire = static_cast<Wire*>(self);
    if (!wire->m_ring->push(wire->m_assembledFor, bytes, size)) {
        wire->m_overflows.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    wire->m_wakeup->raise();
}

void Wire::woken() {
    if (m_wakeup) m_wakeup->consume();
}

bool Wire::next(QByteArray& message) {
    if (!m_ring) return false;
    if (const uint64_t lost = m_overflows.load(std::memory_order_relaxed); lost != m_overflowsTold) {
        std::fprintf(stderr, "da1editor: %llu MIDI message(s) came in faster than the editor could take them and were dropped\n",
                     static_cast<unsigned long long>(lost - m_overflowsTold));
        std::fflush(stderr);
        m_overflowsTold = lost;
    }
    uint32_t choice = 0;
    while (m_ring->pop(choice, message))
        if (choice == m_choices.load(std::memory_order_acquire)) return true;
    return false;
}

void Wire::reconnect() {
    if (!isJack(m_api)) return;
    WireState& s = state();
    bool post = false;
    {
        std::lock_guard hold(s.lock);
        // A choice under way connects anyway; a port that is not open has nothing to keep.
        if (m_want.generation != m_have.generation || !m_haveOpen || m_want.raw.empty()) return;
        ++s.behind;
        ++m_want.generation;
        m_want.recheck = true;
        post = !m_queued;
        m_queued = true;
    }
    if (post) JackGuard::post([self = shared_from_this()] { self->catchUp(); });
}

bool Wire::closeMessage() {
    if (m_source) return false;
    if (!isJack(m_api)) return send(QByteArray(1, '\xF7'));
    // The JACK thread may be catching up with an earlier request (the port asked for again,
    // say), when a write now would be refused: it writes the F7 as it comes to the next.
    if (JackGuard::gone()) return false;
    m_closeMessage = true;
    return true;
}

bool Wire::roomFor(qsizetype size) {
    if (!isJack(m_api) || !m_jackOut) return true;  // none made: the send fails at once
    const size_t pending = m_jackOut->pending();
    const size_t share = std::max<size_t>(JackGuard::cycleFrames(), 64);
    return pending == 0 || pending + JackOutput::weight(static_cast<size_t>(size)) <= share;
}

void Wire::awaitRoom(qsizetype size) {
    if (!roomFor(size)) awaitOutputCycles([&] { return roomFor(size); });
}

bool Wire::send(const QByteArray& bytes) {
    {
        std::lock_guard hold(state().lock);
        if (m_want.generation != m_have.generation || !m_haveOpen) return false;
    }
    if (bytes.isEmpty()) return true;
    if (isJack(m_api) && JackGuard::gone()) return false;
    // Nobody changes the port meanwhile: the event loop chooses ports holding the queue's
    // port lock, which the caller holds, and the JACK thread changes one only to catch up.
    std::lock_guard wire(m_wire);
    if (m_jackOut) return m_jackOut->write(bytes) && !m_jackOut->failed();
    if (!m_out) return false;
    try {
        m_out->sendMessage(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    } catch (...) {
        m_failed = true;
    }
    return !m_failed;
}

// ---------------------------------------------------------------- the sender's waits

void awaitOutput(qsizetype size) {
    WireState& s = state();
    std::shared_ptr<Wire> out;
    {
        std::unique_lock hold(s.lock);
        if (!JackGuard::await(hold, s.changed, [&] { return s.behind == 0; })) return;
        out = s.output.lock();
        if (!out || !out->m_haveOpen) return;
    }
    out->awaitRoom(size);
}

bool outputReady(qsizetype size) {
    WireState& s = state();
    std::shared_ptr<Wire> out;
    {
        std::lock_guard hold(s.lock);
        if (JackGuard::gone()) return true;  // the send fails at once
        if (s.behind != 0) return false;
        out = s.output.lock();
        if (!out || !out->m_haveOpen) return true;
    }
    return out->roomFor(size);
}

bool closeOutputMessage() {
    std::shared_ptr<Wire> out;
    {
        std::lock_guard hold(state().lock);
        out = state().output.lock();
    }
    return out && out->closeMessage();
}

uint64_t lateCycles() { return JackGuard::lateCycles(); }

bool lateSpell() { return JackGuard::inLateSpell(); }

void awaitDelivered() {
    WireState& s = state();
    std::shared_ptr<Wire> out;
    {
        std::lock_guard hold(s.lock);
        out = s.output.lock();
        if (!out || !out->m_haveOpen || !out->m_jackOut) return;
    }
    // A receiver late for the cycle that carried the last piece is noticed by the server
    // as the next cycle begins: two of the output's own cycles after that piece left.
    JackOutput& jack = *out->m_jackOut;
    out->awaitOutputCycles([&] { return jack.pending() == 0 && jack.cycles() >= jack.lastTake() + 2; });
}

// ---------------------------------------------------------------- pool

WirePool::~WirePool() {
    for (const std::shared_ptr<Wire>& w : m_idle) w->retire();
}

std::shared_ptr<Wire> WirePool::take() {
    if (m_idle.empty()) return std::make_shared<Wire>(m_api, m_source);
    std::shared_ptr<Wire> w = std::move(m_idle.back());
    m_idle.pop_back();
    return w;
}

void WirePool::giveBack(std::shared_ptr<Wire> wire) {
    if (!wire) return;
    wire->choose(std::string());
    m_idle.push_back(std::move(wire));
}

// ---------------------------------------------------------------- connections

InputConnection::InputConnection(std::shared_ptr<WirePool> pool, Sink sink)
    : m_pool(std::move(pool)), m_sink(std::move(sink)) {}

InputConnection::~InputConnection() { close(); }

bool InputConnection::open(const std::string& raw) {
    if (!m_pool) return false;
    if (!m_wire) {
        m_wire = m_pool->take();
        if (m_wire->wakeDescriptor() >= 0) {
            m_wakes = std::make_unique<QSocketNotifier>(m_wire->wakeDescriptor(), QSocketNotifier::Read);
            QObject::connect(m_wakes.get(), &QSocketNotifier::activated, [this] { deliver(); });
        }
    }
    m_wire->choose(raw);
    if (m_wire->mayOpen()) return true;
    close();
    return false;
}

void InputConnection::close() {
    // From here on nothing reaches this connection: the wire hands nothing on until it has
    // caught up with its next choice, and nothing made for this one.
    m_wakes.reset();
    if (m_wire) m_pool->giveBack(std::exchange(m_wire, nullptr));
}

void InputConnection::deliver() {
    const std::shared_ptr<Wire> wire = m_wire;
    if (!wire) return;
    const std::weak_ptr<int> life = m_life;
    wire->woken();
    QByteArray message;
    // What the sink does may close this connection, or end it.
    while (wire->next(message)) {
        m_sink(message);
        if (life.expired() || m_wire != wire) return;
    }
}

void InputConnection::reconnect() {
    if (m_wire) m_wire->reconnect();
}

bool OutputConnection::open(const std::string& raw) {
    if (!m_pool) return false;
    if (!m_wire) m_wire = m_pool->take();
    m_wire->choose(raw);
    if (m_wire->mayOpen()) return true;
    close();
    return false;
}

void OutputConnection::close() {
    if (m_wire) m_pool->giveBack(std::exchange(m_wire, nullptr));
}

void OutputConnection::reconnect() {
    if (m_wire) m_wire->reconnect();
}

bool OutputConnection::send(const QByteArray& bytes) { return m_wire && m_wire->send(bytes); }

}  // namespace LinuxMidi
