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

// The helper threads started while it lives and not ended by an endAll() since.
class HelperCount {
public:
    HelperCount() : m_before(HelperThreads::watch.state()) {
        HelperThreads::watch = [this](bool started) { m_owned = started ? m_owned + 1 : 0; };
    }
    ~HelperCount() { HelperThreads::watch.restore(m_before); }
    HelperCount(const HelperCount&) = delete;
    HelperCount& operator=(const HelperCount&) = delete;
    std::size_t owned() const { return m_owned; }

private:
    Seam<void(bool)>::State m_before;
    std::size_t m_owned = 0;
};

}  // namespace da1test
