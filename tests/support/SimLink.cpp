#include "support/SimLink.h"

#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"

namespace da1test {

SimLink::SimLink(VirtualDA1& instrument) : m_instrument(instrument) {
    ProtocolHooks::sendSysex = [this](const QByteArray& m) {
        sent.append(m);
        m_instrument.receive(m);
    };
    ProtocolHooks::sendCC = [this](int s, int d1, int d2) {
        const QByteArray m = QByteArray() + char(s) + char(d1) + char(d2);
        sent.append(m);
        m_instrument.receive(m);
    };
    ProtocolHooks::sendPR = [this](int s, int p) {
        const QByteArray m = QByteArray() + char(s) + char(p);
        sent.append(m);
        m_instrument.receive(m);
    };
    ProtocolHooks::sendNRPN = [this](int number, int value) {
        if (value < 0 || value > 511) value = 0;
        const char s = char(0xB0);
        const QByteArray m = QByteArray() + s + char(99) + char(number / 128) + s + char(98) + char(number % 128) + s +
                             char(6) + char(value / 128) + s + char(38) + char(value % 128);
        sent.append(m);
        m_instrument.receive(m);
    };
    m_instrument.output = [this](const QByteArray& p) { fromInstrument(p); };
}

SimLink::~SimLink() {
    m_instrument.output = nullptr;
    ProtocolHooks::sendSysex = nullptr;
    ProtocolHooks::sendCC = nullptr;
    ProtocolHooks::sendPR = nullptr;
    ProtocolHooks::sendNRPN = nullptr;
}

void SimLink::fromInstrument(const QByteArray& packet) {
    if (packet.isEmpty()) return;
    const auto first = static_cast<unsigned char>(packet[0]);
    if (first == 0xF0)
        m_assembling = packet;
    else if (first < 0x80 || first == 0xF7)
        m_assembling += packet;
    else
        return;
    if (!m_assembling.isEmpty() && static_cast<unsigned char>(m_assembling.back()) == 0xF7) {
        const QByteArray message = m_assembling;
        m_assembling.clear();
        VEZ_MIDI_Module::MIDIExclRec(message);
    }
}

}  // namespace da1test
