#include "platform/midi/RtMidiLayer.h"

#include <rtmidi/RtMidi.h>

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/CoreMidiLayer.h"
#include "platform/midi/WinMidiLayer.h"

#ifdef DA1_HAVE_JACK
#include <jack/jack.h>
#endif
#ifdef DA1_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace RtMidiLayer {

QString cleanPortName(const std::string& raw) {
    QString name = QString::fromStdString(raw);
#ifdef __linux__
    static const QRegularExpression alsaNumbers(QStringLiteral(" \\d+:\\d+$"));
    static const QRegularExpression jackSuffix(QStringLiteral("-\\d\\d$"));
    name.remove(alsaNumbers);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        QString client = name.left(colon);
        client.remove(jackSuffix);
        name = client + name.mid(colon);
    }
#endif
    return name;
}

namespace {

#ifdef DA1_HAVE_JACK
void quietJack(const char*) {}
#endif
#ifdef DA1_HAVE_ALSA
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Problems of the MIDI system are not the user's business here: a missing system
// simply lists no ports.
void quietRtMidi(RtMidiError::Type, const std::string&, void*) {}

#ifdef DA1_HAVE_JACK
// The client that found a JACK server running, kept for the port listing that follows:
// each JACK client takes long to make (the MIDI system opens while the editor starts).
jack_client_t* g_jackProbe = nullptr;
#endif

void quietServices() {
#ifdef DA1_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
#ifdef DA1_HAVE_JACK
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);
#endif
}

bool isOwn(const QString& clean) {
    return clean.section(QLatin1Char(':'), 0, 0) == QLatin1String(kClientName) ||
           clean.startsWith(QLatin1String("da1-probe"));
}

template <class T>
std::unique_ptr<T> newRt(RtMidi::Api api) {
#if defined(__linux__)
    // Without the sequencer device ALSA can only fail, and would say so on stderr.
    if (api == RtMidi::LINUX_ALSA && !QFile::exists(QStringLiteral("/dev/snd/seq"))) return nullptr;
#endif
    try {
        auto rt = std::make_unique<T>(api, kClientName);
        rt->setErrorCallback(quietRtMidi, nullptr);
        return rt;
    } catch (...) {
        return nullptr;
    }
}

// Objects made ahead to open the stored ports, not taken yet. Each is a JACK client of
// its own, made and activated in tens of milliseconds; the sender thread may take one.
std::mutex g_madeLock;
std::vector<std::unique_ptr<RtMidiIn>> g_madeIns;
std::vector<std::unique_ptr<RtMidiOut>> g_madeOuts;

std::vector<std::unique_ptr<RtMidiIn>>& made(RtMidiIn*) { return g_madeIns; }
std::vector<std::unique_ptr<RtMidiOut>>& made(RtMidiOut*) { return g_madeOuts; }

// An object of the service: one made ahead for it when there is one left.
template <class T>
std::unique_ptr<T> makeRt(RtMidi::Api api) {
    {
        std::lock_guard hold(g_madeLock);
        auto& list = made(static_cast<T*>(nullptr));
        if (!list.empty() && list.back()->getCurrentApi() == api) {
            std::unique_ptr<T> rt = std::move(list.back());
            list.pop_back();
            return rt;
        }
    }
    return newRt<T>(api);
}

#ifdef DA1_HAVE_JACK
// How many of the wanted names that direction lists.
int countListed(jack_client_t* client, unsigned long flags, const QStringList& wanted) {
    if (wanted.isEmpty()) return 0;
    const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!names) return 0;
    QStringList listed;
    for (const char** n = names; *n; ++n)
        if (const QString clean = cleanPortName(*n); !isOwn(clean)) listed << clean;
    jack_free(names);
    int found = 0;
    for (const QString& w : wanted)
        if (listed.contains(w, Qt::CaseInsensitive)) ++found;
    return found;
}

template <class T>
void makeAhead(int count) {
    for (; count > 0; --count) {
        auto rt = newRt<T>(RtMidi::UNIX_JACK);
        if (!rt) return;
        std::lock_guard hold(g_madeLock);
        made(static_cast<T*>(nullptr)).push_back(std::move(rt));
    }
}

