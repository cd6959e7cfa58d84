#include "platform/midi/JackOutput.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/midi/JackGuard.h"

#ifdef DA1_HAVE_JACK
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace LinuxMidi {

namespace {
// Room for a good many pieces (they are at most a few hundred bytes each): the pacing
// keeps what waits to about one cycle's share.
constexpr size_t kOutputRing = 16384;
// What an event takes of a port buffer besides its bytes.
constexpr size_t kOutputEventHeader = 8;
}  // namespace

size_t JackOutput::weight(size_t size) { return size + kOutputEventHeader; }

#ifdef DA1_HAVE_JACK

std::unique_ptr<JackOutput> JackOutput::open(const char* clientName, const std::string& portName) {
    std::unique_ptr<JackOutput> out(new JackOutput);
    auto* client = static_cast<jack_client_t*>(JackGuard::openClient(clientName));
    if (!client) return nullptr;
    out->m_client = client;
    JackGuard::answered();
    out->m_ring = jack_ringbuffer_create(kOutputRing);
    auto* port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    JackGuard::answered();
    if (!port || !out->m_ring) return nullptr;
    out->m_port = port;
    out->m_portName = jack_port_name(port);
    jack_set_process_callback(client, &JackOutput::onProcess, out.get());
    const bool active = jack_activate(client) == 0;
    JackGuard::answered();
    if (JackGuard::gone()) {
        // Its client is left for the process end, and a cycle of it may still read this
        // and its buffer.
        JackGuard::leave(out.release());
        return nullptr;
    }
    if (!active) return nullptr;
    out->m_running = true;
    return out;
}

void JackOutput::close() {
    auto* client = static_cast<jack_client_t*>(std::exchange(m_client, nullptr));
    if (!client) return;
    if (JackGuard::gone()) {
        // Its thread may still be in a cycle that reads the buffer.
        JackGuard::leave(client);
        m_left = true;
        return;
    }
    // Stopped before anything its cycles read can go.
    jack_deactivate(client);
    JackGuard::answered();
    JackGuard::closeClient(client);
    JackGuard::answered();
    m_left = JackGuard::gone();
}

JackOutput::~JackOutput() {
    close();
    auto* ring = static_cast<jack_ringbuffer_t*>(m_ring);
    if (!ring) return;
    if (m_left)
        JackGuard::leave(ring);
    else
        jack_ringbuffer_free(ring);
}

bool JackOutput::write(const QByteArray& bytes) {
    auto* ring = static_cast<jack_ringbuffer_t*>(m_ring);
    const auto size = static_cast<uint32_t>(bytes.size());
    if (jack_ringbuffer_write_space(ring) < sizeof size + size) return false;
    // Counted first: the cycle that takes it counts it off.
    m_pending.fetch_add(weight(size), std::memory_order_acq_rel);
    // The size goes first; a cycle takes a piece only once all of it is there.
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(ring, bytes.constData(), size);
    m_written.fetch_add(sizeof size + size, std::memory_order_acq_rel);
    return true;
}

void JackOutput::stop() {
    if (m_running) JackGuard::setActive(m_client, false);
    m_running = false;
}

bool JackOutput::run() {
    if (!m_running) m_running = JackGuard::setActive(m_client, true);
    return m_running;
}

int JackOutput::onProcess(uint32_t frames, void* self) { return static_cast<JackOutput*>(self)->process(frames); }

int JackOutput::process(uint32_t frames) {
    const int cancellation = JackGuard::holdCancellation();
#ifdef __linux__
    if (!m_named) {
        // Told apart from libjack's other threads (a debugger, top -H).
        prctl(PR_SET_NAME, "DA-1 MIDI out", 0, 0, 0);
        m_named = true;
    }
#endif
    auto* ring = static_cast<jack_ringbuffer_t*>(m_ring);
    void* buffer = jack_port_get_buffer(static_cast<jack_port_t*>(m_port), frames);
    jack_midi_clear_buffer(buffer);
    // A quarter of the port's buffer (4 bytes a frame): a receiver's own buffer takes it
    // whatever else arrives in the cycle.
    const size_t share = std::max<size_t>(frames, 64);
    size_t used = 0;
    bool took = false;
    // Pieces whole only: a piece is counted written once all of it is in the ring.
    for (const uint64_t dropTo = m_dropTo.load(std::memory_order_acquire); m_read < dropTo;) {
        uint32_t size = 0;
        if (jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&size), sizeof size) != sizeof size) break;
        jack_ringbuffer_read_advance(ring, sizeof size + size);
        m_read += sizeof size + size;
        m_pending.fetch_sub(weight(size), std::memory_order_acq_rel);
    }
    for (;;) {
        uint32_t size = 0;
        if (jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&size), sizeof size) != sizeof size) break;
        if (jack_ringbuffer_read_space(ring) < sizeof size + size) break;
        const size_t w = weight(size);
        if (used > 0 && used + w > share) break;  // the next cycle takes it
        jack_midi_data_t* data = size > 0 ? jack_midi_event_reserve(buffer, 0, size) : nullptr;
        if (size > 0 && !data) {
            if (used > 0 || jack_midi_max_event_size(buffer) >= size) break;  // the next cycle takes it
            // Larger than a whole buffer: it can never go. Said, not kept for ever.
            jack_ringbuffer_read_advance(ring, sizeof size + size);
            m_read += sizeof size + size;
            m_pending.fetch_sub(w, std::memory_order_acq_rel);
            m_failed = true;
            continue;
        }
        jack_ringbuffer_read_advance(ring, sizeof size);
        if (size > 0) jack_ringbuffer_read(ring, reinterpret_cast<char*>(data), size);
        m_read += sizeof size + size;
        m_pending.fetch_sub(w, std::memory_order_acq_rel);
        used += w;
        took = true;
    }
    const uint64_t cycle = m_cycles.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (took) m_lastTake.store(cycle, std::memory_order_release);
    JackGuard::releaseCancellation(cancellation);
    return 0;
}

#else

std::unique_ptr<JackOutput> JackOutput::open(const char*, const std::string&) { return nullptr; }
void JackOutput::close() {}
JackOutput::~JackOutput() = default;
bool JackOutput::write(const QByteArray&) { return false; }
void JackOutput::stop() {}
bool JackOutput::run() { return false; }
int JackOutput::onProcess(uint32_t, void*) { return 0; }
int JackOutput::process(uint32_t) { return 0; }

#endif

}  // namespace LinuxMidi
