#include "platform/midi/RtMidiLayer.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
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

using Clock = std::chrono::steady_clock;

#ifdef DA1_HAVE_ALSA
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Problems of the MIDI system are not the user's business here: a missing system
// simply lists no ports.
void quietRtMidi(RtMidiError::Type, const std::string&, void*) {}

// ---------------------------------------------------------------- the JACK server's state
//
// libjack does not survive everything a server can do. Once a client open fails after
// the server has gone, the library lets go of its shared state, and closing a client
// made before (or unregistering its port) then crashes. A server that is stopped (not
// dead) answers no request: a call that asks it waits for ever. So every call into
// libjack that may ask the server is a JackCall: such calls take turns, none is made
// once the server was found gone, and none before its cycles were seen to run (waited
// for at most kNoAnswer). What would have to be closed into a server that is gone is
// kept instead; the process end lets it go.

constexpr auto kNoAnswer = std::chrono::seconds(5);
// A look for a new cycle counts when the look before it was at most kLookGap earlier;
// the MIDI start that follows such a look within kStartFollows waits for no cycle.
// Where looks keep coming too far apart but cycles were seen to run within kRanLately,
// the start waits for a cycle itself once looks have gone on for kLookBound.
constexpr auto kLookGap = std::chrono::milliseconds(4);
constexpr auto kStartFollows = std::chrono::milliseconds(10);
constexpr auto kLookBound = std::chrono::milliseconds(300);
constexpr auto kRanLately = std::chrono::milliseconds(100);

#ifndef DA1_HAVE_JACK
struct jack_client_t;
using jack_nframes_t = uint32_t;
#endif

struct JackState {
    std::recursive_timed_mutex lock;
    std::atomic<bool> seen{false};  // a JACK server answered in this run
    std::atomic<bool> gone{false};
    // Under the lock: the client whose server's frame counter tells that cycles run,
    // the counter as last read and when, and since when a cycle is known to have begun
    // (none known: the epoch). A cycle known to have begun within `fresh` is an answer.
    jack_client_t* watch = nullptr;
    jack_nframes_t lastFrame = 0;
    Clock::time_point lastRead{};
    Clock::time_point cycleAfter{};
    Clock::duration fresh = std::chrono::milliseconds(100);
    // What is never closed: objects and clients of a server that is gone, and what
    // their threads may still read.
    std::mutex keptLock;
    std::vector<RtMidi*> keptObjects;
    std::vector<void*> keptOther;
    std::mutex lostLock;
    std::function<void()> onLost;
};

// Never destroyed: libjack's threads and objects kept for the process end use it.
JackState& jackState() {
    static JackState* state = new JackState;
    return *state;
}

void markGone(const char* why) {
    JackState& j = jackState();
    if (j.gone.exchange(true)) return;
    std::fprintf(stderr, "da1editor: %s; MIDI is off-line until the editor is started again\n", why);
    std::fflush(stderr);
    std::function<void()> onLost;
    {
        std::lock_guard hold(j.lostLock);
        onLost = j.onLost;
    }
    if (QCoreApplication* app = QCoreApplication::instance(); app && onLost)
        QMetaObject::invokeMethod(app, onLost, Qt::QueuedConnection);
}

void keep(RtMidi* object) {
    JackState& j = jackState();
    std::lock_guard hold(j.keptLock);
    j.keptObjects.push_back(object);
}

void keepOther(void* thing) {
    JackState& j = jackState();
    std::lock_guard hold(j.keptLock);
    j.keptOther.push_back(thing);
}

// Depth of the JackCalls of this thread (libjack reports the failures of a call on
// the thread that made it).
thread_local int t_callDepth = 0;

#ifdef DA1_HAVE_JACK
void quietJack(const char*) {}

// libjack's error reports: within a call of ours, one about the server after a server
// was seen means it is gone.
void onJackError(const char* text) {
    if (t_callDepth == 0 || !jackState().seen) return;
    if (QString::fromLocal8Bit(text).contains(QLatin1String("server"), Qt::CaseInsensitive))
        markGone("the JACK server has gone away");
}