// A client of a running JACK server, or none. Its first port listing walks the
// server's whole port table, which is slow the first time in a process: done here,
// and so are the objects for the wanted ports it lists.
jack_client_t* openJackProbe(bool warmListing, const QStringList& sources = {}, const QStringList& destinations = {}) {
    jack_status_t status;
    jack_client_t* client = jack_client_open(kClientName, JackNoStartServer, &status);
    if (!client) return nullptr;
    if (warmListing)
        if (const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) jack_free(names);
    makeAhead<RtMidiIn>(countListed(client, JackPortIsOutput, sources));
    makeAhead<RtMidiOut>(countListed(client, JackPortIsInput, destinations));
    return client;
}
#else
struct jack_client_t;
jack_client_t* openJackProbe(bool, const QStringList& = {}, const QStringList& = {}) { return nullptr; }
#endif

// The JACK client opened by the thread of probeAhead(), or none.
std::future<jack_client_t*>& probing() {
    static std::future<jack_client_t*> f;
    return f;
}

RtMidi::Api chooseApi() {
    quietServices();
#if defined(__linux__)
    jack_client_t* probe = probing().valid() ? probing().get() : openJackProbe(false);
#ifdef DA1_HAVE_JACK
    if (probe) {
        if (g_jackProbe) jack_client_close(g_jackProbe);
        g_jackProbe = probe;
        return RtMidi::UNIX_JACK;
    }
#endif
    (void)probe;
    return RtMidi::LINUX_ALSA;
#else
    return RtMidi::UNSPECIFIED;
#endif
}

// Raw port names of one direction, without the editor's own ports.
template <class T>
std::vector<std::string> listPorts(T* rt) {
    std::vector<std::string> out;
    if (!rt) return out;
    try {
        const unsigned n = rt->getPortCount();
        for (unsigned i = 0; i < n; ++i) {
            std::string raw = rt->getPortName(i);
            if (!raw.empty() && !isOwn(cleanPortName(raw))) out.push_back(raw);
        }
    } catch (...) {
    }
    return out;
}

#ifdef DA1_HAVE_JACK
// Lists JACK's MIDI ports through a client that is never activated: unlike an RtMidi
// object it is not woken every JACK period, which matters while the editor idles.
class JackLister {
public:
    JackLister() {
        m_client = std::exchange(g_jackProbe, nullptr);
        jack_status_t status;
        if (!m_client) m_client = jack_client_open(kClientName, JackNoStartServer, &status);
    }
    ~JackLister() {
        if (m_client) jack_client_close(m_client);
    }
    bool ok() const { return m_client != nullptr; }
    std::vector<std::string> ports(bool sources) const {
        std::vector<std::string> out;
        if (!m_client) return out;
        const char** names =
            jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE, sources ? JackPortIsOutput : JackPortIsInput);
        if (!names) return out;
        for (const char** n = names; *n; ++n)
            if (!isOwn(cleanPortName(*n))) out.emplace_back(*n);
        jack_free(names);
        return out;
    }
    // The number of the client that owns the port: a client made again (a device
    // plugged in again) gets a new one, while port numbers are used again.
    std::string owner(const std::string& raw) const {
        if (!m_client) return {};
        const std::string client = raw.substr(0, raw.find(':'));
        char* uuid = jack_get_uuid_for_client_name(m_client, client.c_str());
        if (!uuid) return {};
        std::string text(uuid);
        jack_free(uuid);
        return text;
    }

private:
    jack_client_t* m_client = nullptr;
};
#else
class JackLister {
public:
    bool ok() const { return false; }
    std::vector<std::string> ports(bool) const { return {}; }
    std::string owner(const std::string&) const { return {}; }
};
#endif

