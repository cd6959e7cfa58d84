#pragma once
// The helper threads open for one test, as the start-up opens them once its menu bar
// exists; every one started meanwhile has ended when the test ends.
#include "platform/HelperThreads.h"

namespace da1test {

struct HelpersOpen {
    HelpersOpen() { HelperThreads::open(); }
    ~HelpersOpen() { HelperThreads::endAll(); }
    HelpersOpen(const HelpersOpen&) = delete;
    HelpersOpen& operator=(const HelpersOpen&) = delete;
};

}  // namespace da1test
