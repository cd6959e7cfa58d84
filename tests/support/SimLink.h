#pragma once
#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

#include "support/VirtualDA1.h"

namespace LoopbackMidi {
class Device;
}

namespace da1test {

// Puts a VirtualDA1 on the in-process loopback ports as the device "vavede da-1" and
// opens it as the editor's instrument input and output through the real MIDI
// transport (senders, pacing, receive parser, protocol hooks). Tears the transport
// down when it ends.
class SimLink {
public:
    // queued: packets reach the editor through the event loop, like real input.
    // clocked: the editor's output leaves from its sender thread with real pacing, as
    // with real ports (else it is handed over at once and pauses are only counted).
    explicit SimLink(VirtualDA1& instrument, bool queued = true, bool clocked = false);
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    // Every complete message the editor sent, in order (SysEx whole, channel
    // messages one each), reassembled from the paced slices.
    QList<QByteArray> sent;
    // Called for each complete message the editor sent, before the instrument sees it.
    std::function<void(const QByteArray&)> onSent;
    // The instrument's end of the cable.
    LoopbackMidi::Device& device() { return *m_device; }

private:
    void fromEditor(const QByteArray& packet);
    VirtualDA1& m_instrument;
    std::unique_ptr<LoopbackMidi::Device> m_device;
    QByteArray m_partial;
    int m_needed = 0;
};

}  // namespace da1test
