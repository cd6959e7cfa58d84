#pragma once
#include <cstddef>
#include <functional>

#include "platform/Seam.h"

// The threads the editor starts beside its event loop. Each is owned here until it has
// ended; none is detached, and all are ended before the quit writes files.
namespace HelperThreads {

// No thread starts before open(): building the first menu bar may fork a helper
// process (D-Bus), and a thread that allocates meanwhile can leave the forked child
// waiting for good on an allocator lock. The start-up opens once the menu bar exists.
void open();

// Runs `work` on a thread of its own. False, with nothing started, while not open or
// when no thread can be had: the caller then does the work where it needs it. `stop`,
// when given, is called by endAll() to make the work come to its end sooner.
bool start(std::function<void()> work, std::function<void()> stop = {});

// Closes (no thread starts until open() again), asks each running thread to stop and
// waits until every thread started here has ended.
void endAll();

// Told, where it is called, of each thread started (true) and of endAll() having ended
// them all (false). A window for tests; nothing by default.
extern Seam<void(bool started)> watch;

}  // namespace HelperThreads
