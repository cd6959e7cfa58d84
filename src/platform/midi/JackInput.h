#pragma once
// The editor's MIDI input port on JACK: a client of its own with one port, whose cycles
// hand each event that arrives to a callback (on the client's own thread).
//
// Its port is made before the client is active and the client stops before it closes:
// jackd2's libjack walks a client's list of ports, unguarded, on its notification
// thread whenever the server's graph changes (the latency notices), and a port made or
// unmade meanwhile on another thread can free what that walk reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace LinuxMidi {

class JackInput {
public:
    // Each event as it arrives (a SysEx message may come in several).
    using Callback = void (*)(const unsigned char* bytes, size_t size, void* data);

    // On the JACK thread: the client opened under `clientName`, its port `portName` made
    // and the client active; null when any of it failed.
    static std::unique_ptr<JackInput> open(const char* clientName, const std::string& portName, Callback callback,
                                           void* data);
    // On the JACK thread: the client stops (nothing is handed on after this) and closes,
    // or, through a server that is gone, is left for the process end.
    void close();
    ~JackInput();
    JackInput(const JackInput&) = delete;
    JackInput& operator=(const JackInput&) = delete;

    // On the JACK thread: the client stops its cycles, and with them every connection of
    // its port goes (taken away while no cycle of it runs), or runs them again; run() is
    // false when the client could not run again.
    void stop();
    bool run();

    // The port's full name ("client:port").
    const std::string& portName() const { return m_portName; }

private:
    JackInput() = default;
    static int onProcess(uint32_t frames, void* self);
    int process(uint32_t frames);

    void* m_client = nullptr;  // jack_client_t
    void* m_port = nullptr;    // jack_port_t
    std::string m_portName;
    Callback m_callback = nullptr;
    void* m_data = nullptr;
    bool m_running = false;  // active (the JACK thread's)
    bool m_named = false;  // the client's thread bears its name
};

}  // namespace LinuxMidi
