#include "platform/midi/RtMidiLayer.h"

#include <rtmidi/RtMidi.h>

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/CoreMidiLayer.h"
#include "platform/midi/JackGuard.h"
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

using Clock = std::chrono::steady_clock;

#ifdef DA1_HAVE_ALSA
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Problems of the MIDI system are not the user's business here: a missing system
// simply lists no ports.
void quietRtMidi(RtMidiError::Type, const std::string&, void*) {}

void quietServices() {
#ifdef DA1_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
    JackGuard::installReporting();
}

bool isJack(RtMidi::Api api) { return api == RtMidi::UNIX_JACK; }

bool isOwn(const QString& clean) {
    return clean.section(QLatin1Char(':'), 0, 0) == QLatin1String(kClientName) ||
           clean.startsWith(QLatin1String("da1-probe"));
}

// Index of a raw port name in the object's listing of the service, or -1.
template <class T>
int rawIndex(T* rt, const std::string& raw) {
    try {
        const unsigned n = rt->getPortCount();
        for (unsigned i = 0; i < n; ++i)
            if (rt->getPortName(i) == raw) return static_cast<int>(i);
    } catch (...) {
    }
    return -1;
}

// ---------------------------------------------------------------- ports the editor opens

class InputConnection;

// One port of the service opened by the editor: an RtMidi object of its own (on JACK,
// a client of its own) connected to the port named `raw`. On JACK it is made, and let
// go, on the JACK thread.
struct Opened {
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    std::string raw;
    RtMidiIn* in = nullptr;    // a source the editor reads
    RtMidiOut* out = nullptr;  // a destination it writes
    // Input: who gets what arrives (nobody yet for a port opened ahead). Changed under
    // the lock, as the service's thread calls back meanwhile.
    std::mutex gate;
    InputConnection* conn = nullptr;
    // Output: an error the service reported.
    std::atomic<bool> failed{false};
};

void onInput(double, std::vector<unsigned char>* message, void* data);

void onOutputError(RtMidiError::Type type, const std::string&, void* data) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) static_cast<Opened*>(data)->failed = true;
}

