/*
 * Opens one JACK client with a given number of MIDI port pairs, and optionally a process callback
 * that only clears its output buffers. It also keeps two name lists under one mutex: every client
 * registration since construction or the last clear, and the clients believed live now. The
 * constructor seeds the live list from the server's existing ports; the registration callback
 * updates both lists on JACK's thread; the const queries count entries by name prefix.
 */
#include "JackCrowd.h"

#include "JackPeer.h"

#include <jack/midiport.h>

#include <algorithm>

namespace e2e {

JackCrowd::JackCrowd(int portsEachWay, Cycles cycles, const char* name) {
    m_client = openClient(name);
    if (!m_client) return;
    jack_set_client_registration_callback(m_client, &JackCrowd::onRegistration, this);
    // Its ports say nothing, but it takes part in each cycle as a device does: a client
    // without a process callback never finishes one that a connection makes it part of.
    if (cycles == Cycles::Run)
        jack_set_process_callback(m_client, [](jack_nframes_t frames, void* self) {
            for (jack_port_t* p : static_cast<JackCrowd*>(self)->m_outs)
                jack_midi_clear_buffer(jack_port_get_buffer(p, frames));
            return 0;
        }, this);
    for (int i = 0; i < portsEachWay; ++i) {
        const std::string n = std::to_string(i + 1);
        m_outs.push_back(jack_port_register(m_client, ("out " + n).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0));
        jack_port_register(m_client, ("in " + n).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    }
    // A failed activation closes the client and nulls m_client, so ok() reports false and ports()
    // returns nothing.
    if (jack_activate(m_client) != 0) {
        closeClient(m_client);
        m_client = nullptr;
        return;
    }
    // The clients there before the crowd.
    std::lock_guard hold(m_lock);
    if (const char** names = jack_get_ports(m_client, nullptr, nullptr, 0)) {
        for (const char** p = names; *p; ++p) {
            // The client name is the text before the first ':' of a full port name, e.g.
            // "system:playback_1" gives "system"; clients with no ports are not seen here.
            const std::string client = std::string(*p).substr(0, std::string(*p).find(':'));
            if (std::find(m_live.begin(), m_live.end(), client) == m_live.end()) m_live.push_back(client);
        }
        jack_free(names);
    }
}

JackCrowd::~JackCrowd() { closeClient(m_client); }

void JackCrowd::onRegistration(const char* name, int registered, void* self) {
    auto* crowd = static_cast<JackCrowd*>(self);
    std::lock_guard hold(crowd->m_lock);
    if (registered) {
        crowd->m_registered.emplace_back(name);
        crowd->m_live.emplace_back(name);
    } else if (auto it = std::find(crowd->m_live.begin(), crowd->m_live.end(), name); it != crowd->m_live.end()) {
        crowd->m_live.erase(it);
    }
}

namespace {
int countOf(const std::vector<std::string>& names, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }));
}
}  // namespace

int JackCrowd::registrationsOf(const std::string& prefix) const {
    std::lock_guard hold(m_lock);
    return countOf(m_registered, prefix);
}

int JackCrowd::liveClientsOf(const std::string& prefix) const {
    std::lock_guard hold(m_lock);
    return countOf(m_live, prefix);
}

void JackCrowd::clearRegistrations() {
    std::lock_guard hold(m_lock);
    m_registered.clear();
}

std::vector<std::string> JackCrowd::ports() const {
    std::vector<std::string> out;
    // Once the server is gone, libjack is not called at all.
    if (!m_client || serverGone()) return out;
    if (const char** names = jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) {
        for (const char** p = names; *p; ++p) out.emplace_back(*p);
        jack_free(names);
    }
    return out;
}

}  // namespace e2e
