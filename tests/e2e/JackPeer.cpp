#include "JackPeer.h"

#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace e2e {

namespace {
constexpr size_t kRing = 1 << 18;  // a few whole banks

std::atomic<bool> g_gone{false};
std::atomic<bool (*)()> g_alsoGone{nullptr};
void onShutdown(void*) { g_gone = true; }
}  // namespace

bool serverGone() {
    if (g_gone) return true;
    bool (*also)() = g_alsoGone;
    if (also && also()) g_gone = true;
    return g_gone;
}

void alsoGoneWhen(bool (*gone)()) { g_alsoGone = gone; }

jack_client_t* openClient(const char* name, jack_status_t* status) {
    jack_status_t own{};
    if (!status) status = &own;
    if (serverGone()) {
        *status = static_cast<jack_status_t>(JackFailure | JackServerFailed);
        return nullptr;
    }
    jack_client_t* client = jack_client_open(name, JackNoStartServer, status);
    if (!client) {
        if (*status & JackServerFailed) g_gone = true;
        return nullptr;
    }
    jack_on_shutdown(client, onShutdown, nullptr);
    return client;
}

void closeClient(jack_client_t* client) {
    if (!client || serverGone()) return;  // left: see the header
    jack_deactivate(client);
    jack_client_close(client);
}

namespace {

// An active client of `name` with one MIDI port, made before the client is active. For a
// moment after a client of the same name was killed (a device unplugged and plugged in
// again), jackd2 may refuse the new one while it still clears the old away: it is asked
// again for a while, unless no server answers at all.
jack_client_t* openWithPort(const std::string& name, const std::string& portName, unsigned long flags,
                            JackProcessCallback process, void* arg, jack_port_t*& port) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        jack_status_t status{};
        jack_client_t* client = openClient(name.c_str(), &status);
        if (!client) {
            if (status & JackServerFailed) return nullptr;
            continue;
        }
        port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
        jack_set_process_callback(client, process, arg);
        if (port && jack_activate(client) == 0) return client;
        closeClient(client);
        port = nullptr;
    }
    return nullptr;
}
}  // namespace

JackSender::JackSender(const std::string& clientName, const std::string& portName) {
    m_ring = jack_ringbuffer_create(kRing);
    if (!m_ring) return;
    m_client = openWithPort(clientName, portName, JackPortIsOutput, &JackSender::onProcess, this, m_port);
}

JackSender::~JackSender() {
    // A client left may still be in a cycle that reads the ring: the ring is left with it.
    if (m_client && serverGone()) return;
    closeClient(m_client);
    if (m_ring) jack_ringbuffer_free(static_cast<jack_ringbuffer_t*>(m_ring));
}

void JackSender::send(const QByteArray& bytes) {
    auto* ring = static_cast<jack_ringbuffer_t*>(m_ring);
    if (!m_client || bytes.isEmpty()) return;
    const auto size = static_cast<uint32_t>(bytes.size());
    std::lock_guard hold(m_writing);
    // As RtMidi's output: waits for room (the cycles make it), here a few seconds at most.
    for (int waited = 0; jack_ringbuffer_write_space(ring) < sizeof size + size; ++waited) {
        if (waited > 5000 || serverGone()) return;  // no cycle will make room
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(ring, bytes.constData(), size);
}

int JackSender::onProcess(jack_nframes_t frames, void* self) {
    auto* sender = static_cast<JackSender*>(self);
    auto* ring = static_cast<jack_ringbuffer_t*>(sender->m_ring);
    void* buffer = jack_port_get_buffer(sender->m_port, frames);
    jack_midi_clear_buffer(buffer);
    for (;;) {
        uint32_t size = 0;
        if (jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&size), sizeof size) != sizeof size) break;
        if (jack_ringbuffer_read_space(ring) < sizeof size + size) break;
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, size);
        if (!data && jack_midi_max_event_size(buffer) >= size) break;  // the next cycle takes it
        jack_ringbuffer_read_advance(ring, sizeof size);
        if (data)
            jack_ringbuffer_read(ring, reinterpret_cast<char*>(data), size);
        else
            jack_ringbuffer_read_advance(ring, size);  // larger than a whole cycle's buffer
    }
    const int count = sender->m_streamCount.load();
    if (count > 0) {
        const jack_midi_data_t byte = sender->m_streamByte.load();
        for (int i = 0; i < count; ++i) {
            jack_midi_data_t* data = jack_midi_event_reserve(buffer, jack_nframes_t(uint64_t(i) * frames / count), 1);
            if (!data) break;
            *data = byte;
        }
        ++sender->m_streamed;
    }
    return 0;
}

void JackSender::stream(unsigned char byte, int perCycle) {
    m_streamByte = byte;
    m_streamCount = perCycle;
}

uint64_t JackSender::cyclesIn(int seconds) const {
    if (!m_client || serverGone()) return 0;
    return uint64_t(seconds) * jack_get_sample_rate(m_client) / std::max<jack_nframes_t>(jack_get_buffer_size(m_client), 1) + 1;
}

JackPeer::JackPeer(const std::string& name) {
    m_client = openWithPort(name, name, JackPortIsInput, &JackPeer::onProcess, this, m_port);
    m_out = std::make_unique<JackSender>(name, name);
}

JackPeer::~JackPeer() {
    m_out.reset();
    closeClient(m_client);
}

void JackPeer::send(const QByteArray& bytes) { m_out->send(bytes); }

int JackPeer::onProcess(jack_nframes_t frames, void* self) {
    auto* peer = static_cast<JackPeer*>(self);
    void* buffer = jack_port_get_buffer(peer->m_port, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
        peer->m_arrived += static_cast<qsizetype>(event.size);
        for (size_t b = 0; b < event.size; ++b) {
            const unsigned char byte = event.buffer[b];
            if (byte >= 0xF8) continue;
            const bool inside = peer->m_insideSysex.load();
            if (byte < 0x80) {
                if (!inside && !peer->m_running) ++peer->m_headless;
                continue;
            }
            if (byte == 0xF7)
                ++(inside ? peer->m_sysexEnds : peer->m_strayEnds);
            else if (inside)
                ++peer->m_unended;
            peer->m_insideSysex = byte == 0xF0;
            peer->m_running = byte < 0xF0 || (byte >= 0xF1 && byte <= 0xF3);
        }
        // Messages are handed on whole, as RtMidi's input makes them up: a SysEx message at
        // its F7, with the real-time bytes that came between its events.
        if (!peer->m_inSysex) peer->m_message.resize(0);
        peer->m_message.append(reinterpret_cast<const char*>(event.buffer), static_cast<qsizetype>(event.size));
        const unsigned char first = event.buffer[0];
        if (first == 0xF0 || (peer->m_inSysex && first != 0xF1 && first != 0xF8 && first != 0xFE))
            peer->m_inSysex = event.buffer[event.size - 1] != 0xF7;
        if (peer->m_inSysex) continue;
        std::lock_guard<std::mutex> guard(peer->m_lock);
        peer->m_received.append(peer->m_message);
        ++peer->m_messages;
    }
    return 0;
}

QByteArray JackPeer::received() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

int JackPeer::messages() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messages;
}

void JackPeer::clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_received.clear();
    m_messages = 0;
}

}  // namespace e2e
