#pragma once
#include <jack/jack.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace e2e {

// The test's own JACK clients in this process. Once its server is gone, jackd2's libjack
// makes the next client open in the process (which fails) close and free every client the
// process holds, the editor's too: one deactivated or closed after that is freed memory.
// So once the server is gone (a client of these was told, an open found no server, or the
// check given to alsoGoneWhen() says so) nothing more is opened, and what is held is left
// for the process end instead of closed.
jack_client_t* openClient(const char* name, jack_status_t* status = nullptr);
// Deactivated and closed, or left.
void closeClient(jack_client_t* client);
bool serverGone();
// A check of the program's own (its server's process has ended, say).
void alsoGoneWhen(bool (*gone)());

// A client of the run's server with one MIDI output port, as a device or a controller
// keyboard has: what is sent goes out whole in the next cycles, in order.
//
// Its port is made before the client is active, and the client stops before it closes:
// jackd2's libjack walks a client's list of ports, unguarded, on its notification thread
// whenever the graph changes, and a port made or unmade meanwhile on another thread can
// free what that walk reads (RtMidi's ports on JACK are made and unmade that way).
class JackSender {
public:
    JackSender(const std::string& clientName, const std::string& portName);
    ~JackSender();
    JackSender(const JackSender&) = delete;
    JackSender& operator=(const JackSender&) = delete;
    bool ok() const { return m_client != nullptr; }
    // From any thread.
    void send(const QByteArray& bytes);
    // From the next cycle on, `perCycle` events of the one byte each cycle, spread over
    // it after what send() queued, as a fast clock sends (0: none).
    void stream(unsigned char byte, int perCycle);
    // The cycles that carried the stream so far.
    uint64_t streamedCycles() const { return m_streamed.load(); }
    // The cycles of the server in that many seconds.
    uint64_t cyclesIn(int seconds) const;

private:
    static int onProcess(jack_nframes_t frames, void* self);
    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    void* m_ring = nullptr;  // jack_ringbuffer_t
    std::mutex m_writing;
    std::atomic<int> m_streamCount{0};
    std::atomic<unsigned char> m_streamByte{0};
    std::atomic<uint64_t> m_streamed{0};
};

// A device on the JACK graph: one client with an input port and one with an output
// port, both named as given, so the second client gets JACK's "-01" suffix.
class JackPeer {
public:
    explicit JackPeer(const std::string& name);
    ~JackPeer();
    JackSender& sender() { return *m_out; }
    // Whether both its clients opened with their ports.
    bool ok() const { return m_client && m_out && m_out->ok(); }
    void send(const QByteArray& bytes);
    // Every byte received so far, joined, and the number of messages they came in (a
    // SysEx message is one however many events carried it).
    QByteArray received() const;
    int messages() const;
    // Every byte that reached the port so far, of whole messages or not.
    qsizetype arrived() const { return m_arrived.load(); }
    // Byte by byte as they reached the port: the F7s that ended a SysEx message, those
    // that came outside any (a sender closing what it may have left open), and whether
    // the last status byte left it inside a message; the status bytes that came inside a
    // SysEx message (it had no end: a receiver that ends one only at its F7 takes them as
    // part of it), and the data bytes that came with no status byte before them (part of
    // a message without its start).
    int sysexEnds() const { return m_sysexEnds.load(); }
    int strayEnds() const { return m_strayEnds.load(); }
    bool insideSysex() const { return m_insideSysex.load(); }
    int unended() const { return m_unended.load(); }
    int headless() const { return m_headless.load(); }
    void clear();

private:
    static int onProcess(jack_nframes_t frames, void* self);
    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    // The client's thread: the message being made up.
    QByteArray m_message;
    bool m_inSysex = false;
    std::atomic<qsizetype> m_arrived{0};
    std::atomic<int> m_sysexEnds{0}, m_strayEnds{0}, m_unended{0}, m_headless{0};
    std::atomic<bool> m_insideSysex{false};
    bool m_running = false;  // data bytes may follow (a channel message's status, running)
    std::unique_ptr<JackSender> m_out;
    mutable std::mutex m_lock;
    QByteArray m_received;
    int m_messages = 0;
};

}  // namespace e2e
