#include "JackPeer.h"

namespace e2e {

JackPeer::JackPeer(const std::string& name) {
    m_in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, name);
    m_in->ignoreTypes(false, false, false);
    m_in->setCallback(&JackPeer::onMessage, this);
    m_in->openVirtualPort(name);
    m_out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, name);
    m_out->openVirtualPort(name);
}

JackPeer::~JackPeer() {
    m_in->cancelCallback();
    m_in->closePort();
    m_out->closePort();
}

void JackPeer::send(const QByteArray& bytes) {
    m_out->sendMessage(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

void JackPeer::onMessage(double, std::vector<unsigned char>* message, void* self) {
    auto* peer = static_cast<JackPeer*>(self);
    std::lock_guard<std::mutex> guard(peer->m_lock);
    peer->m_received.append(reinterpret_cast<const char*>(message->data()), static_cast<qsizetype>(message->size()));
    ++peer->m_messages;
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