void onJackShutdown(jack_status_t, const char*, void*) { markGone("the JACK server has stopped"); }

// The frame counter of the server's cycles, read from memory shared with it (no
// request). False when it cannot be read; `changed` tells whether a cycle began since
// the read before. Under the lock.
bool readFrame(jack_nframes_t& frame, bool* changed = nullptr) {
    JackState& j = jackState();
    if (j.gone || !j.watch) return false;
    frame = jack_last_frame_time(j.watch);
    const auto now = Clock::now();
    const bool began = frame != j.lastFrame;
    if (began) {
        j.lastFrame = frame;
        j.cycleAfter = j.lastRead;  // the cycle began after the read before
    }
    j.lastRead = now;
    if (changed) *changed = began;
    return true;
}

// What was seen of the server's cycles is forgotten: the next call waits for one.
void forgetCycles() {
    JackState& j = jackState();
    jack_nframes_t frame;
    readFrame(frame);
    j.cycleAfter = {};
}

void watchClient(jack_client_t* client) {
    JackState& j = jackState();
    j.watch = client;
    const jack_nframes_t rate = jack_get_sample_rate(client);
    const jack_nframes_t frames = jack_get_buffer_size(client);
    // Two periods, and never below a tenth of a second.
    if (rate > 0)
        j.fresh = std::max<Clock::duration>(std::chrono::milliseconds(100),
                                            std::chrono::microseconds(2'000'000LL * frames / rate));
    forgetCycles();
}

