#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace da1test {

// Runs `once` in a new start of this test program and expects every check in it to
// hold: for what happens only once in a process (the editor window's first opening),
// which tests run before this one in the same process may already have done.
inline void inFreshProcess(const std::function<void()>& once) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the program afresh
    EXPECT_EXIT(
        {
            once();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace da1test
