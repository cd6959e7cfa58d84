#pragma once
#include <rtmidi/RtMidi.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace e2e {

// A device on the JACK graph: one client with an input port and one with an output
// port, both named as given, so the second client gets JACK's "-01" suffix.
class JackPeer {
public:
    explicit JackPeer(const std::string& name);
    ~JackPeer();
    void send(const QByteArray& bytes);
    // Every byte received so far, joined, and the number of messages they came in.
    QByteArray received() const;
    int messages() const;
    void clear();

private:
    static void onMessage(double, std::vector<unsigned char>* message, void* self);
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    mutable std::mutex m_lock;
    QByteArray m_received;
    int m_messages = 0;
};

}  // namespace e2e
