#pragma once
#include <gtest/gtest.h>

#include <memory>

namespace da1test {

// Around every test: puts back what the test found of the state that many suites
// change and none owns — every seam, and what the settings files carry of the MIDI
// transport (port choices and switches) and of the pianos (channel, velocity, octave) — so
// that a test leaves it as it found it, whichever suites ran before.
// Installed once by each test program's main.
class LeftAsFound : public ::testing::EmptyTestEventListener {
public:
    LeftAsFound();
    ~LeftAsFound() override;
    static void install();

    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace da1test
