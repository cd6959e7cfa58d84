#include "platform/midi/LinuxMidiService.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "platform/midi/JackGuard.h"
#include "platform/midi/LinuxMidiLayer.h"

#ifdef DA1_HAVE_JACK
#include <jack/jack.h>
#endif
#ifdef DA1_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace LinuxMidi {

// ---------------------------------------------------------------- names

namespace {

// The client part of a raw name ("client:port", on ALSA with " 20:0" after it).
std::string clientOf(const std::string& raw) { return raw.substr(0, raw.find(':')); }

}  // namespace

QString cleanPortName(const std::string& raw, const std::vector<std::string>& clientsListed) {
    QString name = QString::fromStdString(raw);
#ifdef __linux__
    static const QRegularExpression alsaNumbers(QStringLiteral(" \\d+:\\d+$"));
    // A server that is asked for a client name it has already given out adds a number:
    // jackd2 "-01", PipeWire's libjack "-" and the node's id, of any length. A name with
    // such an ending is the clash's only while the name without it is listed too: digits
    // of a device's own name ("MPK-49") stay.
    static const QRegularExpression numbered(QStringLiteral("^(.+)-\\d+$"));
    name.remove(alsaNumbers);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        const QRegularExpressionMatch m = numbered.match(name.left(colon));
        if (m.hasMatch()) {
            const std::string base = m.captured(1).toStdString();
            if (std::find(clientsListed.begin(), clientsListed.end(), base) != clientsListed.end())
                name = m.captured(1) + name.mid(colon);
        }
    }
#else
    (void)clientsListed;
#endif
    return name;
}

bool isOwnPort(const std::string& raw) {
    static const QRegularExpression own(QStringLiteral("^%1(-\\d+)?$").arg(QRegularExpression::escape(kClientName)));
    return own.match(QString::fromStdString(clientOf(raw))).hasMatch();
}

// ---------------------------------------------------------------- quiet

namespace {

#ifdef DA1_HAVE_ALSA
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietServices() {
#ifdef DA1_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
    JackGuard::installReporting();
}

std::recursive_mutex& quietLock() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

}  // namespace

void quietRtMidi(RtMidiError::Type, const std::string&, void*) {}

QuietLibrary::QuietLibrary() {
    quietLock().lock();
    m_was = std::cerr.rdbuf(nullptr);
}

QuietLibrary::~QuietLibrary() {
    std::cerr.rdbuf(m_was);
    std::cerr.clear();  // what was written meanwhile set the stream's bad bit
    quietLock().unlock();
}

bool alsaOpens() {
#if defined(DA1_HAVE_ALSA)
    quietServices();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
    snd_seq_close(seq);
    return true;
#elif defined(__linux__)
    return false;
#else
    return true;
#endif
}

// ---------------------------------------------------------------- listing

namespace {

// Every client named in the listings of both directions, for the names' numbers.
template <class Lister>
std::vector<std::string> clientsOf(const Lister& list) {
    std::set<std::string> clients;
    list([&](const std::string& raw) { clients.insert(clientOf(raw)); });
    return {clients.begin(), clients.end()};
}

#ifdef DA1_HAVE_JACK
// The client that lists JACK's ports, and counts its cycles (JACK thread).
jack_client_t* g_lister = nullptr;
// A close left the lister, still set, to a server taken as gone (see closeJackLister):
// it is the guard's, never used again once the server counts as there again.
std::atomic<bool> g_listerLeft{false};

// Every MIDI port's raw name of one direction: JACK's sources are its output ports.
std::vector<std::string> jackPorts(bool sources) {
    std::vector<std::string> out;
    const char** names =
        jack_get_ports(g_lister, nullptr, JACK_DEFAULT_MIDI_TYPE, sources ? JackPortIsOutput : JackPortIsInput);
    if (!names) return out;
    for (const char** n = names; *n; ++n) out.emplace_back(*n);
    jack_free(names);
    return out;
}

// Ports of one direction. On the JACK thread.
std::vector<Listed> listJackNow(bool sources) {
    std::vector<Listed> out;
    if (!g_lister || JackGuard::gone()) return out;
    const std::vector<std::string> mine = jackPorts(sources);
    const std::vector<std::string> theirs = jackPorts(!sources);
    const std::vector<std::string> clients = clientsOf([&](const auto& add) {
        for (const std::string& raw : mine) add(raw);
        for (const std::string& raw : theirs) add(raw);
    });
    for (const std::string& raw : mine) {
        if (isOwnPort(raw)) continue;
        const std::string identity = raw + "#" + std::to_string(JackGuard::clientGeneration(clientOf(raw)));
        out.push_back({raw, identity, cleanPortName(raw, clients)});
    }
    return out;
}
#else
std::vector<Listed> listJackNow(bool) { return {}; }
#endif

template <class T>
std::vector<std::string> rtPorts(T* rt) {
    std::vector<std::string> out;
    if (!rt) return out;
    try {
        const unsigned n = rt->getPortCount();
        for (unsigned i = 0; i < n; ++i)
            if (std::string raw = rt->getPortName(i); !raw.empty()) out.push_back(std::move(raw));
    } catch (...) {
    }
    return out;
}

// A listing waits this long for the JACK thread to finish a job (a port change takes
// some milliseconds); the first, with no listing before it to stand, longer.
constexpr auto kListWait = std::chrono::milliseconds(5);
constexpr auto kFirstListWait = std::chrono::seconds(1);

}  // namespace

