/*
 * Connects a VirtualDA1 to the editor's real MIDI transport through the in-process loopback bus.
 * The constructor sets up the bus and a device whose receive callback feeds fromEditor and whose
 * send carries the instrument's output. It then starts the transport and points its input and
 * output numbers at that device. fromEditor logs each complete message into sent and onSent, then
 * passes the raw packet on unchanged, so the instrument's own parser decides where its messages
 * end.
 */
#include "support/SimLink.h"

#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/midi/LoopbackMidi.h"
#include "protocol/Program_Module.h"

namespace da1test {

SimLink::SimLink(VirtualDA1& instrument, bool queued, bool clocked) : m_instrument(instrument) {
    auto& bus = LoopbackMidi::Bus::instance();
    // Cleared first so options a previous link set do not carry over.
    bus.resetOptions();
    bus.realTime = clocked;
    bus.delivery = queued ? LoopbackMidi::Delivery::Queued : LoopbackMidi::Delivery::Immediate;
    m_device = std::make_unique<LoopbackMidi::Device>(QStringLiteral("vavede da-1"));
    m_device->onReceive = [this](const QByteArray& p) { fromEditor(p); };
    m_instrument.output = [this](const QByteArray& p) { m_device->send(p); };

    Declarations::MACX = true;
    MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
    MIDI_Module::ResetReceiveState();
    MIDI_Hooks::resetAll();
    Program_Module::InstallMidiHooks();
    MIDI_Module::MIDI_IN_STRING.clear();
    MIDI_Module::MIDI_OUT_STRING.clear();
    MIDI_Module::StartMIDI();
    const auto sources = bus.sources();
    const auto dests = bus.destinations();
    // The device's index in each list becomes the port number; a device missing from a list leaves
    // that number as it was.
    for (int i = 0; i < static_cast<int>(sources.size()); ++i)
        if (sources[i] == m_device.get()) MIDI_Module::MIDI_IN_NUMBER = i;
    for (int i = 0; i < static_cast<int>(dests.size()); ++i)
        if (dests[i] == m_device.get()) MIDI_Module::MIDI_OUT_NUMBER = i;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    MIDI_IO_Core::instance().SearchForIF.stop();  // the ports are chosen here
}

SimLink::~SimLink() {
    // Cleared first: packets the instrument already queued check output when they run, and are
    // then dropped.
    m_instrument.output = nullptr;
    MIDI_OSX_Module::KillMIDI_OSX();
    LoopbackMidi::Bus::instance().flush();
    MIDI_IO_Core::instance().reset();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_IO_Core::instance().SearchForIF.stop();
    MIDI_Hooks::resetAll();
    m_device.reset();
    Declarations::MACX = false;
}

void SimLink::fromEditor(const QByteArray& packet) {
    // Reassemble whole messages for the log; the instrument parses the raw stream.
    for (char c : packet) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xF0) {
            m_partial = QByteArray(1, c);
            // -1 marks being inside SysEx; only F7 ends it, by setting 0.
            m_needed = -1;
        } else if (m_needed == -1) {
            m_partial.append(c);
            if (b == 0xF7) m_needed = 0;
        } else if (b >= 0x80 && b < 0xF0) {
            m_partial = QByteArray(1, c);
            // Program change and channel pressure carry one data byte, other channel messages two.
            // The continue skips the completion check, since a status byte alone is never a
            // complete message.
            m_needed = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            continue;
        } else if (m_needed > 0) {
            m_partial.append(c);
            --m_needed;
        } else {
            // Any other byte, such as a data byte after a complete message, goes into no logged
            // message.
            continue;
        }
        if (m_needed == 0 && !m_partial.isEmpty()) {
            const QByteArray message = m_partial;
            m_partial.clear();
            sent.append(message);
            if (onSent) onSent(message);
        }
    }
    m_instrument.receive(packet);
}

}  // namespace da1test
