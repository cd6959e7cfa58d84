#pragma once
// What a MIDI service hands over on its own thread (a JACK event, or a message of
// RtMidi's ALSA input) made into the messages the receive parser reads, and kept for
// the event loop. Nothing here grows, allocates or takes a lock after it is made: the
// service's thread may be a JACK process thread.
#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace LinuxMidi {

// The longest SysEx message handed on, as long as the receive parser assembles; a
// longer one is dropped whole (the instrument's longest is a 1184-byte program dump).
constexpr size_t kLongestSysex = 64 * 1024;

// Makes whole messages of what comes in, on the service's thread:
// - a SysEx message is handed on whole at its F7, however many events carried it;
// - a status byte other than real-time ends an unfinished SysEx: its bytes are dropped
//   and a new message starts there, so that nothing after a cut (a cable pulled
//   mid-dump, a dump's tail lost in a missed cycle) is lost with it, also where the
//   service itself joins the cut to what came next (RtMidi's ALSA input does);
// - a real-time byte (F8-FF) is handed on alone, from inside a SysEx too; active
//   sensing (FE) is not handed on;
// - anything else goes on as the event carried it (a packet of several control changes
//   stays one), up to an F0 in it; data bytes outside any SysEx are dropped.
class InputAssembler {
public:
    using Emit = void (*)(void* data, const unsigned char* bytes, size_t size);

    InputAssembler();
    // One event or message as the service hands it over.
    void take(const unsigned char* bytes, size_t size, Emit handOn, void* data);
    // Another port, or nobody listening: an unfinished SysEx goes.
    void reset();

private:
    std::unique_ptr<unsigned char[]> m_sysex;
    size_t m_length = 0;
    bool m_inSysex = false;
    bool m_tooLong = false;  // the SysEx under way is past kLongestSysex: dropped at its end
};

// Whole messages from one writer thread to one reader thread, in order, each with a tag
// (what the writer was delivering for), in room of a fixed size taken at the start.
class MessageRing {
public:
    explicit MessageRing(size_t capacity);
    // ---- the writer
    // False when it does not fit now (nothing is written).
    bool push(uint32_t tag, const unsigned char* bytes, size_t size);
    // ---- the reader
    // The oldest message; false when there is none.
    bool pop(uint32_t& tag, QByteArray& message);

private:
    void copyIn(size_t at, const void* from, size_t size);
    void copyOut(size_t at, void* to, size_t size) const;
    const size_t m_capacity;  // a power of two
    std::unique_ptr<unsigned char[]> m_bytes;
    std::atomic<size_t> m_written{0};  // bytes ever written (the writer's)
    std::atomic<size_t> m_read{0};     // bytes ever read (the reader's)
};

// How the writer of a MessageRing wakes its reader, which sleeps on a descriptor (an
// eventfd): one wake for whatever is written until the reader has looked. The writer
// calls raise() after each push; the reader, once the descriptor has turned readable,
// calls consume() and only then pops. Whatever the interleaving, a message pushed before
// a wake is found after it, and none pushed later goes without a wake.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;
    int descriptor() const { return m_descriptor; }
    // ---- the writer
    void raise();
    // ---- the reader
    void consume();

private:
    int m_descriptor = -1;
    std::atomic<bool> m_pending{false};  // raised and not consumed yet
};

}  // namespace LinuxMidi
