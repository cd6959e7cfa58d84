#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace da1test {

// In a fresh process: the checks that failed, on standard error (the process reports to
// no listener, and its failures would be lost with it).
inline void tellFailuresOnStderr() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    const ::testing::TestResult& result = *test->result();
    for (int i = 0; i < result.total_part_count(); ++i)
        if (const ::testing::TestPartResult& part = result.GetTestPartResult(i); part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                         part.message());
}

// Runs `once` in a new start of this test program and expects every check in it to
// hold: for what happens only once in a process (the editor window's first opening),
// which tests run before this one in the same process may already have done. The checks
// that failed there are told on its standard error, which the failure here quotes.
inline void inFreshProcess(const std::function<void()>& once) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the program afresh
    EXPECT_EXIT(
        {
            once();
            tellFailuresOnStderr();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace da1test
