#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/HelperThreads.h"
#include "support/HelpersOpen.h"

// No thread starts while closed; once open each runs its work, and endAll asks each to
// stop, waits for all to end and closes again.
TEST(HelperThreads, StartOnlyWhileOpenAndEndAllStopsWaitsAndCloses) {
    HelperThreads::endAll();
    da1test::HelperCount count;
    std::atomic<int> ran{0};
    EXPECT_FALSE(HelperThreads::start([&] { ++ran; }));
    EXPECT_EQ(count.owned(), 0u);

    HelperThreads::open();
    std::atomic<bool> stopAsked{false};
    std::atomic<bool> ended{false};
    // Runs until asked to stop: endAll must ask before it waits.
    ASSERT_TRUE(HelperThreads::start(
        [&] {
            while (!stopAsked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        },
        [&] { stopAsked = true; }));
    ASSERT_TRUE(HelperThreads::start([&] { ++ran; }));
    EXPECT_EQ(count.owned(), 2u);
    EXPECT_FALSE(HelperThreads::start({}));

    HelperThreads::endAll();
    EXPECT_TRUE(ended);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(count.owned(), 0u);
    EXPECT_FALSE(HelperThreads::start([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}
