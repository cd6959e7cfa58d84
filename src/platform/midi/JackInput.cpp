#include "platform/midi/JackInput.h"

#include <utility>

#include "platform/midi/JackGuard.h"

#ifdef DA1_HAVE_JACK
#include <jack/jack.h>
#include <jack/midiport.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace LinuxMidi {

#ifdef DA1_HAVE_JACK

std::unique_ptr<JackInput> JackInput::open(const char* clientName, const std::string& portName, Callback callback,
                                           void* data) {
    std::unique_ptr<JackInput> in(new JackInput);
    in->m_callback = callback;
    in->m_data = data;
    auto* client = static_cast<jack_client_t*>(JackGuard::openClient(clientName));
    if (!client) return nullptr;
    in->m_client = client;
    JackGuard::answered();
    // Made while the client is not active yet: see the header.
    auto* port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    JackGuard::answered();
    if (!port) return nullptr;
    in->m_port = port;
    in->m_portName = jack_port_name(port);
    jack_set_process_callback(client, &JackInput::onProcess, in.get());
    const bool active = jack_activate(client) == 0;
    JackGuard::answered();
    if (JackGuard::gone()) {
        // Its client is left for the process end, and a cycle of it may still read this.
        JackGuard::leave(in.release());
        return nullptr;
    }
    if (!active) return nullptr;
    in->m_running = true;
    return in;
}

void JackInput::close() {
    auto* client = static_cast<jack_client_t*>(std::exchange(m_client, nullptr));
    if (!client) return;
    if (JackGuard::gone()) {
        // Its threads may still be in a cycle or a notice.
        JackGuard::leave(client);
        return;
    }
    // Stopped before its port goes with the client: nothing walks the port list then.
    jack_deactivate(client);
    JackGuard::answered();
    JackGuard::closeClient(client);
    JackGuard::answered();
}

JackInput::~JackInput() { close(); }

void JackInput::stop() {
    if (m_running) JackGuard::setActive(m_client, false);
    m_running = false;
}

bool JackInput::run() {
    if (!m_running) m_running = JackGuard::setActive(m_client, true);
    return m_running;
}

int JackInput::onProcess(uint32_t frames, void* self) { return static_cast<JackInput*>(self)->process(frames); }

int JackInput::process(uint32_t frames) {
    const int cancellation = JackGuard::holdCancellation();
#ifdef __linux__
    if (!m_named) {
        // Told apart from libjack's other threads (a debugger, top -H).
        prctl(PR_SET_NAME, "DA-1 MIDI in", 0, 0, 0);
        m_named = true;
    }
#endif
    void* buffer = jack_port_get_buffer(static_cast<jack_port_t*>(m_port), frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
        if (m_callback) m_callback(event.buffer, event.size, m_data);
    }
    JackGuard::releaseCancellation(cancellation);
    return 0;
}

#else

std::unique_ptr<JackInput> JackInput::open(const char*, const std::string&, Callback, void*) { return nullptr; }
void JackInput::close() {}
JackInput::~JackInput() = default;
void JackInput::stop() {}
bool JackInput::run() { return false; }
int JackInput::onProcess(uint32_t, void*) { return 0; }
int JackInput::process(uint32_t) { return 0; }

#endif

}  // namespace LinuxMidi
