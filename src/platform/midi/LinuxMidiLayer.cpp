/*
 * Maps the editor's two MIDI interfaces onto one Linux service chosen by chooseApi. Each front end
 * opens a PortLister on that service and makes one WirePool for inputs and one for outputs, which
 * every port or device it then creates is built from. Counting sources or destinations refreshes
 * the stored listing, and the index-based getters and device opens read only that last listing, so
 * a count must come first. The packet-style client turns listed entries into numbered endpoints
 * and later resolves them back to raw names that open connections in a pool. The device-style
 * platform hands one shared Listing to its Midi, input and output objects.
 */
#include "platform/midi/LinuxMidiLayer.h"

#include <rtmidi/RtMidi.h>

#include <QByteArray>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/CoreMidiLayer.h"
#include "platform/midi/LinuxMidiService.h"
#include "platform/midi/LinuxMidiWire.h"
#include "platform/midi/WinMidiLayer.h"

// The two front ends over Linux's services: the packet-style client and the device-style
// platform.
// The service, its listing and names are in LinuxMidiService, the ports opened in
// LinuxMidiWire.
namespace LinuxMidi {
namespace {

// ---------------------------------------------------------------- packet-style client

class LinuxClient;

class LinuxInputPort : public CoreMidi::InputPort {
public:
    LinuxInputPort(LinuxClient* client, CoreMidi::ReadHandler read);
    void ConnectSource(const CoreMidi::Endpoint& source) override;
    void DisconnectSource(const CoreMidi::Endpoint& source) override;
    // Only a port with a connected source has anything to open again.
    void Reconnect() override {
        if (m_source) m_conn.reconnect();
    }

private:
    LinuxClient* m_client;
    CoreMidi::ReadHandler m_read;
    // Empty when no source is connected; the read handler set up in the constructor hands nothing
    // on while it is empty.
    CoreMidi::Endpoint m_source;
    InputConnection m_conn;
};

class LinuxOutputPort : public CoreMidi::OutputPort {
public:
    explicit LinuxOutputPort(LinuxClient* client);
    void ConnectSource(const CoreMidi::Endpoint& destination) override;
    void DisconnectSource(const CoreMidi::Endpoint& destination) override;
    void Reconnect() override {
        if (m_dest) m_out.reconnect();
    }
    // Opens on `destination` first unless already open there, then sends the packets in order; it
    // stops and returns false at the first one that fails, so later packets are not sent.
    bool sendTo(const CoreMidi::Endpoint& destination, const CoreMidi::PacketList& packets);

private:
    bool openOn(const CoreMidi::Endpoint& destination);
    LinuxClient* m_client;
    CoreMidi::Endpoint m_dest;
    OutputConnection m_out;
};

class LinuxClient : public CoreMidi::Client {
public:
    // Starts from empty lists and new pools; ports created after this use the new pools.
    void Init(const QString&) override {
        m_api = chooseApi();
        m_lister.open(m_api);
        m_sources.clear();
        m_destinations.clear();
        m_inPool = std::make_shared<WirePool>(m_api, true);
        m_outPool = std::make_shared<WirePool>(m_api, false);
        // No client where no service answers: the user is told, and the lists stay empty.
        m_handle = serviceAnswers(m_api) ? 1 : 0;
    }
    // A flag rather than a real handle: 1 where a service answered at Init, 0 otherwise or after
    // Close.
    int64_t Handle() const override { return m_handle; }
    std::unique_ptr<CoreMidi::OutputPort> CreateOutputPort(const QString&) override {
        return std::make_unique<LinuxOutputPort>(this);
    }
    std::unique_ptr<CoreMidi::InputPort> CreateInputPort(const QString&, CoreMidi::ReadHandler read) override {
        return std::make_unique<LinuxInputPort>(this, std::move(read));
    }
    // Refreshes the stored list that GetSource indexes, so GetSource(i) refers to the listing made
    // by the last call here.
    int NumberOfSources() override {
        m_sources = m_lister.list(true);
        return static_cast<int>(m_sources.size());
    }
    int NumberOfDestinations() override {
        m_destinations = m_lister.list(false);
        return static_cast<int>(m_destinations.size());
    }
    CoreMidi::Endpoint GetSource(int i) override { return endpointFor(m_sources, i, true); }
    CoreMidi::Endpoint GetDestination(int i) override { return endpointFor(m_destinations, i, false); }
    // Splits the shown name at its first colon: for "Synth:Port 1" Model gives "Synth" and any
    // other key "Port 1"; for "Port 1" with no colon the Model part is empty, so Model gives
    // nullopt.
    std::optional<QString> StringProperty(const CoreMidi::Object& o, CoreMidi::Property key) override {
        QString clean;
        {
            std::lock_guard lock(m_rawLock);
            auto it = m_raw.find(o.id);
            if (it == m_raw.end()) return std::nullopt;
            clean = it->second.shown;
        }
        const qsizetype colon = clean.indexOf(QLatin1Char(':'));
        const QString client = colon >= 0 ? clean.left(colon) : QString();
        const QString port = colon >= 0 ? clean.mid(colon + 1) : clean;
        const QString& v = key == CoreMidi::Property::Model ? client : port;
        if (v.isEmpty()) return std::nullopt;
        return v;
    }
    std::optional<QByteArray> ConnectionUniqueID(const CoreMidi::Object&) override { return std::nullopt; }
    CoreMidi::Object FindObjectByUniqueID(int32_t) override { return {}; }
    bool Send(CoreMidi::OutputPort* port, const CoreMidi::Endpoint& dest, const CoreMidi::PacketList& packets) override {
        // With no destination or no port nothing is sent, and that counts as success.
        if (!dest || !port) return true;
        return static_cast<LinuxOutputPort*>(port)->sendTo(dest, packets);
    }
    void Close() override {
        m_lister.close();
        m_handle = 0;
        // Ports still made keep their pool: it goes with the last of them.
        m_inPool.reset();
        m_outPool.reset();
    }
    void Delay(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    bool PortsNamedByClient() const override { return m_api == RtMidi::LINUX_ALSA; }

    RtMidi::Api api() const { return m_api; }
    const std::shared_ptr<WirePool>& pool(bool source) const { return source ? m_inPool : m_outPool; }
    // Raw name of an endpoint of that direction, or empty.
    std::string rawOf(const CoreMidi::Endpoint& e, bool source) const {
        std::lock_guard lock(m_rawLock);
        auto it = m_raw.find(e.id);
        return (it != m_raw.end() && it->second.source == source) ? it->second.raw : std::string();
    }

private:
    // `raw` opens the connection, `identity` matches a port across listings, and `shown` is what
    // names are split from.
    struct Raw {
        std::string raw;
        bool source;
        std::string identity;
        QString shown;
    };
    // The same port keeps its endpoint from listing to listing; a port made again under
    // the same name gets a new one.
    CoreMidi::Endpoint endpointFor(const std::vector<Listed>& list, int i, bool source) {
        if (i < 0 || i >= static_cast<int>(list.size())) return {};
        const std::string& identity = list[i].identity;
        std::lock_guard lock(m_rawLock);
        for (const auto& [id, r] : m_raw)
            if (r.source == source && r.identity == identity) return CoreMidi::Endpoint{id};
        const int64_t id = ++m_lastId;
        m_raw[id] = Raw{list[i].raw, source, identity, list[i].shown};
        return CoreMidi::Endpoint{id};
    }
    RtMidi::Api m_api = RtMidi::UNSPECIFIED;
    int64_t m_handle = 0;
    int64_t m_lastId = 0;
    PortLister m_lister;
    std::shared_ptr<WirePool> m_inPool, m_outPool;
    std::vector<Listed> m_sources;
    std::vector<Listed> m_destinations;
    std::map<int64_t, Raw> m_raw;
    mutable std::mutex m_rawLock;  // the sender thread looks names up while the UI thread lists
};

LinuxInputPort::LinuxInputPort(LinuxClient* client, CoreMidi::ReadHandler read)
    : m_client(client), m_read(std::move(read)), m_conn(client->pool(true), [this](const QByteArray& bytes) {
          // A source chosen away hands on nothing from then on: this is the one connected.
          if (m_read && m_source) m_read(m_source, CoreMidi::PacketList{bytes});
      }) {}

// The source is set before the open, so whatever the connection hands on as soon as it opens
// already carries it; a failed open clears it again.
void LinuxInputPort::ConnectSource(const CoreMidi::Endpoint& source) {
    const std::string raw = m_client->rawOf(source, true);
    if (raw.empty()) return;
    m_source = source;
    if (!m_conn.open(raw)) m_source = {};
}

void LinuxInputPort::DisconnectSource(const CoreMidi::Endpoint& source) {
    if (source == m_source) {
        m_conn.close();
        m_source = {};
    }
}

LinuxOutputPort::LinuxOutputPort(LinuxClient* client) : m_client(client), m_out(client->pool(false)) {}

// The same destination already open is kept as it is. Otherwise the old connection closes and
// m_dest is cleared first, so a failed open leaves no destination behind.
bool LinuxOutputPort::openOn(const CoreMidi::Endpoint& destination) {
    if (m_out.isOpen() && m_dest == destination) return true;
    m_out.close();
    m_dest = {};
    const std::string raw = m_client->rawOf(destination, false);
    if (raw.empty() || !m_out.open(raw)) return false;
    m_dest = destination;
    return true;
}

// The result is dropped here; the next sendTo tries to open the destination again.
void LinuxOutputPort::ConnectSource(const CoreMidi::Endpoint& destination) { openOn(destination); }

void LinuxOutputPort::DisconnectSource(const CoreMidi::Endpoint& destination) {
    if (destination == m_dest) {
        m_out.close();
        m_dest = {};
    }
}

bool LinuxOutputPort::sendTo(const CoreMidi::Endpoint& destination, const CoreMidi::PacketList& packets) {
    if (!openOn(destination)) return false;
    for (const QByteArray& p : packets)
        if (!m_out.send(p)) return false;
    return true;
}

// ---------------------------------------------------------------- device-style platform

struct Listing {
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    PortLister lister;
    std::vector<Listed> sources;
    std::vector<Listed> destinations;
    std::shared_ptr<WirePool> inPool, outPool;
};

class LinuxWinMidi : public WinMidi::Midi {
public:
    explicit LinuxWinMidi(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
    int NumberOfMidiInputDevices() override {
        m_listing->sources = m_listing->lister.list(true);
        return static_cast<int>(m_listing->sources.size());
    }
    int NumberOfMidiOutputDevices() override {
        m_listing->destinations = m_listing->lister.list(false);
        return static_cast<int>(m_listing->destinations.size());
    }
    std::optional<QString> InputDeviceName(int i) override { return nameAt(m_listing->sources, i); }
    std::optional<QString> OutputDeviceName(int i) override { return nameAt(m_listing->destinations, i); }
    void Idle() override {}
    int Lasterror() const override { return 0; }

private:
    static std::optional<QString> nameAt(const std::vector<Listed>& list, int i) {
        if (i < 0 || i >= static_cast<int>(list.size())) return std::nullopt;
        return list[i].shown;
    }
    std::shared_ptr<Listing> m_listing;
};

class LinuxWinOutput : public WinMidi::OutputDevice {
public:
    // m_out is built from m_listing, which is declared before it and so is set first.
    explicit LinuxWinOutput(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)), m_out(m_listing->outPool) {}
    // The error stays 1 and the port stays closed for an index outside the last output listing.
    void Open(int deviceId) override {
        m_error = 1;
        m_out.close();
        if (deviceId < 0 || deviceId >= static_cast<int>(m_listing->destinations.size())) return;
        if (m_out.open(m_listing->destinations[deviceId].raw)) m_error = 0;
    }
    void Close() override { m_out.close(); }
    void SendMessage(int status, int data1, int data2) override {
        QByteArray b;
        b.append(static_cast<char>(status & 0xFF));
        b.append(static_cast<char>(data1 & 0xFF));
        b.append(static_cast<char>(data2 & 0xFF));
        const auto s = static_cast<uint8_t>(status & 0xFF);
        // Keeps as many bytes as the status calls for: 3 below 0xC0, 2 for 0xC0–0xDF, 3 for
        // 0xE0–0xEF, 2 for 0xF1 and 0xF3, 3 for 0xF2 and 1 for any other status. For example, 0xC5
        // sends only the status and data1.
        const int len = s < 0xC0 ? 3 : s < 0xE0 ? 2 : s < 0xF0 ? 3 : (s == 0xF1 || s == 0xF3) ? 2 : s == 0xF2 ? 3 : 1;
        send(b.left(len));
    }
    void SendData(const QByteArray& data) override { send(data); }
    int Lasterror() const override { return m_error; }

private:
    // When closed, nothing is sent and the error is left as it was; a failed send sets 2.
    void send(const QByteArray& bytes) {
        if (m_out.isOpen()) m_error = m_out.send(bytes) ? 0 : 2;
    }
    std::shared_ptr<Listing> m_listing;
    OutputConnection m_out;
    int m_error = 0;
};

class LinuxWinInput : public WinMidi::InputDevice {
public:
    explicit LinuxWinInput(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
    // Only records the raw name; the connection is made in Start, so an Open never started
    // receives nothing.
    void Open(int deviceId, int) override {
        m_error = 1;
        m_raw.clear();
        if (deviceId < 0 || deviceId >= static_cast<int>(m_listing->sources.size())) return;
        m_raw = m_listing->sources[deviceId].raw;
        m_error = 0;
    }
    void Start() override {
        if (m_raw.empty()) {
            m_error = 1;
            return;
        }
        // Assigning the new connection destroys any earlier one. The callback reaches this object
        // through `this`.
        m_conn = std::make_unique<InputConnection>(m_listing->inPool, [this](const QByteArray& b) { raise(b); });
        m_error = m_conn->open(m_raw) ? 0 : 1;
        if (m_error) m_conn.reset();
    }
    void Close() override { m_conn.reset(); }
    void Connect(WinMidi::OutputDevice*) override {}
    int Lasterror() const override { return m_error; }

private:
    // SysEx start or end bytes, or a leading data byte, go whole to DeviceLongData. Any other
    // status goes to DeviceData, with missing data bytes as 0; for example, {0x90,0x3C,0x64}
    // becomes DeviceData(0, 0x90, 0x3C, 0x64, 0).
    void raise(const QByteArray& b) {
        const auto s = static_cast<uint8_t>(b[0]);
        if (s == 0xF0 || s == 0xF7 || s < 0x80) {
            if (DeviceLongData) DeviceLongData(0, b);
        } else if (DeviceData) {
            DeviceData(0, s, b.size() > 1 ? static_cast<uint8_t>(b[1]) : 0, b.size() > 2 ? static_cast<uint8_t>(b[2]) : 0, 0);
        }
    }
    std::shared_ptr<Listing> m_listing;
    std::string m_raw;
    std::unique_ptr<InputConnection> m_conn;
    int m_error = 0;
};

class LinuxWinPlatform : public WinMidi::Platform {
public:
    // One listing for the whole platform: counts made through any Midi object it hands out set the
    // indices its devices open.
    LinuxWinPlatform() : m_listing(std::make_shared<Listing>()) {
        m_listing->api = chooseApi();
        m_listing->lister.open(m_listing->api);
        m_listing->inPool = std::make_shared<WirePool>(m_listing->api, true);
        m_listing->outPool = std::make_shared<WirePool>(m_listing->api, false);
    }
    std::unique_ptr<WinMidi::Midi> NewMidi() override { return std::make_unique<LinuxWinMidi>(m_listing); }
    std::unique_ptr<WinMidi::InputDevice> NewInput() override { return std::make_unique<LinuxWinInput>(m_listing); }
    std::unique_ptr<WinMidi::OutputDevice> NewOutput() override { return std::make_unique<LinuxWinOutput>(m_listing); }
    bool PortsNamedByClient() const override { return m_listing->api == RtMidi::LINUX_ALSA; }

private:
    std::shared_ptr<Listing> m_listing;
};

}  // namespace
}  // namespace LinuxMidi

// Each call makes a new client; Init then chooses the service and opens its listing.
std::unique_ptr<CoreMidi::Client> CoreMidi::createSystemClient() { return std::make_unique<LinuxMidi::LinuxClient>(); }

// The service is chosen and its listing opened when the platform is constructed.
std::unique_ptr<WinMidi::Platform> WinMidi::createSystemPlatform() {
    return std::make_unique<LinuxMidi::LinuxWinPlatform>();
}
