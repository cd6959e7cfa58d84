#pragma once
// The ports the editor opens (on ALSA through RtMidi, on JACK as clients of its own),
// and the pacing of what it writes to them.
#include <rtmidi/RtMidi.h>

#include <QByteArray>
#include <QSocketNotifier>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/InputAssembly.h"
#include "platform/midi/JackInput.h"
#include "platform/midi/JackOutput.h"
#include "platform/midi/LinuxMidiLayer.h"

namespace LinuxMidi {

// One port the editor opens, in one direction, kept for the session: on JACK one client
// whose one port, once made, stays for the session and is connected to whichever port is
// chosen (no client open, no port made or unmade: a port unmade under a running callback
// may be read after it has gone). On JACK both are the editor's own (JackInput,
// JackOutput), whose port is made before the client is active and goes only after it has
// stopped; the output loses no piece when its client misses cycles. On ALSA both are
// RtMidi objects.
//
// What an input's port delivers is made into whole messages on the service's thread and
// kept in a ring of fixed size for the event loop, which reads it when woken (see
// InputConnection).
//
// The event loop says which port it wants and goes on. On JACK the JACK thread then
// catches up with the last choice: a port chosen, and chosen away before the JACK
// thread came to it, is never opened, and however quickly the choices come, one job per
// wire waits at most. On ALSA the port changes at once.
class Wire : public std::enable_shared_from_this<Wire> {
public:
    Wire(RtMidi::Api api, bool source);
    ~Wire();
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    RtMidi::Api api() const { return m_api; }

    // ---- event loop
    // The port to have open (empty: none). What arrives on an input's port is handed on
    // (see next()) once that port is open, and nothing from now until then.
    void choose(const std::string& raw);
    // False when the port chosen is known not to open (on ALSA at once; on JACK only
    // once the JACK thread has been there).
    bool mayOpen() const;
    // At the end of the wire's use: its port closes and its object goes (on the JACK
    // thread), or, through a JACK server that is gone, is left for the process end.
    void retire();
    // Where the port chosen is open but its connection is gone (another program removed
    // it): connected again on the JACK thread, the sender waiting for it as for a choice;
    // the port's other connections stay. Nothing on ALSA.
    void reconnect();

    // An output, on the event loop before the port is left: an F7 goes after what was
    // written, to the port that went to (on JACK, as the JACK thread next catches up,
    // before the port changes). False when it cannot.
    bool closeMessage();

    // ---- the sender's thread (an output)
    // Whether `size` bytes may be written now: on JACK, while what waits for the output's
    // own cycles is less than one cycle's share (always on ALSA).
    bool roomFor(qsizetype size);
    // Until there is room: the output's own next cycles (bounded, as every wait for the
    // server).
    void awaitRoom(qsizetype size);
    // Writes the bytes to the open port at once; false when none is open or it failed.
    bool send(const QByteArray& bytes);

    // ---- an input
    // On the service's thread: one event or message as the service delivers it.
    void take(const unsigned char* bytes, size_t size);
    // On the event loop: a descriptor that turns readable when messages wait; woken()
    // once it did, then the messages in turn for the port chosen last (false when none
    // waits). A message that arrived for an earlier choice is dropped.
    int wakeDescriptor() const { return m_wakeup ? m_wakeup->descriptor() : -1; }
    void woken();
    bool next(QByteArray& message);

private:
    struct Choice {
        std::string raw;
        uint64_t generation = 0;
        bool recheck = false;  // the same port again: connected where its connection is gone
    };
    void catchUp();                          // JACK thread, or where chosen on ALSA
    bool openNow(const std::string& raw);    // under m_wire
    bool connectNow(const std::string& raw); // under m_wire, JACK: the port made, connected to raw alone
    bool recheckNow(const std::string& raw); // under m_wire, JACK: connected to raw again where it is not
    bool drainNow();                         // under m_wire, JACK: what an output was given has left (false: its cycles stalled)
    // JACK output: until `done` holds, while the output's client runs its cycles; false
    // when the server is gone, or the output's client ran no cycle for the bound.
    bool awaitOutputCycles(const std::function<bool()>& done);
    void closeNow();                         // under m_wire
    bool makeObject();                       // under m_wire
    void dropObject();                       // under m_wire

    const RtMidi::Api m_api;
    const bool m_source;

    // Under the layer's state lock (see LinuxMidiWire.cpp).
    Choice m_want;
    Choice m_have;
    bool m_haveOpen = false;
    bool m_queued = false;  // a catch-up job is posted and has not ended

