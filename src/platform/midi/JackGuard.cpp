#include "platform/midi/JackGuard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#ifdef DA1_HAVE_JACK
#include <jack/jack.h>
#endif

namespace JackGuard {
namespace {

std::atomic<bool> g_gone{false};
std::atomic<bool> g_seen{false};  // a JACK server answered in this run

struct Reporting {
    std::mutex lock;
    std::function<void()> onGone;
    std::vector<const void*> left;  // see leave()
    std::vector<void*> open;        // clients opened and not closed, for startAfresh()
};
// Never destroyed: what is left is used by libjack's threads up to the process end.
Reporting& reporting() {
    static auto* r = new Reporting;
    return *r;
}

// ---- the JACK thread

struct Worker {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool stop = false;
    bool ended = false;
    std::thread thread;
};

std::mutex g_workerLock;
Worker* g_worker = nullptr;  // the running one, if any
Worker* g_leftWorker = nullptr;  // the one left at finish()'s bound, if any
// Held by the JACK thread while it runs a job. Never destroyed: a JACK thread left at
// the quit may still let go of it at the process end.
std::timed_mutex& library() {
    static auto* m = new std::timed_mutex;
    return *m;
}
thread_local bool t_onJackThread = false;
// When the JACK thread made the call it waits in (steady-clock nanoseconds), 0 while it
// has no job.
std::atomic<int64_t> g_askedAt{0};

int64_t now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

void workerLoop(Worker* w) {
    t_onJackThread = true;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock hold(w->lock);
            w->changed.wait(hold, [&] { return w->stop || !w->jobs.empty(); });
            if (w->jobs.empty()) {
                w->ended = true;
                w->changed.notify_all();
                return;
            }
            job = std::move(w->jobs.front());
            w->jobs.pop_front();
        }
        std::lock_guard hold(library());
        g_askedAt = now();
        job();
        g_askedAt = 0;
    }
}

Worker* runningWorker() {
    std::lock_guard hold(g_workerLock);
    if (!g_worker) {
        auto* w = new Worker;
        try {
            w->thread = std::thread(workerLoop, w);
        } catch (...) {
            delete w;
            return nullptr;
        }
        g_worker = w;
    }
    return g_worker;
}

#ifdef DA1_HAVE_JACK
thread_local bool t_inJob = false;

void quietJack(const char*) {}

// libjack's error reports: made within a job after a server answered, one about the
// server means it is gone.
void onJackError(const char* text) {
    if (!t_inJob || !g_seen) return;
    if (QString::fromLocal8Bit(text).contains(QLatin1String("server"), Qt::CaseInsensitive))
        markGone("the JACK server has gone away");
}

// jackd2 gives the notice with its reason, PipeWire's libjack only the plain one (to the
// active clients): both are set, and whichever comes says the same.
void onShutdown(jack_status_t, const char*, void*) { markGone("the JACK server has stopped"); }
void onPlainShutdown(void*) { markGone("the JACK server has stopped"); }

// ---- the clock
std::atomic<uint64_t> g_cycles{0};
std::atomic<uint32_t> g_frames{0};
jack_client_t* g_clock = nullptr;  // JACK thread
// Counted by the clock's registration callback, which runs on a thread of libjack's up
// to the process end when the clock is left open: never destroyed.
struct Generations {
    std::mutex lock;
    std::map<std::string, uint64_t> count;
};
Generations& generations() {
    static auto* g = new Generations;
    return *g;
}

std::atomic<uint64_t> g_late{0};
std::atomic<int64_t> g_lateAt{0};  // steady clock, ns; 0: no notice yet
// How long without a notice tells that a client that stayed late runs again (ns).
std::atomic<int64_t> g_spell{std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::milliseconds(750)).count()};

int onLateCycle(void*) {
    g_lateAt.store(now(), std::memory_order_release);
    g_late.fetch_add(1, std::memory_order_acq_rel);
    return 0;
}

int onCycle(jack_nframes_t frames, void*) {
    g_frames.store(frames, std::memory_order_relaxed);
    g_cycles.fetch_add(1, std::memory_order_release);
    return 0;
}

void onClientRegistration(const char* name, int, void*) {
    if (!name) return;
    Generations& g = generations();
    std::lock_guard hold(g.lock);
    ++g.count[name];
}
#endif

}  // namespace

bool gone() { return g_gone; }