// Closes and deletes; what belongs to a JACK server that is gone is left. On JACK, on
// the JACK thread.
void releaseNow(Opened* o) {
    if (!o) return;
    {
        std::lock_guard hold(o->gate);
        o->conn = nullptr;
    }
    if (isJack(o->api) && JackGuard::gone()) {
        JackGuard::leave(o);
        return;
    }
    if (o->out && o->out->isPortOpen()) {
        o->out->closePort();
        if (isJack(o->api)) {
            // This RtMidi frees an output's buffer before it stops the output's client,
            // and a cycle that began before the port closed may still be reading that
            // buffer: two more cycles let it end.
            if (JackGuard::cycleFrames() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            else if (!JackGuard::waitCycles(2)) {
                JackGuard::leave(o);
                return;
            }
        }
    }
    // An input's thread ends with its object: nothing calls back after this.
    delete o->in;
    delete o->out;
    delete o;
}

// From any thread, without waiting.
void release(Opened* o) {
    if (!o) return;
    if (isJack(o->api))
        JackGuard::post([o] { releaseNow(o); });
    else
        releaseNow(o);
}

// Opens the port named `raw`; none when it is not listed or would not open. On JACK, on
// the JACK thread.
Opened* openNow(RtMidi::Api api, const std::string& raw, bool source) {
    if (isJack(api) && JackGuard::gone()) return nullptr;
#if defined(__linux__)
    // Without the sequencer device ALSA can only fail, and would say so on stderr.
    if (api == RtMidi::LINUX_ALSA && !QFile::exists(QStringLiteral("/dev/snd/seq"))) return nullptr;
#endif
    auto* o = new Opened;
    o->api = api;
    o->raw = raw;
    bool opened = false;
    try {
        if (source) {
            o->in = new RtMidiIn(api, kClientName);
            o->in->setErrorCallback(quietRtMidi, nullptr);
            if (const int index = rawIndex(o->in, raw); index >= 0) {
                o->in->ignoreTypes(false, false, true);  // SysEx and clock pass; active sensing does not
                o->in->setCallback(&onInput, o);
                o->in->openPort(static_cast<unsigned>(index), "in");
                opened = o->in->isPortOpen();
            }
        } else {
            o->out = new RtMidiOut(api, kClientName);
            o->out->setErrorCallback(&onOutputError, o);
            if (const int index = rawIndex(o->out, raw); index >= 0) {
                o->out->openPort(static_cast<unsigned>(index), "out");
                opened = o->out->isPortOpen() && !o->failed;
            }
        }
    } catch (...) {
    }
    // A connection made through PipeWire's libjack carries data only once the server has
    // set it up, a cycle or so after jack_connect() came back: what is written before is
    // lost. Two cycles let it settle (on jackd2 it is there at once).
    if (opened && isJack(api) && JackGuard::cycleFrames() != 0) opened = JackGuard::waitCycles(2);
    if (opened && !(isJack(api) && JackGuard::gone())) return o;
    releaseNow(o);
    return nullptr;
}

// A port being opened, or open. On JACK it opens on the JACK thread and nothing on the
// event loop waits for that: an input is handed what arrives once it is open, and the
// sender waits (at most the answer bound) for an output before it writes to it.
struct Link {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;     // the open has ended, with the port open or not
    bool dropped = false;  // closed before the open ended
    Opened* port = nullptr;
    InputConnection* receiver = nullptr;  // an input's
};

// Ports whose open has not ended yet: the sender waits for them before it takes the
// output (see awaitPortsOpen), so that an answer to what it sends finds the input open.
std::mutex g_openingLock;
std::condition_variable g_openingChanged;
int g_portsOpening = 0;

std::shared_ptr<Link> link(RtMidi::Api api, const std::string& raw, bool source, InputConnection* receiver) {
    auto l = std::make_shared<Link>();
    l->receiver = receiver;
    const bool later = isJack(api);
    if (later) {
        std::lock_guard hold(g_openingLock);
        ++g_portsOpening;
    }
    auto opened = [l, later](Opened* o) {
        if (later) {
            std::lock_guard hold(g_openingLock);
            --g_portsOpening;
            g_openingChanged.notify_all();
        }
        std::lock_guard hold(l->lock);
        if (o && l->dropped) {
            releaseNow(o);
            o = nullptr;
        }
        if (o && l->receiver) {
            std::lock_guard gate(o->gate);
            o->conn = l->receiver;
        }
        l->port = o;
        l->done = true;
        l->changed.notify_all();
    };
    if (isJack(api))
        JackGuard::post([api, raw, source, opened] { opened(openNow(api, raw, source)); });
    else
        opened(openNow(api, raw, source));
    return l;
}

// False when the open has ended and the port did not open.
bool mayOpen(Link& l) {
    std::lock_guard hold(l.lock);
    return !l.done || l.port;
}

// Closes the port, or the open under way; nothing reaches the receiver from now on.
void unlink(std::shared_ptr<Link>& l) {
    if (!l) return;
    Opened* o;
    {
        std::lock_guard hold(l->lock);
        l->dropped = true;
        o = std::exchange(l->port, nullptr);
    }
    if (o) {
        std::lock_guard gate(o->gate);
        o->conn = nullptr;
    }
    release(o);
    l.reset();
}

// The open port, once its open has ended; none when it did not open, or did not end
// within the answer bound (the server then counts as gone).
Opened* whenOpen(Link& l) {
    std::unique_lock hold(l.lock);
    if (!l.done && JackGuard::gone()) return nullptr;
    if (l.changed.wait_for(hold, JackGuard::kAnswerBound, [&] { return l.done; })) return l.port;
    hold.unlock();
    JackGuard::markGone("the JACK server did not answer");
    return nullptr;
}

// ---------------------------------------------------------------- listing

struct Listed {
    std::string raw;
    // What tells a listed port from another of the same name made later (a device
    // unplugged and plugged in again): on ALSA the client and port numbers are part of
    // the raw name; on JACK how often its client registered is added.
    std::string identity;
};

#ifdef DA1_HAVE_JACK
// The client that lists JACK's ports, and counts its cycles (JACK thread).
jack_client_t* g_lister = nullptr;

// Ports of one direction: JACK's sources are its output ports. On the JACK thread.
std::vector<Listed> listJackNow(bool sources) {
    std::vector<Listed> out;
    if (!g_lister || JackGuard::gone()) return out;
    const char** names =
        jack_get_ports(g_lister, nullptr, JACK_DEFAULT_MIDI_TYPE, sources ? JackPortIsOutput : JackPortIsInput);
    if (!names) return out;
    for (const char** n = names; *n; ++n) {
        if (isOwn(cleanPortName(*n))) continue;
        const std::string raw(*n);
        const std::string client = raw.substr(0, raw.find(':'));
        out.push_back({raw, raw + "#" + std::to_string(JackGuard::clientGeneration(client))});
    }
    jack_free(names);
    return out;
}

void closeListerNow() {
    JackGuard::closeClient(std::exchange(g_lister, nullptr));
}
#else
std::vector<Listed> listJackNow(bool) { return {}; }
void closeListerNow() {}
#endif

// Ports of one direction as the chosen service lists them.
class PortLister {
public:
    void open(RtMidi::Api api) {
        m_api = api;
        if (isJack(api)) return;  // listed by the JACK thread's client
        try {
            m_in.reset(new RtMidiIn(api, kClientName));
            m_in->setErrorCallback(quietRtMidi, nullptr);
            m_out.reset(new RtMidiOut(api, kClientName));
            m_out->setErrorCallback(quietRtMidi, nullptr);
        } catch (...) {
            close();
        }
    }
    void close() {
        m_in.reset();
        m_out.reset();
    }
    std::vector<Listed> list(bool sources) {
        if (!isJack(m_api)) return sources ? listOf(m_in.get()) : listOf(m_out.get());
        if (JackGuard::gone()) return {};
        // What the library holds is read at once; while the JACK thread is inside a call
        // that does not come back (a stopped server), the listing before stands.
        std::vector<Listed>& last = sources ? m_lastSources : m_lastDestinations;
        bool& listed = sources ? m_sourcesListed : m_destinationsListed;
        if (JackGuard::whileIdle([&] { last = listJackNow(sources); }, listed ? kListWait : kFirstListWait))
            listed = true;
        return last;
    }

private:
    template <class T>
    static std::vector<Listed> listOf(T* rt) {
        std::vector<Listed> out;
        if (!rt) return out;
        try {
            const unsigned n = rt->getPortCount();
            for (unsigned i = 0; i < n; ++i) {
                std::string raw = rt->getPortName(i);
                if (!raw.empty() && !isOwn(cleanPortName(raw))) out.push_back({raw, raw});
            }
        } catch (...) {
        }
        return out;
    }
    // A listing waits this long for the JACK thread to finish a job (a port open takes
    // tens of milliseconds); the first, with no listing before it to stand, longer.
    static constexpr auto kListWait = std::chrono::milliseconds(5);
    static constexpr auto kFirstListWait = std::chrono::seconds(1);
    RtMidi::Api m_api = RtMidi::UNSPECIFIED;
    std::vector<Listed> m_lastSources, m_lastDestinations;
    bool m_sourcesListed = false, m_destinationsListed = false;
    // ALSA's objects, which list without asking anybody.
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
};

// ---------------------------------------------------------------- the service check
//
// Which MIDI service runs is asked ahead of the MIDI start, as a job of the JACK
// thread: where a JACK server answers, the client that lists its ports opens, its clock
// starts and its first listing (slow the first time in a process) is made. The start
// takes the answer once it is in, or when the check's bound has passed (the server
// then counts as gone).
struct CheckState {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool jack = false;  // a JACK server answered
};
std::shared_ptr<CheckState> g_check;  // asked and not taken yet (main thread)
Clock::time_point g_checkDeadline;

void runCheck(const std::shared_ptr<CheckState>& state) {
    bool jack = false;
#ifdef DA1_HAVE_JACK
    if (!g_lister) {
        g_lister = static_cast<jack_client_t*>(JackGuard::openClient(kClientName));
        if (g_lister && !JackGuard::startClock(g_lister)) closeListerNow();
    }
    jack = g_lister != nullptr;
    if (jack) listJackNow(true);
#endif
    std::lock_guard hold(state->lock);
    state->jack = jack;
    state->done = true;
    state->changed.notify_all();
}

void startCheck() {
    auto state = std::make_shared<CheckState>();
    g_check = state;
    g_checkDeadline = Clock::now() + std::chrono::milliseconds(kCheckBoundMs);
    JackGuard::post([state] { runCheck(state); });
}

// Whether a JACK server answered the check. Waits for the answer at most until the
// check's bound.
bool takeCheck() {
    const std::shared_ptr<CheckState> state = std::exchange(g_check, nullptr);
    if (!state) return false;
    std::unique_lock hold(state->lock);
    if (state->changed.wait_until(hold, g_checkDeadline, [&] { return state->done; })) return state->jack;
    hold.unlock();
    JackGuard::markGone("the JACK server did not answer");
    return true;
}

RtMidi::Api chooseApi() {
    quietServices();
#if defined(__linux__)
    if (!g_check) startCheck();  // nobody asked ahead: asked now, the same way
    // A JACK server that was there and is gone: MIDI stays off-line through it.
    if (takeCheck() || JackGuard::gone()) return RtMidi::UNIX_JACK;
    return RtMidi::LINUX_ALSA;
#else
    return RtMidi::UNSPECIFIED;
#endif
}

// ---------------------------------------------------------------- connections

// One input connection: the service calls back on its own thread; every message is
// handed to the main thread, in arrival order, through a queued call.
class InputConnection {
public:
    using Sink = std::function<void(const QByteArray&)>;
    InputConnection(RtMidi::Api api, Sink sink) : m_api(api), m_sink(std::move(sink)) {}
    ~InputConnection() { close(); }
    InputConnection(const InputConnection&) = delete;
    InputConnection& operator=(const InputConnection&) = delete;

    // False when the port is not listed or will not open (on JACK known only later:
    // nothing arrives then).
    bool open(const std::string& raw) {
        close();
        m_link = link(m_api, raw, true, this);
        if (mayOpen(*m_link)) return true;
        m_link.reset();
        return false;
    }
    void close() { unlink(m_link); }
    // On the service's thread, under the port's gate.
    void hand(QByteArray bytes) {
        QMetaObject::invokeMethod(
            &m_receiver, [this, bytes = std::move(bytes)]() { m_sink(bytes); }, Qt::QueuedConnection);
    }

private:
    RtMidi::Api m_api;
    Sink m_sink;
    QObject m_receiver;  // lives in the thread that made the connection (the main thread)
    std::shared_ptr<Link> m_link;
};

void onInput(double, std::vector<unsigned char>* message, void* data) {
    if (!message || message->empty()) return;
    auto* o = static_cast<Opened*>(data);
    std::lock_guard hold(o->gate);
    if (o->conn)
        o->conn->hand(QByteArray(reinterpret_cast<const char*>(message->data()), static_cast<qsizetype>(message->size())));
}

// An output: an opened port that notes its own errors instead of throwing or printing them.
class RtOut {
public:
    ~RtOut() { close(); }
    // Opens the port with this raw name; false when it is not listed or will not open
    // (on JACK known only at the first send).
    bool open(RtMidi::Api api, const std::string& raw) {
        close();
        m_link = link(api, raw, false, nullptr);
        m_sinceCycle = 0;
        m_cycle = JackGuard::cycles();
        if (mayOpen(*m_link)) return true;
        m_link.reset();
        return false;
    }
    void close() { unlink(m_link); }
    bool isOpen() const { return m_link != nullptr; }
    // False when the port could not take the bytes. On the sender thread.
    bool send(const QByteArray& bytes) {
        Opened* port = m_link ? whenOpen(*m_link) : nullptr;
        if (!port) return false;
        if (bytes.isEmpty()) return true;
        if (isJack(port->api) && !paceOnJack(bytes.size())) {
            port->failed = true;
            return false;
        }
        try {
            port->out->sendMessage(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<size_t>(bytes.size()));
        } catch (...) {
            port->failed = true;
        }
        return !port->failed;
    }

private:
    // RtMidi's JACK output hands what it is given to the server's cycles through a
    // buffer of its own and waits, spinning, while that is full (for ever, with a
    // stopped server); a message that does not fit the port's buffer in a cycle is
    // dropped. So between two cycles of the clock at most a quarter of the port's
    // buffer (4 bytes a frame) goes in: a cycle may take what was written on both sides
    // of the clock's count. A longer message goes alone.
    static constexpr size_t kEventHeader = 8;
    bool paceOnJack(qsizetype size) {
        if (JackGuard::gone()) return false;
        const uint64_t now = JackGuard::cycles();
        if (now != m_cycle) {
            m_cycle = now;
            m_sinceCycle = 0;
        }
        const size_t share = std::max<size_t>(JackGuard::cycleFrames(), 64);
        const size_t need = static_cast<size_t>(size) + kEventHeader;
        if (m_sinceCycle > 0 && m_sinceCycle + need > share) {
            if (!JackGuard::waitCycles(1)) return false;
            m_cycle = JackGuard::cycles();
            m_sinceCycle = 0;
        }
        m_sinceCycle += need;
        return true;
    }
    std::shared_ptr<Link> m_link;
    uint64_t m_cycle = 0;
    size_t m_sinceCycle = 0;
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
        m_sources = m_lister.list(true);
        return static_cast<int>(m_sources.size());
    }
    int NumberOfDestinations() override {
        m_destinations = m_lister.list(false);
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
    CoreMidi::Endpoint endpointFor(const std::vector<Listed>& list, int i, bool source) {
        if (i < 0 || i >= static_cast<int>(list.size())) return {};
        const std::string& identity = list[i].identity;
        std::lock_guard lock(m_rawLock);
        for (const auto& [id, r] : m_raw)
            if (r.source == source && r.identity == identity) return CoreMidi::Endpoint{id};
        const int64_t id = ++m_lastId;
        m_raw[id] = Raw{list[i].raw, source, identity};
        return CoreMidi::Endpoint{id};
    }
    RtMidi::Api m_api = RtMidi::UNSPECIFIED;
    int64_t m_handle = 0;
    int64_t m_lastId = 0;
    PortLister m_lister;
    std::vector<Listed> m_sources;
    std::vector<Listed> m_destinations;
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
    if (!m_conn->open(raw)) m_conn.reset();
}

void RtInputPort::DisconnectSource(const CoreMidi::Endpoint& source) {
    if (source == m_source) {
        m_conn.reset();
        m_source = {};
    }
}

bool RtOutputPort::openOn(const CoreMidi::Endpoint& destination) {
    if (m_out.isOpen() && m_dest == destination) return true;
    m_out.close();
    m_dest = {};
    const std::string raw = m_client->rawOf(destination, false);
    if (raw.empty() || !m_out.open(m_client->api(), raw)) return false;
    m_dest = destination;
    return true;
}

void RtOutputPort::ConnectSource(const CoreMidi::Endpoint& destination) { openOn(destination); }

void RtOutputPort::DisconnectSource(const CoreMidi::Endpoint& destination) {
    if (destination == m_dest) {
        m_out.close();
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
    std::vector<Listed> sources;
    std::vector<Listed> destinations;
};

class RtWinMidi : public WinMidi::Midi {
public:
    explicit RtWinMidi(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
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
        return cleanPortName(list[i].raw);
    }
    std::shared_ptr<Listing> m_listing;
};

class RtWinOutput : public WinMidi::OutputDevice {
public:
    explicit RtWinOutput(std::shared_ptr<Listing> listing) : m_listing(std::move(listing)) {}
    void Open(int deviceId) override {
        m_error = 1;
        m_out.close();
        if (deviceId < 0 || deviceId >= static_cast<int>(m_listing->destinations.size())) return;
        if (m_out.open(m_listing->api, m_listing->destinations[deviceId].raw)) m_error = 0;
    }
    void Close() override { m_out.close(); }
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
        if (m_out.isOpen()) m_error = m_out.send(bytes) ? 0 : 2;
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
        m_raw = m_listing->sources[deviceId].raw;
        m_error = 0;
    }
    void Start() override {
        if (m_raw.empty()) {
            m_error = 1;
            return;
        }
        m_conn = std::make_unique<InputConnection>(m_listing->api, [this](const QByteArray& b) { raise(b); });
        m_error = m_conn->open(m_raw) ? 0 : 1;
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

void checkAhead() {
#if defined(__linux__)
    dropCheck();      // of an earlier start, never taken
    quietServices();  // before the JACK thread: these are settings of the whole process
    startCheck();
#endif
}

bool readyToStart() {
    if (!g_check) return true;
    std::lock_guard hold(g_check->lock);
    return g_check->done || Clock::now() >= g_checkDeadline;
}

void dropCheck() { g_check.reset(); }

void closeService() {
    dropCheck();
    JackGuard::post([] { closeListerNow(); });
    JackGuard::finish(JackGuard::kAnswerBound);
}

void awaitPortsOpen() {
    std::unique_lock hold(g_openingLock);
    if (g_openingChanged.wait_for(hold, JackGuard::kAnswerBound, [] { return g_portsOpening == 0; })) return;
    hold.unlock();
    JackGuard::markGone("the JACK server did not answer");
}

void whenServiceLost(std::function<void()> onMainThread) { JackGuard::whenGone(std::move(onMainThread)); }

}  // namespace RtMidiLayer

std::unique_ptr<CoreMidi::Client> CoreMidi::createRtMidiClient() { return std::make_unique<RtMidiLayer::RtClient>(); }

std::unique_ptr<WinMidi::Platform> WinMidi::createRtMidiPlatform() {
    return std::make_unique<RtMidiLayer::RtWinPlatform>();
}
