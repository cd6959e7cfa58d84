#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

// The face of the MIDI layer over Linux's MIDI services: ALSA through RtMidi, and JACK
// through libjack itself (the editor's own clients, JackInput and JackOutput). What the
// rest of the editor uses of LinuxMidiService (which service runs, its ports and their
// names) and LinuxMidiWire (the ports opened, the pacing of what goes out, and the waits
// for them). The two front ends over it, packet style and device style, are in
// LinuxMidiLayer.cpp.
namespace LinuxMidi {

// The editor's own client name; its own ports are left out of every listing.
constexpr const char* kClientName = "DA-1 Editor";

// A port as the layers show it: "client:port". On Linux ALSA's trailing client and port
// numbers (" 20:0") are dropped, and so is the number a server adds to a client's name
// when another client of that name is there (jackd2 "-01", PipeWire "-" and the node's
// id), so that a device with two clients reads the same in both directions and from run
// to run: a "-<digits>" ending counts as such only while `clientsListed` (the clients
// of the listing, both directions) holds the name without it.
QString cleanPortName(const std::string& raw, const std::vector<std::string>& clientsListed = {});

// Which MIDI service runs (is a JACK server there?) is asked ahead of the MIDI start,
// off the event loop: on some systems the answer takes a tenth of a second. The start
// waits for the answer at most kCheckBoundMs from the asking (a stopped JACK server
// never answers: MIDI then stays off-line). Ports open off the event loop too: nothing
// there waits for the JACK server.
constexpr int kCheckBoundMs = 10000;
void checkAhead();
// Whether the MIDI start can run without waiting: the answer is in, or will not come
// any more. True when nothing was asked.
bool readyToStart();
// The MIDI start is called off: the answer asked for is let go.
void dropCheck();
// MIDI has closed: what is left of the service is let go, and the thread that asks
// JACK ends (waited for at most a bound: one that a stopped server holds is left).
void closeService();

// The sender's waits, made before it takes the output queue's port lock, which the event
// loop takes to change ports: until every port chosen is open (or known not to open), so
// that the answer to what goes out finds the input open, and until the output chosen
// last has room for `size` bytes. Bounded as every wait for the JACK server is: a call
// the server leaves unanswered takes it as gone.
void awaitOutput(qsizetype size);
// Whether `size` bytes can go out now without any wait (looked at under that lock).
bool outputReady(qsizetype size);
// The JACK server's notices of a late cycle (0 on ALSA), and, on the sender's thread, a
// wait (bounded) until what was handed to the output chosen last has left it and a
// notice about the cycles that carried it would have come (nothing to wait for on ALSA).
uint64_t lateCycles();
void awaitDelivered();
// Whether a late cycle was noticed so lately that a receiver may still be missing cycles:
// while one stays late the server says so again only at its client timeout.
bool lateSpell();
// On the event loop, before the output chosen last is left for another port (or none),
// holding the output queue's port lock: an F7 goes to the port what was written went to,
// after all of it (on ALSA at once; on JACK by the JACK thread before it changes the
// port, whatever it still has to catch up with first). False when there is no output.
bool closeOutputMessage();

// A JACK server that was there and went away (or stopped answering) takes MIDI
// off-line for the rest of the run: nothing is listed, opened, sent or closed through
// it any more. Says so once on stderr; `onMainThread` runs on the event loop then.
void whenServiceLost(std::function<void()> onMainThread);

}  // namespace LinuxMidi