// Ports of one direction as the chosen service lists them.
struct PortLister {
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    std::unique_ptr<JackLister> jack;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
    void open(RtMidi::Api chosen) {
        api = chosen;
        if (api == RtMidi::UNIX_JACK) {
            jack = std::make_unique<JackLister>();
        } else {
            in = makeRt<RtMidiIn>(api);
            out = makeRt<RtMidiOut>(api);
        }
    }
    void close() {
        jack.reset();
        in.reset();
        out.reset();
    }
    std::vector<std::string> sources() { return jack ? jack->ports(true) : listPorts(in.get()); }
    std::vector<std::string> destinations() { return jack ? jack->ports(false) : listPorts(out.get()); }
    // What tells a listed port from another of the same name made later (a device
    // unplugged and plugged in again): on ALSA the client and port numbers are part of
    // the raw name; on JACK the owning client's number is added.
    std::string identity(const std::string& raw) const { return jack ? raw + "#" + jack->owner(raw) : raw; }
};

// Index of a raw port name in the current listing of the service, or -1.
template <class T>
int rawIndex(T* rt, const std::string& raw) {
    if (!rt) return -1;
    try {
        const unsigned n = rt->getPortCount();
        for (unsigned i = 0; i < n; ++i)
            if (rt->getPortName(i) == raw) return static_cast<int>(i);
    } catch (...) {
    }
    return -1;
}

// One input connection: RtMidi calls back on its own thread; every message is handed
// to the main thread, in arrival order, through a queued call on `receiver`.
class InputConnection {
public:
    using Sink = std::function<void(const QByteArray&)>;
    InputConnection(RtMidi::Api api, Sink sink) : m_api(api), m_sink(std::move(sink)) {}
    ~InputConnection() { close(); }

    bool open(const std::string& raw, const char* portName) {
        close();
        m_in = makeRt<RtMidiIn>(m_api);
        if (!m_in) return false;
        const int index = rawIndex(m_in.get(), raw);
        if (index < 0) {
            m_in.reset();
            return false;
        }
        try {
            m_in->ignoreTypes(false, false, true);  // SysEx and clock pass; active sensing does not
            m_in->setCallback(&InputConnection::callback, this);
            m_in->openPort(static_cast<unsigned>(index), portName);
            if (!m_in->isPortOpen()) {
                m_in.reset();
                return false;
            }
        } catch (...) {
            m_in.reset();
            return false;
        }
        return true;
    }
    void close() {
        if (!m_in) return;
        try {
            m_in->cancelCallback();
            m_in->closePort();
        } catch (...) {
        }
        m_in.reset();  // joins RtMidi's thread before the receiver can go
    }
    bool isOpen() const { return static_cast<bool>(m_in); }

private:
    static void callback(double, std::vector<unsigned char>* message, void* self) {
        if (!message || message->empty()) return;
        auto* conn = static_cast<InputConnection*>(self);
        QByteArray bytes(reinterpret_cast<const char*>(message->data()), static_cast<qsizetype>(message->size()));
        QMetaObject::invokeMethod(
            &conn->m_receiver, [conn, bytes]() { conn->m_sink(bytes); }, Qt::QueuedConnection);
    }
    RtMidi::Api m_api;
    Sink m_sink;
    QObject m_receiver;  // lives in the thread that made the connection (the main thread)
    std::unique_ptr<RtMidiIn> m_in;
};

// An output object that notes its own errors instead of throwing or printing them.
struct RtOut {
    std::unique_ptr<RtMidiOut> rt;
    bool failed = false;
    static void onError(RtMidiError::Type type, const std::string&, void* self) {
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) static_cast<RtOut*>(self)->failed = true;
    }
    // Opens the port with this raw name; false when it is not listed or will not open.
    bool open(RtMidi::Api api, const std::string& raw) {
        rt = makeRt<RtMidiOut>(api);
        const int index = rawIndex(rt.get(), raw);
        if (index < 0) {
            rt.reset();
            return false;
        }
        try {
            rt->setErrorCallback(&RtOut::onError, this);
            rt->openPort(static_cast<unsigned>(index), "out");
            if (!rt->isPortOpen()) {
                rt.reset();
                return false;
            }
        } catch (...) {
            rt.reset();
            return false;
        }
        failed = false;
        return true;
    }
    // False when the port could not take the bytes.
    bool send(const QByteArray& bytes) {
        if (!rt) return false;
        if (bytes.isEmpty()) return true;
        try {
            rt->sendMessage(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        } catch (...) {
            failed = true;
        }
        return !failed;
    }
};

