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

// Which MIDI service runs (is a JACK server there?) is asked on a thread of its own,
// ahead of the MIDI start, and JACK's port list is read there once: on some systems
// each takes tens of milliseconds. Where that list holds ports of the given names
// ("client:port", as the layers show them; sources are the ports the editor reads),
// the objects that will open them are made there too, as each is a JACK client that
// takes as long to make; no port is opened. The MIDI start takes the answer (and
// waits for it when it is not in yet, at most kCheckBoundMs from the asking: a JACK
// server that is stopped never answers, and MIDI then stays off-line).
constexpr int kCheckBoundMs = 10000;
void probeAhead(const QStringList& sources = {}, const QStringList& destinations = {});
// Whether the answer is in, or will not come any more. True when nothing is asked.
bool probeDone();
// Whether the MIDI start can go without waiting: the answer is in and, where it found
// a JACK server holding the stored ports, a cycle of it was seen to begin just now (looked for
// without waiting, on each call). The start that follows at once waits for no cycle.
// Also true when the server gave no cycle within its bound: MIDI is then off-line.
bool readyToStart();
// The quit is about to write its files: the thread that asks is ended (at most until
// its bound), what it made is kept for dropProbe().
void endProbe();
// The MIDI start is called off: an answer asked for is let go.
void dropProbe();
// The MIDI start is over: what was made ahead and not used is let go.
void dropMadeAhead();

// A JACK server that was there and went away (or stopped answering) takes MIDI
// off-line for the rest of the run: nothing is listed, opened, sent or closed through
// it any more (a client of a server that is gone is never closed: the process end
// lets it go). Says so once on stderr; `onMainThread` runs on the event loop then.
void whenServiceLost(std::function<void()> onMainThread);
bool serviceLost();

}  // namespace RtMidiLayer