    // The port's object: made and changed with m_wire held (on JACK by the JACK thread),
    // written to by the sender with it held.
    std::mutex m_wire;
    std::unique_ptr<RtMidiIn> m_in;        // ALSA
    std::unique_ptr<RtMidiOut> m_out;      // ALSA
    // JACK: made once, before the wire first counts as open, and kept until the wire goes
    // (closed on the JACK thread when it retires), so the sender may look at it whenever
    // the wire is open.
    std::unique_ptr<JackOutput> m_jackOut;
    std::unique_ptr<JackInput> m_jackIn;
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_closeMessage{false};  // JACK: an F7 to write before the port changes
    const std::string m_portName;  // this wire's port's own name, one in the process
    std::string m_ownPort;         // JACK: the full name of the port once made

    // An input: what the service's thread made of what came in, for the event loop.
    // Messages are handed on for the choice they were made under (m_choices) only while
    // the port chosen is open (m_delivering); a new choice starts the assembly afresh.
    static void emitMessage(void* self, const unsigned char* bytes, size_t size);
    std::atomic<uint32_t> m_choices{0};    // choices made (the event loop's)
    std::atomic<bool> m_delivering{false};
    uint32_t m_assembledFor = 0;            // the service's thread
    InputAssembler m_assembler;             // the service's thread
    std::unique_ptr<MessageRing> m_ring;
    std::unique_ptr<Wakeup> m_wakeup;
    std::atomic<uint64_t> m_overflows{0};   // messages the ring had no room for
    uint64_t m_overflowsTold = 0;           // the event loop's

    friend void awaitOutput(qsizetype);
    friend bool outputReady(qsizetype);
    friend void awaitDelivered();
};

// Wires of one direction kept for reuse: whoever opens a port takes one and gives it back
// when done, so the clients the editor has on JACK are the ports it has open at once,
// however often it changes them. Retires its wires when it goes.
class WirePool {
public:
    WirePool(RtMidi::Api api, bool source) : m_api(api), m_source(source) {}
    ~WirePool();
    WirePool(const WirePool&) = delete;
    WirePool& operator=(const WirePool&) = delete;
    RtMidi::Api api() const { return m_api; }
    std::shared_ptr<Wire> take();
    // Its port closes (the wire chooses none).
    void giveBack(std::shared_ptr<Wire> wire);

private:
    const RtMidi::Api m_api;
    const bool m_source;
    std::vector<std::shared_ptr<Wire>> m_idle;
};

// One input connection: every message the port delivers is handed to the sink on the main
// thread, in arrival order, as the wire's descriptor wakes the event loop.
class InputConnection {
public:
    using Sink = std::function<void(const QByteArray&)>;
    InputConnection(std::shared_ptr<WirePool> pool, Sink sink);
    ~InputConnection();
    InputConnection(const InputConnection&) = delete;
    InputConnection& operator=(const InputConnection&) = delete;
    // False when the port is known not to open (on JACK known only later: nothing
    // arrives then).
    bool open(const std::string& raw);
    void close();
    // The port open is connected again where its connection is gone.
    void reconnect();

private:
    void deliver();
    std::shared_ptr<WirePool> m_pool;
    std::shared_ptr<Wire> m_wire;
    Sink m_sink;
    std::unique_ptr<QSocketNotifier> m_wakes;  // on the wire's descriptor, in the main thread
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // gone with the connection
};

// An output port the editor writes to.
class OutputConnection {
public:
    explicit OutputConnection(std::shared_ptr<WirePool> pool) : m_pool(std::move(pool)) {}
    ~OutputConnection() { close(); }
    OutputConnection(const OutputConnection&) = delete;
    OutputConnection& operator=(const OutputConnection&) = delete;
    // Chooses the port with this raw name; false when it is known not to open (on JACK
    // known only later, at the first send). It becomes the output the sender waits for.
    bool open(const std::string& raw);
    void close();
    bool isOpen() const { return m_wire != nullptr; }
    // The port open is connected again where its connection is gone.
    void reconnect();
    // False when the port could not take the bytes. On the sender thread, holding the
    // output queue's port lock: never waits (awaitOutput did the waiting).
    bool send(const QByteArray& bytes);

private:
    std::shared_ptr<WirePool> m_pool;
    std::shared_ptr<Wire> m_wire;
};

}  // namespace LinuxMidi