void PortLister::open(RtMidi::Api api) {
    m_api = api;
    if (isJack(api) || !alsaOpens()) return;  // JACK's are listed by the JACK thread's client
    try {
        QuietLibrary quiet;
        m_in.reset(new RtMidiIn(api, kClientName));
        m_in->setErrorCallback(quietRtMidi, nullptr);
        m_out.reset(new RtMidiOut(api, kClientName));
        m_out->setErrorCallback(quietRtMidi, nullptr);
    } catch (...) {
        close();
    }
}

void PortLister::close() {
    m_in.reset();
    m_out.reset();
}

std::vector<Listed> PortLister::list(bool sources) {
    if (!isJack(m_api)) {
        const std::vector<std::string> ins = rtPorts(m_in.get());
        const std::vector<std::string> outs = rtPorts(m_out.get());
        const std::vector<std::string> clients = clientsOf([&](const auto& add) {
            for (const std::string& raw : ins) add(raw);
            for (const std::string& raw : outs) add(raw);
        });
        std::vector<Listed> out;
        for (const std::string& raw : sources ? ins : outs)
            if (!isOwnPort(raw)) out.push_back({raw, raw, cleanPortName(raw, clients)});
        return out;
    }
    if (JackGuard::gone()) return {};
    // What the library holds is read at once; while the JACK thread is inside a call that
    // does not come back (a stopped server), the listing before stands.
    std::vector<Listed>& last = sources ? m_lastSources : m_lastDestinations;
    bool& listed = sources ? m_sourcesListed : m_destinationsListed;
    if (JackGuard::whileIdle([&] { last = listJackNow(sources); }, listed ? kListWait : kFirstListWait)) listed = true;
    return last;
}

void closeJackLister() {
#ifdef DA1_HAVE_JACK
    // Once the server is gone the JACK thread may still be inside a call with the lister
    // (the start's check, say): it is left where it is, as everything made through a
    // server that is gone.
    if (JackGuard::gone() && !JackGuard::onJackThread()) {
        g_listerLeft = true;
        return;
    }
    JackGuard::closeClient(std::exchange(g_lister, nullptr));
#endif
}

