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
    explicit JackCrowd(int portsEachWay);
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