// Whether the server runs its cycles: one known to have begun lately, or one seen to
// begin within the bound. Under the lock.
bool answering() {
    JackState& j = jackState();
    if (!j.watch) return true;  // nothing to tell by: the call itself finds out
    const auto until = Clock::now() + kNoAnswer;
    for (;;) {
        jack_nframes_t frame;
        if (!readFrame(frame)) return false;
        if (j.cycleAfter != Clock::time_point{} && Clock::now() - j.cycleAfter < j.fresh) return true;
        if (Clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    markGone("the JACK server stopped answering");
    return false;
}

// Looks, without waiting, whether a cycle began just now: this read saw a new one, and
// the read before was at most `within` ago. What the result rests on is gone by the next
// look, so a server stopped since is never taken for running. False when another call
// holds the lock; `began` tells whether a cycle began since the look before at all.
bool cycleJustBegan(Clock::duration within, bool& began) {
    JackState& j = jackState();
    began = false;
    std::unique_lock hold(j.lock, std::try_to_lock);
    if (!hold.owns_lock() || j.gone) return false;
    jack_nframes_t frame;
    if (!readFrame(frame, &began) || !began) return false;
    return Clock::now() - j.cycleAfter <= within;
}
#endif

class JackCall {
public:
    // A call that only reads what the library shares with the server (a port listing)
    // does not wait for a cycle.
    explicit JackCall(bool asksServer = true) {
#ifdef DA1_HAVE_JACK
        JackState& j = jackState();
        if (j.gone) return;
        if (!j.lock.try_lock_for(kNoAnswer)) {
            // Another thread's call has not come back: the server does not answer.
            markGone("the JACK server stopped answering");
            return;
        }
        m_locked = true;
        ++t_callDepth;
        m_ok = !j.gone && (!asksServer || t_callDepth > 1 || answering());
#else
        (void)asksServer;
#endif
    }
    ~JackCall() {
#ifdef DA1_HAVE_JACK
        if (!m_locked) return;
        --t_callDepth;
        jackState().lock.unlock();
#endif
    }
    JackCall(const JackCall&) = delete;
    JackCall& operator=(const JackCall&) = delete;
    bool ok() const { return m_ok; }
    // Waits until the server has begun `cycles` more cycles; false (and the server
    // counts as gone) when they did not come within the bound.
    bool waitCycles(int cycles) {
#ifdef DA1_HAVE_JACK
        jack_nframes_t seen;
        if (!m_ok || !readFrame(seen)) return false;
        const auto until = Clock::now() + kNoAnswer;
        while (cycles > 0) {
            if (Clock::now() > until) {
                markGone("the JACK server stopped answering");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            jack_nframes_t now;
            if (!readFrame(now)) return false;
            if (now != seen) {
                seen = now;
                --cycles;
            }
        }
#else
        (void)cycles;
#endif
        return m_ok;
    }

private:
    bool m_locked = false;
    bool m_ok = false;
};

// A JackCall for the JACK service, nothing for the others.
class ServiceCall {
public:
    explicit ServiceCall(RtMidi::Api api, bool asksServer = true) {
        if (api == RtMidi::UNIX_JACK) m_call.emplace(asksServer);
    }
    bool ok() const { return !m_call || m_call->ok(); }
    JackCall* jack() { return m_call ? &*m_call : nullptr; }

private:
    std::optional<JackCall> m_call;
};

// Lets an object go: deleted, or kept when its service is gone. True when deleted.
template <class T>
bool letGo(T* object) {
    if (!object) return true;
    if (object->getCurrentApi() != RtMidi::UNIX_JACK) {
        delete object;
        return true;
    }
    JackCall call;
    if (!call.ok()) {
        keep(object);
        return false;
    }
    if constexpr (std::is_same_v<T, RtMidiOut>) {
        if (object->isPortOpen()) {
            object->closePort();
            // This RtMidi frees an output's buffer before it stops the output's client,
            // and a cycle that began before the port closed may still be reading that
            // buffer: two more cycles let it end.
            if (!call.waitCycles(2)) {
                keep(object);
                return false;
            }
        }
    }
    delete object;
    return true;
}

struct RtRelease {
    void operator()(RtMidiIn* object) const { letGo(object); }
    void operator()(RtMidiOut* object) const { letGo(object); }
};
template <class T>
using RtPtr = std::unique_ptr<T, RtRelease>;

#ifdef DA1_HAVE_JACK
// The client that found a JACK server running, kept for the port listing that follows:
// each JACK client takes long to make (the MIDI system opens while the editor starts).
jack_client_t* g_jackProbe = nullptr;

void closeClient(jack_client_t* client) {
    if (!client) return;
    JackCall call;
    if (!call.ok()) {
        keepOther(client);
        return;
    }
    JackState& j = jackState();
    if (j.watch == client) j.watch = nullptr;
    jack_client_close(client);
}
#endif

void quietServices() {
#ifdef DA1_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
#ifdef DA1_HAVE_JACK
    jack_set_error_function(onJackError);
    jack_set_info_function(quietJack);
#endif
}

bool isOwn(const QString& clean) {
    return clean.section(QLatin1Char(':'), 0, 0) == QLatin1String(kClientName) ||
           clean.startsWith(QLatin1String("da1-probe"));
}

template <class T>
RtPtr<T> newRt(RtMidi::Api api) {
#if defined(__linux__)
    // Without the sequencer device ALSA can only fail, and would say so on stderr.
    if (api == RtMidi::LINUX_ALSA && !QFile::exists(QStringLiteral("/dev/snd/seq"))) return nullptr;
#endif
    // A JACK object opens a client of its own as it is made.
    ServiceCall call(api);
    if (!call.ok()) return nullptr;
    try {
        RtPtr<T> rt(new T(api, kClientName));
        rt->setErrorCallback(quietRtMidi, nullptr);
        if (api == RtMidi::UNIX_JACK && jackState().gone) return nullptr;  // its client did not open
        return rt;
    } catch (...) {
        return nullptr;
    }
}

// Objects made ahead to open the stored ports, not taken yet. Each is a JACK client of
// its own, made and activated in tens of milliseconds; the sender thread may take one.
std::mutex g_madeLock;
std::vector<RtPtr<RtMidiIn>> g_madeIns;
std::vector<RtPtr<RtMidiOut>> g_madeOuts;

std::vector<RtPtr<RtMidiIn>>& made(RtMidiIn*) { return g_madeIns; }
std::vector<RtPtr<RtMidiOut>>& made(RtMidiOut*) { return g_madeOuts; }

// An object of the service: one made ahead for it when there is one left.
template <class T>
RtPtr<T> makeRt(RtMidi::Api api) {
    {
        std::lock_guard hold(g_madeLock);
        auto& list = made(static_cast<T*>(nullptr));
        if (!list.empty() && list.back()->getCurrentApi() == api) {
            RtPtr<T> rt = std::move(list.back());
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
    JackCall call(false);
    if (!call.ok()) return 0;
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
void makeAhead(int count, std::vector<RtPtr<T>>& into) {
    for (; count > 0; --count) {
        auto rt = newRt<T>(RtMidi::UNIX_JACK);
        if (!rt) return;
        into.push_back(std::move(rt));
    }
}

// A client of a running JACK server, or none. Its first port listing walks the
// server's whole port table, which is slow the first time in a process.
jack_client_t* openJackProbe(bool warmListing) {
    JackCall call;
    if (!call.ok()) return nullptr;
    JackState& j = jackState();
    jack_status_t status;
    jack_client_t* client = jack_client_open(kClientName, JackNoStartServer, &status);
    if (!client) {
        if (j.seen) markGone("the JACK server has gone away");
        return nullptr;
    }
    j.seen = true;
    jack_on_info_shutdown(client, onJackShutdown, nullptr);
    if (!j.watch) watchClient(client);
    if (warmListing)
        if (const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) jack_free(names);
    return client;
}
#else
jack_client_t* openJackProbe(bool) { return nullptr; }
void closeClient(jack_client_t*) {}
#endif

// ---------------------------------------------------------------- the service check
//
// Owned by the layer: the MIDI start takes its answer, the quit ends it before files
// are written, and a check that a stopped server never answers is given up at its
// bound (its thread waits in libjack until the process ends; nothing it made is used
// or closed).
struct Check {
    std::thread thread;
    std::mutex lock;
    std::condition_variable doneChanged;
    bool done = false;
    bool givenUp = false;
    Clock::time_point deadline;
    // Main thread, while a cycle is looked for: since when it is, and the last two
    // looks that saw one begin (however far apart the looks came).
    Clock::time_point lookFrom{};
    Clock::time_point lastBegan{}, beganBefore{};
    // What it found, once done: the client that answered, objects for the stored ports.
    jack_client_t* probe = nullptr;
    std::vector<RtPtr<RtMidiIn>> ins;
    std::vector<RtPtr<RtMidiOut>> outs;
};
Check* g_check = nullptr;  // asked and not taken yet (main thread)
// When the last look saw a cycle begin; the epoch when it saw none (main thread).
Clock::time_point g_cycleSeen{};

void runCheck(Check* check, bool warmListing, const QStringList& sources, const QStringList& destinations) {
    jack_client_t* probe = openJackProbe(warmListing);
    std::vector<RtPtr<RtMidiIn>> ins;
    std::vector<RtPtr<RtMidiOut>> outs;
#ifdef DA1_HAVE_JACK
    if (probe) {
        makeAhead<RtMidiIn>(countListed(probe, JackPortIsOutput, sources), ins);
        makeAhead<RtMidiOut>(countListed(probe, JackPortIsInput, destinations), outs);
    }
#else
    (void)sources;
    (void)destinations;
#endif
    std::lock_guard hold(check->lock);
    if (check->givenUp) {
        // Nobody takes it any more, and the server counts as gone: kept as they are.
        ins.clear();
        outs.clear();
        closeClient(probe);
    } else {
        check->probe = probe;
        check->ins = std::move(ins);
        check->outs = std::move(outs);
    }
    check->done = true;
    check->doneChanged.notify_all();
}

void startCheck(bool warmListing, const QStringList& sources, const QStringList& destinations) {
    auto* check = new Check;
    check->deadline = Clock::now() + std::chrono::milliseconds(kCheckBoundMs);
    try {
        check->thread = std::thread([=] { runCheck(check, warmListing, sources, destinations); });
    } catch (...) {
        runCheck(check, warmListing, sources, destinations);  // no thread to spare: asked here
    }
    g_check = check;
}

bool checkDone(Check* check) {
    std::lock_guard hold(check->lock);
    return check->done;
}

// Whether the check found a JACK server with stored ports on it: the start opens them.
bool checkFoundPorts(Check* check) {
    std::lock_guard hold(check->lock);
    return check->done && check->probe && (!check->ins.empty() || !check->outs.empty());
}

// Waits for the check's thread to end, at most until its bound; false when it did not
// (the check is given up and its server counts as gone).
bool endCheck(Check* check) {
    bool done;
    {
        std::unique_lock hold(check->lock);
        done = check->doneChanged.wait_until(hold, check->deadline, [&] { return check->done; });
        if (!done) check->givenUp = true;
    }
    if (!done) {
        markGone("the JACK server did not answer");
        // Its thread may wait in libjack until the process ends: kept, never joined.
        keepOther(check);
        return false;
    }
    if (check->thread.joinable()) check->thread.join();
    return true;
}

// The check's answer: the client that found a server, or none. What it made for the
// stored ports goes where the opens take it.
jack_client_t* takeCheck() {
    Check* check = std::exchange(g_check, nullptr);
    if (!check || !endCheck(check)) return nullptr;
    {
        std::lock_guard hold(g_madeLock);
        for (auto& rt : check->ins) g_madeIns.push_back(std::move(rt));
        for (auto& rt : check->outs) g_madeOuts.push_back(std::move(rt));
    }
    jack_client_t* probe = check->probe;
    delete check;
    return probe;
}

RtMidi::Api chooseApi() {
    quietServices();
#if defined(__linux__)
    if (!g_check) startCheck(false, {}, {});  // nobody asked ahead: asked now, the same way
    jack_client_t* probe = takeCheck();
#ifdef DA1_HAVE_JACK
    if (probe) {
        closeClient(std::exchange(g_jackProbe, probe));
        // The server may have stopped since the check saw it run: the start's first
        // call waits to see a cycle, unless one was seen to begin just before the start
        // (the start then waits for nothing).
        const bool justSeen = g_cycleSeen != Clock::time_point{} && Clock::now() - g_cycleSeen < kStartFollows;
        g_cycleSeen = {};
        std::unique_lock hold(jackState().lock, std::defer_lock);
        if (!justSeen && hold.try_lock_for(kNoAnswer)) forgetCycles();
        return RtMidi::UNIX_JACK;
    }
#else
    (void)probe;
#endif
    // A JACK server that was there and is gone: MIDI stays off-line through it.
    if (jackState().gone) return RtMidi::UNIX_JACK;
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
    ServiceCall call(rt->getCurrentApi(), false);
    if (!call.ok()) return out;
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
        if (!m_client) m_client = openJackProbe(false);
    }
    ~JackLister() { closeClient(m_client); }
    JackLister(const JackLister&) = delete;
    JackLister& operator=(const JackLister&) = delete;
    bool ok() const { return m_client != nullptr; }
    std::vector<std::string> ports(bool sources) const {
        std::vector<std::string> out;
        JackCall call(false);
        if (!m_client || !call.ok()) return out;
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
        JackCall call;
        if (!m_client || !call.ok()) return {};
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
    RtPtr<RtMidiIn> in;
    RtPtr<RtMidiOut> out;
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
        in.reset();
        out.reset();
        jack.reset();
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
    ServiceCall call(rt->getCurrentApi(), false);
    if (!call.ok()) return -1;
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
    InputConnection(const InputConnection&) = delete;
    InputConnection& operator=(const InputConnection&) = delete;

    bool open(const std::string& raw, const char* portName) {
        close();
        RtPtr<RtMidiIn> in = makeRt<RtMidiIn>(m_api);
        if (!in) return false;
        m_gate = new Gate;
        m_gate->conn = this;
        m_in.reset(in.release());
        const int index = rawIndex(m_in.get(), raw);
        bool opened = false;
        if (index >= 0) {
            ServiceCall call(m_api);
            try {
                m_in->ignoreTypes(false, false, true);  // SysEx and clock pass; active sensing does not
                m_in->setCallback(&InputConnection::callback, m_gate);
                if (call.ok()) m_in->openPort(static_cast<unsigned>(index), portName);
                opened = m_in->isPortOpen();
            } catch (...) {
            }
        }
        if (!opened) close();
        return opened;
    }
    void close() {
        if (!m_in) return;
        {
            // From now on the callback hands nothing over. It is never cancelled while
            // the service's thread may be calling it.
            std::lock_guard hold(m_gate->lock);
            m_gate->conn = nullptr;
        }
        // Deleting the object ends its thread; one that is kept may still call back.
        if (letGo(m_in.release()))
            delete m_gate;
        else
            keepOther(m_gate);
        m_gate = nullptr;
    }
    bool isOpen() const { return static_cast<bool>(m_in); }

private:
    // What the service's thread calls back with.
    struct Gate {
        std::mutex lock;
        InputConnection* conn = nullptr;
    };
    static void callback(double, std::vector<unsigned char>* message, void* gatePtr) {
        if (!message || message->empty()) return;
        auto* gate = static_cast<Gate*>(gatePtr);
        std::lock_guard hold(gate->lock);
        InputConnection* conn = gate->conn;
        if (!conn) return;
        QByteArray bytes(reinterpret_cast<const char*>(message->data()), static_cast<qsizetype>(message->size()));
        QMetaObject::invokeMethod(
            &conn->m_receiver, [conn, bytes]() { conn->m_sink(bytes); }, Qt::QueuedConnection);
    }
    RtMidi::Api m_api;
    Sink m_sink;
    QObject m_receiver;  // lives in the thread that made the connection (the main thread)
    Gate* m_gate = nullptr;
    // Not an RtPtr: close() decides what becomes of the gate along with it.
    std::unique_ptr<RtMidiIn> m_in;
};

// An output object that notes its own errors instead of throwing or printing them.
struct RtOut {
    RtPtr<RtMidiOut> rt;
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
        bool opened = false;
        {
            ServiceCall call(api);
            try {
                rt->setErrorCallback(&RtOut::onError, this);
                if (call.ok()) rt->openPort(static_cast<unsigned>(index), "out");
                opened = rt->isPortOpen();
            } catch (...) {
            }
        }
        if (!opened) {
            rt.reset();
            return false;
        }
        failed = false;
        m_sinceCycle = 0;
        return true;
    }
    // False when the port could not take the bytes.
    bool send(const QByteArray& bytes) {
        if (!rt) return false;
        if (bytes.isEmpty()) return true;
        if (rt->getCurrentApi() == RtMidi::UNIX_JACK && !roomOnJack(bytes.size())) {
            failed = true;
            return false;
        }
        try {
            rt->sendMessage(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        } catch (...) {
            failed = true;
        }
        return !failed;
    }

private:
    // RtMidi's JACK output waits, spinning, for room in its buffer (16 KiB), which the
    // server's cycles empty: with the server stopped it would wait for ever. At most
    // this much is written between two cycles seen to run.
    static constexpr size_t kBetweenCycles = 4096;
    bool roomOnJack(qsizetype size) {
#ifdef DA1_HAVE_JACK
        JackState& j = jackState();
        if (j.gone) return false;
        const auto frameNow = [&](jack_nframes_t& frame) {
            std::unique_lock hold(j.lock, std::try_to_lock);  // never held up by a call on another thread
            return hold.owns_lock() && readFrame(frame);
        };
        jack_nframes_t frame;
        if (frameNow(frame) && frame != m_frame) {
            m_frame = frame;
            m_sinceCycle = 0;
        }
        const size_t need = static_cast<size_t>(size) + sizeof(int);
        if (m_sinceCycle > 0 && m_sinceCycle + need > kBetweenCycles) {
            const auto until = Clock::now() + kNoAnswer;
            for (;;) {
                if (j.gone) return false;
                if (Clock::now() > until) {
                    markGone("the JACK server stopped answering");
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (frameNow(frame) && frame != m_frame) break;
            }
            m_frame = frame;
            m_sinceCycle = 0;
        }
        m_sinceCycle += need;
#else
        (void)size;
#endif
        return true;
    }
    size_t m_sinceCycle = 0;
    jack_nframes_t m_frame = 0;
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
    startCheck(true, in, out);
#else
    (void)sources;
    (void)destinations;
#endif
}

bool probeDone() {
    if (!g_check) return true;
    return checkDone(g_check) || Clock::now() >= g_check->deadline;
}

bool readyToStart() {
    if (!g_check) return true;
    if (!checkDone(g_check)) return Clock::now() >= g_check->deadline;
#ifdef DA1_HAVE_JACK
    const auto now = Clock::now();
    // The start's first port open on the server the check found waits to see a cycle
    // begin, up to a period, and the start runs on the event loop: the cycle is looked
    // for here instead, without waiting, and the start follows at once. (Where no
    // stored port is there, the start only lists ports, which waits for nothing.)
    if (checkFoundPorts(g_check) && !jackState().gone) {
        Check& c = *g_check;
        if (c.lookFrom == Clock::time_point{}) c.lookFrom = now;
        g_cycleSeen = {};
        bool began = false;
        if (cycleJustBegan(kLookGap, began)) {
            g_cycleSeen = Clock::now();
            return true;
        }
        if (began) {
            c.beganBefore = std::exchange(c.lastBegan, now);
        }
        // Cycles run, but the looks come too far apart to see one just begun (a busy
        // machine): the start waits for one itself. The cycle the last look saw began
        // after the look before that saw one: lately, so the server ran lately. (One
        // look alone tells nothing: its cycle may have begun before the server stopped.)
        if (c.beganBefore != Clock::time_point{} && now - c.beganBefore <= kRanLately)
            return now - c.lookFrom >= kLookBound;
        // No cycle for that long: the server stopped since the check. MIDI goes off-line.
        if (now - std::max(c.lookFrom, c.lastBegan) < kNoAnswer) return false;
        markGone("the JACK server stopped answering");
        return true;
    }
#endif
    return true;
}

void endProbe() {
    if (g_check && !endCheck(g_check)) g_check = nullptr;
}

void dropProbe() {
    if (Check* check = std::exchange(g_check, nullptr); check && endCheck(check)) {
        // The objects first: the probe's client tells meanwhile whether the server runs.
        check->ins.clear();
        check->outs.clear();
        closeClient(check->probe);
        delete check;
    }
    dropMadeAhead();
}

void dropMadeAhead() {
    std::vector<RtPtr<RtMidiIn>> ins;
    std::vector<RtPtr<RtMidiOut>> outs;
    {
        std::lock_guard hold(g_madeLock);
        ins.swap(g_madeIns);
        outs.swap(g_madeOuts);
    }
}

void whenServiceLost(std::function<void()> onMainThread) {
    JackState& j = jackState();
    std::lock_guard hold(j.lostLock);
    j.onLost = std::move(onMainThread);
}

bool serviceLost() { return jackState().gone; }

}  // namespace RtMidiLayer

std::unique_ptr<CoreMidi::Client> CoreMidi::createRtMidiClient() { return std::make_unique<RtMidiLayer::RtClient>(); }

std::unique_ptr<WinMidi::Platform> WinMidi::createRtMidiPlatform() {
    return std::make_unique<RtMidiLayer::RtWinPlatform>();
}
