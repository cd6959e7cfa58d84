#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// MIDI services in the shape the packet-based (macOS-style) back end expects: one
// client that lists sources and destinations, endpoints with string properties, input
// ports whose read event receives packet lists, an output port that sends packet
// lists to a destination, and a blocking delay used to pace long SysEx output.
// Implementations: the system's own ports (on Linux LinuxMidiLayer: ALSA through RtMidi,
// JACK through libjack), and the in-process loopback.
namespace CoreMidi {

using Packet = QByteArray;
using PacketList = std::vector<QByteArray>;

// An endpoint or another MIDI object; id 0 means none.
struct Object {
    int64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Object&) const = default;
};
using Endpoint = Object;

enum class Property { Name, Model };

class InputPort {
public:
    virtual ~InputPort() = default;
    virtual void ConnectSource(const Endpoint& source) = 0;
    virtual void DisconnectSource(const Endpoint& source) = 0;
    // The source connected is connected again where another program took that
    // connection away (a patchbay); nothing else changes.
    virtual void Reconnect() {}
};

class OutputPort {
public:
    virtual ~OutputPort() = default;
    virtual void ConnectSource(const Endpoint& destination) = 0;
    virtual void DisconnectSource(const Endpoint& destination) = 0;
    // As InputPort::Reconnect, for the destination connected.
    virtual void Reconnect() {}
};

// Read event of an input port: the source that delivered and its packets, in order.
// Always delivered on the application's main thread.
using ReadHandler = std::function<void(const Endpoint& source, const PacketList& packets)>;

class Client {
public:
    virtual ~Client() = default;
    // Registers with the MIDI service; Handle() is 0 when that failed.
    virtual void Init(const QString& name) = 0;
    virtual int64_t Handle() const = 0;
    virtual std::unique_ptr<OutputPort> CreateOutputPort(const QString& name) = 0;
    virtual std::unique_ptr<InputPort> CreateInputPort(const QString& name, ReadHandler read) = 0;
    virtual int NumberOfSources() = 0;
    virtual int NumberOfDestinations() = 0;
    virtual Endpoint GetSource(int index) = 0;
    virtual Endpoint GetDestination(int index) = 0;
    virtual std::optional<QString> StringProperty(const Object& object, Property key) = 0;
    // The endpoint's connection unique IDs (32-bit values, host byte order), or none.
    virtual std::optional<QByteArray> ConnectionUniqueID(const Object& object) = 0;
    virtual Object FindObjectByUniqueID(int32_t id) = 0;
    // Sends every packet of the list to the destination at once; with no destination
    // nothing is sent. False when the port could not take the bytes. May be called
    // from the editor's sender thread; the back end never changes its ports meanwhile.
    virtual bool Send(OutputPort* port, const Endpoint& destination, const PacketList& packets) = 0;
    virtual void Close() = 0;
    // Blocking pause of the calling thread.
    virtual void Delay(double seconds) = 0;
    // True for a layer that counts pauses instead of waiting (the in-process test
    // ports): the editor then hands its output over at once on the calling thread.
    virtual bool PacedInline() const { return false; }
    // True where a device's ports bear names of their own under the device's name, as
    // "Device:Device MIDI 1" on ALSA.
    virtual bool PortsNamedByClient() const { return false; }
};

// Real ports: CoreMIDI on macOS, WinMM on Windows, JACK on Linux when a JACK server
// runs, else ALSA. With no MIDI system at all the client still initialises and lists
// nothing.
std::unique_ptr<Client> createSystemClient();

}  // namespace CoreMidi