void markGone(const char* why) {
    if (g_gone.exchange(true)) return;
    std::fprintf(stderr, "da1editor: %s; MIDI is off-line until the editor is started again\n", why);
    std::fflush(stderr);
    std::function<void()> onGone;
    {
        Reporting& r = reporting();
        std::lock_guard hold(r.lock);
        onGone = r.onGone;
    }
    if (QCoreApplication* app = QCoreApplication::instance(); app && onGone)
        QMetaObject::invokeMethod(app, onGone, Qt::QueuedConnection);
}

void whenGone(std::function<void()> onMainThread) {
    Reporting& r = reporting();
    std::lock_guard hold(r.lock);
    r.onGone = std::move(onMainThread);
}

void leave(const void* thing) {
    if (!thing) return;
    Reporting& r = reporting();
    std::lock_guard hold(r.lock);
    r.left.push_back(thing);
}

bool onJackThread() { return t_onJackThread; }

bool whileIdle(const std::function<void()>& read, Clock::duration wait) {
    if (onJackThread()) {
        read();
        return true;
    }
    std::unique_lock hold(library(), std::defer_lock);
    if (!hold.try_lock_for(wait)) return false;
    read();
    return true;
}

void answered() {
    if (onJackThread() && g_askedAt != 0) g_askedAt = now();
}

bool overdue() {
    const int64_t asked = g_askedAt;
    return asked != 0 && now() - asked > std::chrono::duration_cast<std::chrono::nanoseconds>(kAnswerBound).count();
}

bool await(std::unique_lock<std::mutex>& hold, std::condition_variable& changed, const std::function<bool()>& ready) {
    // Looked at every few milliseconds as well: what the JACK thread is in is not
    // notified, and a job may end without touching `ready`.
    constexpr auto kLook = std::chrono::milliseconds(20);
    auto idleSince = Clock::now();
    while (!ready()) {
        if (gone()) return false;
        if (overdue()) {
            hold.unlock();
            markGone("the JACK server did not answer");
            hold.lock();
            return false;
        }
        if (g_askedAt != 0)
            idleSince = Clock::now();
        else if (Clock::now() - idleSince > kAnswerBound)
            return false;  // nothing under way will make it true
        changed.wait_for(hold, kLook);
    }
    return true;
}

void post(std::function<void()> job) {
    Worker* w = gone() ? nullptr : runningWorker();
    if (!w || onJackThread()) {
        // Nothing asks the server any more: the job leaves what it holds, here.
        job();
        return;
    }
    {
        std::lock_guard hold(w->lock);
        w->jobs.push_back([job = std::move(job)] {
#ifdef DA1_HAVE_JACK
            t_inJob = true;
#endif
            job();
#ifdef DA1_HAVE_JACK
            t_inJob = false;
#endif
        });
    }
    w->changed.notify_all();
}

void finish(Clock::duration bound) {
    Worker* w;
    {
        std::lock_guard hold(g_workerLock);
        w = std::exchange(g_worker, nullptr);
    }
    if (!w) return;
    // Once the server is gone the jobs before only leave what they hold, unless one
    // waits in libjack for it: no longer than a moment then.
    if (gone()) bound = std::min<Clock::duration>(bound, std::chrono::milliseconds(100));
    bool ended;
    {
        std::unique_lock hold(w->lock);
        w->stop = true;
        w->changed.notify_all();
        ended = w->changed.wait_for(hold, bound, [&] { return w->ended; });
    }
    if (!ended) {
        markGone("the JACK server did not answer");
        leave(w);
        std::lock_guard hold(g_workerLock);
        g_leftWorker = w;
        return;
    }
    w->thread.join();
    delete w;
}

bool startAfresh(Clock::duration wait) {
    if (!gone()) return true;
    finish(wait);  // one still counted as running is left, as at the bound
    Worker* left;
    {
        std::lock_guard hold(g_workerLock);
        left = std::exchange(g_leftWorker, nullptr);
    }
    if (left) {
        bool back;
        {
            std::unique_lock hold(left->lock);
            back = left->changed.wait_for(hold, wait, [&] { return left->ended; });
        }
        if (!back) {
            std::lock_guard hold(g_workerLock);
            g_leftWorker = left;
            return false;
        }
        left->thread.join();
        Reporting& r = reporting();
        {
            std::lock_guard hold(r.lock);
            std::erase(r.left, left);
        }
        delete left;
    }
    std::vector<void*> open;
    {
        Reporting& r = reporting();
        std::lock_guard hold(r.lock);
        open = r.open;
    }
    g_gone = false;
#ifdef DA1_HAVE_JACK
    // Stopped first, as every close of ours: nothing of theirs runs a cycle then.
    for (void* client : open)
        post([client] {
            if (gone()) {
                leave(client);
                return;
            }
            jack_deactivate(static_cast<jack_client_t*>(client));
            answered();
            closeClient(client);
        });
    finish(wait);
    g_frames = 0;  // the clock left counted until it closed
#endif
    return !gone();
}

