#pragma once
// The editor's MIDI output port on JACK: a client of its own with one port, whose cycles
// hand on what the sender wrote, whole pieces only.
//
// A piece that does not fit into what is left of a cycle's port buffer waits for the
// next cycle instead of being dropped, so however many cycles the client misses (a busy
// machine, a late thread), nothing written is lost on the way out; and no cycle hands on
// more than a quarter of the buffer, so a receiver is never flooded after such a gap.
// The pacing counts this client's own cycles and what still waits for them.
#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace LinuxMidi {

class JackOutput {
public:
    // On the JACK thread: the client opened under `clientName`, its port `portName` made
    // and the client active; null when any of it failed.
    static std::unique_ptr<JackOutput> open(const char* clientName, const std::string& portName);
    // On the JACK thread: the client stops and closes (or, through a server that is gone,
    // is left for the process end with its buffer). What the sender may still look at
    // stays until the object goes, on whatever thread.
    void close();
    // Closes first where nobody did (the process end).
    ~JackOutput();
    JackOutput(const JackOutput&) = delete;
    JackOutput& operator=(const JackOutput&) = delete;

    // On the JACK thread: the client stops its cycles, and with them every connection of
    // its port goes (taken away while no cycle of it runs), or runs them again; run() is
    // false when the client could not run again.
    void stop();
    bool run();

    // The port's full name ("client:port").
    const std::string& portName() const { return m_portName; }

    // ---- the sender's thread
    // Queues one piece for the next cycles; false when it does not fit (nothing queued).
    bool write(const QByteArray& bytes);
    // What was written and no cycle has taken yet, counted as the port buffer counts it.
    size_t pending() const { return m_pending.load(std::memory_order_acquire); }
    // What a piece of `size` bytes takes of a port buffer.
    static size_t weight(size_t size);

    // ---- any thread
    // Cycles this client has run.
    uint64_t cycles() const { return m_cycles.load(std::memory_order_acquire); }
    // The cycle that last took something written.
    uint64_t lastTake() const { return m_lastTake.load(std::memory_order_acquire); }
    // A piece larger than a whole port buffer was thrown away (it could never go), since
    // the port was last connected.
    bool failed() const { return m_failed.load(); }
    // A port connected (again): what failed before does not hold against what comes now.
    void clearFailure() { m_failed = false; }
    // With no writer at work (the wire's lock held): what was written so far and no cycle
    // has taken goes nowhere; the next cycles pass over it. For what was meant for a port
    // that is being left while this client ran no cycles: it never goes to the next one.
    void dropWaiting() { m_dropTo.store(m_written.load(std::memory_order_acquire), std::memory_order_release); }

private:
    JackOutput() = default;
    static int onProcess(uint32_t frames, void* self);
    int process(uint32_t frames);

    void* m_client = nullptr;  // jack_client_t
    void* m_port = nullptr;    // jack_port_t
    void* m_ring = nullptr;    // jack_ringbuffer_t
    std::string m_portName;
    std::atomic<size_t> m_pending{0};
    std::atomic<uint64_t> m_cycles{0};
    std::atomic<uint64_t> m_lastTake{0};
    std::atomic<bool> m_failed{false};
    // Bytes of the ring (sizes included) written in all, and read in all (the cycles'
    // own); the cycles pass over what lies before m_dropTo.
    std::atomic<uint64_t> m_written{0};
    uint64_t m_read = 0;
    std::atomic<uint64_t> m_dropTo{0};
    bool m_left = false;   // left with a server that is gone: the buffer stays
    bool m_running = false;  // active (the JACK thread's)
    bool m_named = false;  // the client's thread bears its name (JACK's thread)
};

}  // namespace LinuxMidi
