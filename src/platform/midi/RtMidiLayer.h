#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>

// Shared helpers of the two RtMidi-backed layers.
namespace RtMidiLayer {

// The editor's own client name; its own ports are left out of every listing.
constexpr const char* kClientName = "DA-1 Editor";

// A port as the layers show it: "client:port". On Linux ALSA's trailing client and
// port numbers (" 20:0") and the "-01" suffix JACK gives a second client of the same
// name are dropped, so a device with two clients reads the same in both directions.
QString cleanPortName(const std::string& raw);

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

// Waits until no port is still opening, at most a bound (the JACK server then counts as
// gone). The sender calls it before it takes the output, which the event loop may want
// meanwhile: what it sends goes out once the output, and the input its answer comes
// back on, are open.
void awaitPortsOpen();

// A JACK server that was there and went away (or stopped answering) takes MIDI
// off-line for the rest of the run: nothing is listed, opened, sent or closed through
// it any more. Says so once on stderr; `onMainThread` runs on the event loop then.
void whenServiceLost(std::function<void()> onMainThread);

}  // namespace RtMidiLayer