#ifdef DA1_HAVE_JACK

void installReporting() {
    jack_set_error_function(onJackError);
    jack_set_info_function(quietJack);
}

void* openClient(const char* name) {
    if (gone()) return nullptr;
    jack_status_t status;
    jack_client_t* client = jack_client_open(name, JackNoStartServer, &status);
    if (!client) {
        if (g_seen) markGone("the JACK server has gone away");
        return nullptr;
    }
    g_seen = true;
    {
        Reporting& r = reporting();
        std::lock_guard hold(r.lock);
        r.open.push_back(client);
    }
    jack_on_info_shutdown(client, onShutdown, nullptr);
    jack_on_shutdown(client, onPlainShutdown, nullptr);
    return client;
}

void closeClient(void* client) {
    if (!client) return;
    auto* c = static_cast<jack_client_t*>(client);
    if (c == g_clock) {
        g_clock = nullptr;
        g_frames = 0;
    }
    if (gone()) {
        leave(c);
        return;
    }
    {
        Reporting& r = reporting();
        std::lock_guard hold(r.lock);
        std::erase(r.open, client);
    }
    jack_client_close(c);
}

bool setActive(void* client, bool active) {
    auto* c = static_cast<jack_client_t*>(client);
    if (!c || gone()) return false;
    const bool done = (active ? jack_activate(c) : jack_deactivate(c)) == 0;
    answered();
    return done && !gone();
}

bool startClock(void* client) {
    auto* c = static_cast<jack_client_t*>(client);
    if (!c || gone()) return false;
    {
        Generations& g = generations();
        std::lock_guard hold(g.lock);
        g.count.clear();
    }
    jack_set_process_callback(c, onCycle, nullptr);
    jack_set_xrun_callback(c, onLateCycle, nullptr);
    jack_set_client_registration_callback(c, onClientRegistration, nullptr);
    g_frames = jack_get_buffer_size(c);
    // jackd2 tells of a client that stays late as it falls behind, then again each time
    // its client timeout passes: unless set (-t), 500 ms on a server that does not run in
    // real time, two periods on one that does (a notice every cycle or two). The spell
    // is that and some more.
    const uint32_t rate = jack_get_sample_rate(c);
    const auto period = std::chrono::nanoseconds(rate ? int64_t(g_frames.load()) * 1'000'000'000 / rate : 0);
    const std::chrono::nanoseconds spell =
        jack_is_realtime(c) ? std::max<std::chrono::nanoseconds>(std::chrono::milliseconds(150), 6 * period)
                            : std::chrono::milliseconds(750);
    g_spell.store(spell.count(), std::memory_order_release);
    if (jack_activate(c) != 0) return false;
    g_clock = c;
    return true;
}

uint64_t cycles() { return g_cycles.load(std::memory_order_acquire); }

bool waitCycles(int count) {
    if (g_frames == 0) return false;
    const uint64_t target = cycles() + static_cast<uint64_t>(count);
    const auto until = Clock::now() + kAnswerBound;
    while (cycles() < target) {
        if (gone()) return false;
        if (Clock::now() > until) {
            markGone("the JACK server stopped answering");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

uint32_t cycleFrames() { return g_frames; }

uint64_t lateCycles() { return g_late.load(std::memory_order_acquire); }

bool inLateSpell() {
    const int64_t at = g_lateAt.load(std::memory_order_acquire);
    return at != 0 && now() - at < g_spell.load(std::memory_order_acquire);
}

uint64_t clientGeneration(const std::string& clientName) {
    Generations& g = generations();
    std::lock_guard hold(g.lock);
    auto it = g.count.find(clientName);
    return it == g.count.end() ? 0 : it->second;
}

#else

void installReporting() {}
void* openClient(const char*) { return nullptr; }
void closeClient(void*) {}
bool setActive(void*, bool) { return false; }
bool startClock(void*) { return false; }
uint64_t cycles() { return 0; }
bool waitCycles(int) { return false; }
uint32_t cycleFrames() { return 0; }
uint64_t lateCycles() { return 0; }
bool inLateSpell() { return false; }
uint64_t clientGeneration(const std::string&) { return 0; }

#endif

}  // namespace JackGuard
