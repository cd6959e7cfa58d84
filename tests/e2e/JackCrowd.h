#pragma once
#include <jack/jack.h>

#include <QString>
#include <mutex>
#include <string>
#include <vector>

namespace e2e {

// A JACK client of the run's server with many MIDI ports in each direction, as a desktop
// full of devices lists them; it also watches which clients come and go on the server.
class JackCrowd {
public:
    // Whether it takes part in the server's cycles as a device does, or, active all the
    // same, never runs one (a client with no process callback): on jackd2 a client
    // downstream of it then never finishes a cycle, and the server takes up a changed
    // graph only at its client timeout.
    enum class Cycles { Run, Never };
    explicit JackCrowd(int portsEachWay, Cycles cycles = Cycles::Run, const char* name = "crowd");
    ~JackCrowd();
    JackCrowd(const JackCrowd&) = delete;
    JackCrowd& operator=(const JackCrowd&) = delete;
    bool ok() const { return m_client != nullptr; }

    // Clients whose name begins with `prefix` that registered since the crowd came (or
    // since the count was cleared), and those registered now.
    int registrationsOf(const std::string& prefix) const;
    int liveClientsOf(const std::string& prefix) const;
    void clearRegistrations();
    // Every MIDI port's full name on the server.
    std::vector<std::string> ports() const;

private:
    static void onRegistration(const char* name, int registered, void* self);
    jack_client_t* m_client = nullptr;
    std::vector<jack_port_t*> m_outs;
    mutable std::mutex m_lock;
    std::vector<std::string> m_registered;  // in order, one entry per registration
    std::vector<std::string> m_live;
};

}  // namespace e2e
