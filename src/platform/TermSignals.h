#pragma once
#include <functional>

// Logout (SIGHUP), kill (SIGTERM) and Ctrl+C (SIGINT) end the program through its
// normal shutdown. The handler only writes a byte to a pipe; the work runs on the
// event loop, once, whatever number of signals arrive.
namespace TermSignals {

// Catches the three signals from now on; `onSignal` runs on the event loop after the
// first one. Needs the application object; a second call (a new application object)
// replaces `onSignal` and waits for a first signal again.
void install(std::function<void()> onSignal);

// From now on a termination signal ends the process at once, in the handler itself,
// with this exit status: once the quit has written every file nothing is left to lose,
// and what still comes (closing MIDI, a box that names failed saves) may be slow or
// wait for an answer that a logout never gives. A negative status, or install(),
// takes it back.
void endAtOnce(int exitStatus);

// A write into a pipe or socket whose other end is gone (the socket of a MIDI service
// that died, a closed terminal pipe) fails with an error instead of ending the program
// before it has saved anything. Called once at process start, before any thread.
void ignoreBrokenPipes();

}  // namespace TermSignals
