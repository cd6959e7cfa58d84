#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>

// Every call into libjack that may ask the JACK server goes through here.
//
// What libjack does when its server fails, on jackd2 and on PipeWire's libjack alike:
// - A server that ends (SIGTERM or SIGKILL): a shutdown notice is called on a thread of
//   libjack's. jackd2 calls the one with a reason where it is set, else the plain one;
//   PipeWire's libjack calls only the plain one, and only for clients that are active
//   (the clock is). Requests then fail: on jackd2 libjack reports errors about the
//   server; PipeWire's libjack returns EPIPE at once and reports nothing, and its
//   cycles simply stop, as they do for a server that is only stopped.
// - A client open that fails after the server went away lets go of libjack's shared
//   state: closing a client made before, or unregistering its port, then crashes. So
//   nothing made through a server that is gone is ever closed: it is left, with
//   whatever its threads may still read, for the process end.
// - A server that is stopped (SIGSTOP, or hung) answers no request, and libjack waits
//   for its answer without end: jack_client_open, jack_activate, jack_port_register
//   and _unregister, jack_connect, jack_client_close and, on jackd2,
//   jack_get_uuid_for_client_name. A port listing reads what the library holds and
//   comes back.
// - A frame counter read through a client that is not active says nothing: PipeWire's
//   libjack gives 0 there. The server's cycles are counted by a process callback of an
//   active client of ours instead (the clock).
//
// So calls are made one at a time on a thread of their own, the JACK thread, and the
// event loop waits for none of them. Whoever needs an answer (the sender, for a port
// being opened) waits while the JACK thread works for it; a call that the server has
// left unanswered for kAnswerBound, counted from when the JACK thread made that call
// (never from a wait behind other jobs of ours), takes the server as gone, like every
// failure libjack reports: MIDI goes off-line for the rest of the run, nothing more is
// asked of the server, and the JACK thread is left where it waits.
namespace JackGuard {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kAnswerBound = std::chrono::seconds(5);

bool gone();
// Takes the server as gone: says so once on stderr, and runs the action given to
// whenGone() on the event loop.
void markGone(const char* why);
void whenGone(std::function<void()> onMainThread);

// Runs `job` on the JACK thread later; nothing waits for it. Once the server is gone it
// runs at once where it is given (it then asks the server nothing: every job sees for
// itself whether the server is gone, and leaves what it holds instead of closing it).
void post(std::function<void()> job);
bool onJackThread();
// Within a job: the server answered the call before, so the wait for the next one
// starts now (a job of several calls is not one long wait).
void answered();
// Whether the call the JACK thread is in has gone unanswered for kAnswerBound.
bool overdue();
// Waits on `changed` (notified by whoever makes `ready` true) until `ready` holds: true
// then. False, at once, when the server is gone; false, with the server taken as gone,
// when the call the JACK thread is in goes unanswered past kAnswerBound; false after
// kAnswerBound of a JACK thread with nothing to do.
bool await(std::unique_lock<std::mutex>& hold, std::condition_variable& changed, const std::function<bool()>& ready);
// Runs `read` here while the JACK thread is between its jobs, for what libjack answers
// from what it holds (a port listing); false, with nothing run, when the JACK thread
// did not come to that within `wait`.
bool whileIdle(const std::function<void()>& read, Clock::duration wait);
// Ends the JACK thread once the jobs before are done, waiting at most `bound`: one
// that does not come back by then is left to the process end (the server counts as
// gone). The next job starts it again.
void finish(Clock::duration bound);

// Whatever was made through a server that is gone: never freed, as libjack's threads
// may still use it (kept reachable from here, so it is no leak).
void leave(const void* thing);

// For the end-to-end tests only, which start MIDI again and again in one process on a
// server that runs throughout: a close that met its bound on a loaded machine took the
// server as gone, and the next test must find MIDI as a freshly started editor does.
// Once MIDI has closed: waits up to `wait` for the JACK thread left at the bound to come
// back, closes the clients left open since, and takes the server as there again. Only
// where the server is known to run (a client closed into one that ended can crash).
// False, with the server still gone, where the thread did not come back or a close was
// not answered.
bool startAfresh(Clock::duration wait);

// libjack's error reports go to the guard, its notices nowhere. Once, before the first call.
void installReporting();

// ---- JACK clients (on the JACK thread)
// A client of the running server, with the shutdown notices set; none when no server
// runs. A failed open after a server answered in this run means it is gone.
void* openClient(const char* name);
// Closed, or left when the server is gone.
void closeClient(void* client);
// `client` stops its cycles (false) or runs them again (true). A client that stops loses
// every connection of its ports. False when that failed or the server is gone.
bool setActive(void* client, bool active);
// Makes `client` the clock: its process callback counts the server's cycles, and the
// registrations of clients are counted per client name (see clientGeneration).
// Activates the client; false when that failed. Closing the client stops the clock.
bool startClock(void* client);

// ---- any thread
// Cycles counted since the clock started.
uint64_t cycles();
// Waits until the clock has counted `count` more cycles; false when they did not come
// within kAnswerBound (the server counts as gone) or no clock runs.
bool waitCycles(int count);
// Frames of one cycle (0 when no clock runs).
uint32_t cycleFrames();
// The server's notices of a late cycle since the clock started: a client late for a cycle
// may have missed what it carried (jackd2 tells every client; PipeWire's libjack tells
// nobody of another client's).
uint64_t lateCycles();
// Whether a client that stayed late may still be away: the last notice came within the
// time the server takes to tell of it again (its client timeout, taken as jackd2's
// default for the server's kind: 500 ms without real time, two periods with it), and
// some more. False when none came.
bool inLateSpell();
// How often a client of this name registered or left since the clock started: a
// device plugged in again makes a client of the same name anew.
uint64_t clientGeneration(const std::string& clientName);

// ---- a port's cycle (the client's own thread)
// jackd2's libjack ends the thread of a client that stops by cancelling it wherever it
// is, also within a cycle that runs late: one cut there leaves the port's ring half read
// or written. Called first and last in a cycle, so that a cancellation asked meanwhile
// waits for its end. (Not in a destructor: a cancellation acted on there ends the program.)
inline int holdCancellation() {
    int previous = PTHREAD_CANCEL_ENABLE;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous);
    return previous;
}
inline void releaseCancellation(int previous) {
    int ignored;
    pthread_setcancelstate(previous, &ignored);
}

}  // namespace JackGuard
