#pragma once
#include <gtest/gtest.h>

#include <memory>

namespace da1test {

// Around every test: puts back what the test found of the state that many suites
// change and none owns: every seam, the MIDI transport's port choices and switches,
// the pianos' channel, velocity and octave; and lets go of any key the keyboard piano
// still holds and of any edit-buffer request still awaiting its answer. So a test leaves it as it found it, whichever suites ran before.
// Installed once by each test program's main.
class LeftAsFound : public ::testing::EmptyTestEventListener {
public:
    LeftAsFound();
    ~LeftAsFound() override;
    static void install();

    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

    // The same around a part of a test (one editor of several started in turn): what
    // it found on construction is put back on destruction.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<LeftAsFound> m_kept;
    };

private:
    void save();
    void putBack();
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace da1test