// ---------------------------------------------------------------- packet-style client

class RtClient;

class RtInputPort : public CoreMidi::InputPort {
public:
    RtInputPort(RtClient* client, CoreMidi::ReadHandler read);
    void ConnectSource(const CoreMidi::Endpoint& source) override;
    void DisconnectSource(const CoreMidi::Endpoint& source) override;

private:
    RtClient* m_client;
    CoreMidi::ReadHandler m_read;
    CoreMidi::Endpoint m_source;
    std::unique_ptr<InputConnection> m_conn;
};

class RtOutputPort : public CoreMidi::OutputPort {
public:
    explicit RtOutputPort(RtClient* client) : m_client(client) {}
    void ConnectSource(const CoreMidi::Endpoint& destination) override;
    void DisconnectSource(const CoreMidi::Endpoint& destination) override;
    bool sendTo(const CoreMidi::Endpoint& destination, const CoreMidi::PacketList& packets);

private:
    bool openOn(const CoreMidi::Endpoint& destination);
    RtClient* m_client;
    CoreMidi::Endpoint m_dest;
    RtOut m_out;
};

class RtClient : public CoreMidi::Client {
public:
    void Init(const QString&) override {
        m_api = chooseApi();
        m_lister.open(m_api);
        m_handle = 1;  // with no MIDI system the lists stay empty, quietly
    }
    int64_t Handle() const override { return m_handle; }
    std::unique_ptr<CoreMidi::OutputPort> CreateOutputPort(const QString&) override {
        return std::make_unique<RtOutputPort>(this);
    }
    std::unique_ptr<CoreMidi::InputPort> CreateInputPort(const QString&, CoreMidi::ReadHandler read) override {
        return std::make_unique<RtInputPort>(this, std::move(read));
    }
    int NumberOfSources() override {
        m_sources = m_lister.sources();
        return static_cast<int>(m_sources.size());
    }
    int NumberOfDestinations() override {
        m_destinations = m_lister.destinations();
        return static_cast<int>(m_destinations.size());
    }
    CoreMidi::Endpoint GetSource(int i) override { return endpointFor(m_sources, i, true); }
    CoreMidi::Endpoint GetDestination(int i) override { return endpointFor(m_destinations, i, false); }
    std::optional<QString> StringProperty(const CoreMidi::Object& o, CoreMidi::Property key) override {
        std::string raw;
        {
            std::lock_guard lock(m_rawLock);
            auto it = m_raw.find(o.id);
            if (it == m_raw.end()) return std::nullopt;
            raw = it->second.raw;
        }
        const QString clean = cleanPortName(raw);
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
        if (!dest || !port) return true;
        return static_cast<RtOutputPort*>(port)->sendTo(dest, packets);
    }
    void Close() override {
        m_lister.close();
        m_handle = 0;
    }
    void Delay(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    bool PortsNamedByClient() const override { return m_api == RtMidi::LINUX_ALSA; }

    RtMidi::Api api() const { return m_api; }
    // Raw name of an endpoint of that direction, or empty.
    std::string rawOf(const CoreMidi::Endpoint& e, bool source) const {
        std::lock_guard lock(m_rawLock);
        auto it = m_raw.find(e.id);
        return (it != m_raw.end() && it->second.source == source) ? it->second.raw : std::string();
    }

private:
    struct Raw {
        std::string raw;
        bool source;
        std::string identity;
    };
    // The same port keeps its endpoint from listing to listing; a port made again under
    // the same name gets a new one.
    CoreMidi::Endpoint endpointFor(const std::vector<std::string>& list, int i, bool source) {
        if (i < 0 || i >= static_cast<int>(list.size())) return {};
        const std::string identity = m_lister.identity(list[i]);
        std::lock_guard lock(m_rawLock);
        for (const auto& [id, r] : m_raw)
            if (r.source == source && r.identity == identity) return CoreMidi::Endpoint{id};
        const int64_t id = ++m_lastId;
        m_raw[id] = Raw{list[i], source, identity};
        return CoreMidi::Endpoint{id};
    }
    RtMidi::Api m_api = RtMidi::UNSPECIFIED;
    int64_t m_handle = 0;
    int64_t m_lastId = 0;
    PortLister m_lister;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_destinations;
    std::map<int64_t, Raw> m_raw;
    mutable std::mutex m_rawLock;  // the sender thread looks names up while the UI thread lists
};

RtInputPort::RtInputPort(RtClient* client, CoreMidi::ReadHandler read) : m_client(client), m_read(std::move(read)) {}

void RtInputPort::ConnectSource(const CoreMidi::Endpoint& source) {
    const std::string raw = m_client->rawOf(source, true);
    if (raw.empty()) return;
    m_source = source;
    const CoreMidi::Endpoint from = source;
    m_conn = std::make_unique<InputConnection>(m_client->api(), [this, from](const QByteArray& bytes) {
        if (m_read) m_read(from, CoreMidi::PacketList{bytes});
    });
    if (!m_conn->open(raw, "in")) m_conn.reset();
}

void RtInputPort::DisconnectSource(const CoreMidi::Endpoint& source) {
    if (source == m_source) {
        m_conn.reset();
        m_source = {};
    }
}

bool RtOutputPort::openOn(const CoreMidi::Endpoint& destination) {
    if (m_out.rt && m_dest == destination) return true;
    m_out.rt.reset();
    m_dest = {};
    const std::string raw = m_client->rawOf(destination, false);
    if (raw.empty() || !m_out.open(m_client->api(), raw)) return false;
    m_dest = destination;
    return true;
}

void RtOutputPort::ConnectSource(const CoreMidi::Endpoint& destination) { openOn(destination); }

void RtOutputPort::DisconnectSource(const CoreMidi::Endpoint& destination) {
    if (destination == m_dest) {
        m_out.rt.reset();
        m_dest = {};
    }
}

bool RtOutputPort::sendTo(const CoreMidi::Endpoint& destination, const CoreMidi::PacketList& packets) {
    if (!openOn(destination)) return false;
    for (const QByteArray& p : packets)
        if (!m_out.send(p)) return false;
    return true;
}

// ---------------------------------------------------------------- device-style platform

struct Listing {
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    PortLister lister;
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
};

class RtWinMidi : public WinMidi::Midi {
public:
    explicit RtWinMidi(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
    int NumberOfMidiInputDevices() override {
        m_listing->sources = m_listing->lister.sources();
        return static_cast<int>(m_listing->sources.size());
    }
    int NumberOfMidiOutputDevices() override {
        m_listing->destinations = m_listing->lister.destinations();
        return static_cast<int>(m_listing->destinations.size());
    }
    std::optional<QString> InputDeviceName(int i) override { return nameAt(m_listing->sources, i); }
    std::optional<QString> OutputDeviceName(int i) override { return nameAt(m_listing->destinations, i); }
    void Idle() override {}
    int Lasterror() const override { return 0; }

private:
    static std::optional<QString> nameAt(const std::vector<std::string>& list, int i) {
        if (i < 0 || i >= static_cast<int>(list.size())) return std::nullopt;
        return cleanPortName(list[i]);
    }
    std::shared_ptr<Listing> m_listing;
};

class RtWinOutput : public WinMidi::OutputDevice {
public:
    explicit RtWinOutput(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
    void Open(int deviceId) override {
        m_error = 1;
        m_out.rt.reset();
        if (deviceId < 0 || deviceId >= static_cast<int>(m_listing->destinations.size())) return;
        if (m_out.open(m_listing->api, m_listing->destinations[deviceId])) m_error = 0;
    }
    void Close() override { m_out.rt.reset(); }
    void SendMessage(int status, int data1, int data2) override {
        QByteArray b;
        b.append(static_cast<char>(status & 0xFF));
        b.append(static_cast<char>(data1 & 0xFF));
        b.append(static_cast<char>(data2 & 0xFF));
        const auto s = static_cast<uint8_t>(status & 0xFF);
        const int len = s < 0xC0 ? 3 : s < 0xE0 ? 2 : s < 0xF0 ? 3 : (s == 0xF1 || s == 0xF3) ? 2 : s == 0xF2 ? 3 : 1;
        send(b.left(len));
    }
    void SendData(const QByteArray& data) override { send(data); }
    int Lasterror() const override { return m_error; }

private:
    void send(const QByteArray& bytes) {
        if (m_out.rt) m_error = m_out.send(bytes) ? 0 : 2;
    }
    std::shared_ptr<Listing> m_listing;
    RtOut m_out;
    int m_error = 0;
};

class RtWinInput : public WinMidi::InputDevice {
public:
    explicit RtWinInput(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
    void Open(int deviceId, int) override {
        m_error = 1;
        m_raw.clear();
        if (deviceId < 0 || deviceId >= static_cast<int>(m_listing->sources.size())) return;
        m_raw = m_listing->sources[deviceId];
        m_error = 0;
    }
    void Start() override {
        if (m_raw.empty()) {
            m_error = 1;
            return;
        }
        m_conn = std::make_unique<InputConnection>(m_listing->api, [this](const QByteArray& b) { raise(b); });
        m_error = m_conn->open(m_raw, "in") ? 0 : 1;
        if (m_error) m_conn.reset();
    }
    void Close() override { m_conn.reset(); }
    void Connect(WinMidi::OutputDevice*) override {}
    int Lasterror() const override { return m_error; }

private:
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

class RtWinPlatform : public WinMidi::Platform {
public:
    RtWinPlatform() : m_listing(std::make_shared<Listing>()) {
        m_listing->api = chooseApi();
        m_listing->lister.open(m_listing->api);
    }
    std::unique_ptr<WinMidi::Midi> NewMidi() override { return std::make_unique<RtWinMidi>(m_listing); }
    std::unique_ptr<WinMidi::InputDevice> NewInput() override { return std::make_unique<RtWinInput>(m_listing); }
    std::unique_ptr<WinMidi::OutputDevice> NewOutput() override { return std::make_unique<RtWinOutput>(m_listing); }
    bool PortsNamedByClient() const override { return m_listing->api == RtMidi::LINUX_ALSA; }

private:
    std::shared_ptr<Listing> m_listing;
};

}  // namespace
}  // namespace RtMidiLayer

namespace RtMidiLayer {

void probeAhead(const QStringList& sources, const QStringList& destinations) {
#if defined(__linux__)
    dropProbe();  // of an earlier start, never taken
    quietServices();  // before the thread: these are settings of the whole process
    QStringList in, out;
    for (const QString& n : sources)
        if (!n.isEmpty() && !in.contains(n, Qt::CaseInsensitive)) in << n;
    for (const QString& n : destinations)
        if (!n.isEmpty() && !out.contains(n, Qt::CaseInsensitive)) out << n;
    try {
        probing() = std::async(std::launch::async, [in, out] { return openJackProbe(true, in, out); });
    } catch (...) {
        // No thread to spare: the MIDI start asks itself.
    }
#else
    (void)sources;
    (void)destinations;
#endif
}

bool probeDone() {
    return !probing().valid() || probing().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void dropProbe() {
    if (probing().valid()) {
        jack_client_t* probe = probing().get();
#ifdef DA1_HAVE_JACK
        if (probe) jack_client_close(probe);
#endif
        (void)probe;
    }
    dropMadeAhead();
}

void dropMadeAhead() {
    std::vector<std::unique_ptr<RtMidiIn>> ins;
    std::vector<std::unique_ptr<RtMidiOut>> outs;
    {
        std::lock_guard hold(g_madeLock);
        ins.swap(g_madeIns);
        outs.swap(g_madeOuts);
    }
}

std::pair<int, int> madeAheadLeft() {
    std::lock_guard hold(g_madeLock);
    return {static_cast<int>(g_madeIns.size()), static_cast<int>(g_madeOuts.size())};
}

}  // namespace RtMidiLayer

std::unique_ptr<CoreMidi::Client> CoreMidi::createRtMidiClient() { return std::make_unique<RtMidiLayer::RtClient>(); }

std::unique_ptr<WinMidi::Platform> WinMidi::createRtMidiPlatform() {
    return std::make_unique<RtMidiLayer::RtWinPlatform>();
}