#ifdef DA1_HAVE_JACK
namespace {

// Until the graph in effect, which the server's cycles use, shows the port connected to
// `other` (when given) and to none of `removed`. A change asked for takes effect at a
// cycle's start, and on jackd2 only once the cycle before has finished: a client
// downstream of one that never finishes its cycles holds it back until the server's
// client timeout. Bounded as every wait for the server; a server that keeps counting its
// cycles meanwhile is answering, only its graph is late.
bool awaitGraph(jack_port_t* port, const std::string& other, const std::vector<std::string>& removed) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + JackGuard::kAnswerBound;
    uint64_t cycle = JackGuard::cycles();
    for (;;) {
        bool shows = other.empty() || jack_port_connected_to(port, other.c_str());
        for (const std::string& r : removed) shows = shows && !jack_port_connected_to(port, r.c_str());
        if (shows) return true;
        if (JackGuard::gone() || Clock::now() > until) return false;
        if (const uint64_t now = JackGuard::cycles(); now != cycle) {
            cycle = now;
            JackGuard::answered();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

bool jackConnectAlone(const std::string& own, const std::string& other, bool ownIsSource) {
    if (!g_lister || JackGuard::gone() || own.empty()) return false;
    // A port just made reaches the lister's view of the graph a moment later on PipeWire:
    // looked for again for a while.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    jack_port_t* port = nullptr;
    while (!(port = jack_port_by_name(g_lister, own.c_str()))) {
        if (JackGuard::gone() || std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        JackGuard::answered();
    }
    bool connected = false;
    std::vector<std::string> removed;
    if (const char** to = jack_port_get_all_connections(g_lister, port)) {
        for (const char** t = to; *t; ++t) {
            if (*t == other) {
                connected = true;
                continue;
            }
            if (ownIsSource)
                jack_disconnect(g_lister, own.c_str(), *t);
            else
                jack_disconnect(g_lister, *t, own.c_str());
            JackGuard::answered();
            removed.emplace_back(*t);
        }
        jack_free(to);
    }
    if (!other.empty() && !connected) {
        const int result = ownIsSource ? jack_connect(g_lister, own.c_str(), other.c_str())
                                       : jack_connect(g_lister, other.c_str(), own.c_str());
        JackGuard::answered();
        if (result != 0 && result != EEXIST) return false;
    }
    // Made when the cycles use it: what is sent next goes to `other` and to no other.
    return awaitGraph(port, other, removed) && !other.empty();
}

bool jackConnectedBesides(const std::string& own, const std::string& other) {
    if (!g_lister || JackGuard::gone() || own.empty()) return false;
    jack_port_t* port = jack_port_by_name(g_lister, own.c_str());
    if (!port) return false;
    bool besides = false;
    if (const char** to = jack_port_get_all_connections(g_lister, port)) {
        for (const char** t = to; *t; ++t) besides = besides || *t != other;
        jack_free(to);
    }
    JackGuard::answered();
    return besides;
}

bool jackReconnect(const std::string& own, const std::string& other, bool ownIsSource, bool& made) {
    made = false;
    if (!g_lister || JackGuard::gone() || own.empty() || other.empty()) return false;
    jack_port_t* port = jack_port_by_name(g_lister, own.c_str());
    if (!port) return false;
    // The server is asked, not this client's view of the graph: PipeWire tells a client
    // of a connection that another program took away only later, and until then its view
    // still shows the connection. A connection that is there answers EEXIST.
    const int result = ownIsSource ? jack_connect(g_lister, own.c_str(), other.c_str())
                                   : jack_connect(g_lister, other.c_str(), own.c_str());
    JackGuard::answered();
    if (result == EEXIST) return true;
    if (result != 0) return false;
    made = true;
    return awaitGraph(port, other, {});
}
#else
bool jackConnectAlone(const std::string&, const std::string&, bool) { return false; }
bool jackConnectedBesides(const std::string&, const std::string&) { return false; }
bool jackReconnect(const std::string&, const std::string&, bool, bool& made) {
    made = false;
    return false;
}
#endif

// ---------------------------------------------------------------- the service check
//
// Which MIDI service runs is asked ahead of the MIDI start, as a job of the JACK thread:
// where a JACK server answers, the client that lists its ports opens, its clock starts
// and its first listing (slow the first time in a process) is made. The start takes the
// answer once it is in, or when the check's bound has passed (the server then counts as
// gone).

namespace {

using Clock = std::chrono::steady_clock;

struct CheckState {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool jack = false;  // a JACK server answered
};
std::shared_ptr<CheckState> g_check;  // asked and not taken yet (main thread)
Clock::time_point g_checkDeadline;
bool g_jackAnswered = false;  // the last check taken found a JACK server (main thread)

void runCheck(const std::shared_ptr<CheckState>& state) {
    bool jack = false;
#ifdef DA1_HAVE_JACK
    // No JACK thread runs beside this one once the server counts as there again.
    if (!JackGuard::gone() && g_listerLeft.exchange(false)) g_lister = nullptr;
    if (!g_lister) {
        g_lister = static_cast<jack_client_t*>(JackGuard::openClient(kClientName));
        if (g_lister && !JackGuard::startClock(g_lister)) closeJackLister();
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

// Whether a JACK server answered the check, or was there and did not answer it in time.
// Waits for the answer at most until the check's bound.
bool takeCheck() {
    const std::shared_ptr<CheckState> state = std::exchange(g_check, nullptr);
    if (!state) return false;
    std::unique_lock hold(state->lock);
    if (state->changed.wait_until(hold, g_checkDeadline, [&] { return state->done; })) return state->jack;
    hold.unlock();
    JackGuard::markGone("the JACK server did not answer");
    return true;
}

}  // namespace

RtMidi::Api chooseApi() {
    quietServices();
#if defined(__linux__)
    if (!g_check) startCheck();  // nobody asked ahead: asked now, the same way
    g_jackAnswered = takeCheck() || JackGuard::gone();
    return g_jackAnswered ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
#else
    return RtMidi::UNSPECIFIED;
#endif
}

bool serviceAnswers(RtMidi::Api api) { return isJack(api) ? g_jackAnswered : alsaOpens(); }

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
    JackGuard::post([] { closeJackLister(); });
    JackGuard::finish(JackGuard::kAnswerBound);
}

void whenServiceLost(std::function<void()> onMainThread) { JackGuard::whenGone(std::move(onMainThread)); }

}  // namespace LinuxMidi
