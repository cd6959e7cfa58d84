/*
 * Checks that ClampSeqLength maps any 64-bit length onto step indices 0 to 63, with negatives
 * giving 0 and anything above giving 63.
 */
#include <gtest/gtest.h>

#include "sequencer/Seqen_Module.h"

TEST(SeqLength, IsKeptWithinTheSixtyFourSteps) {
    const std::pair<int64_t, int64_t> cases[] = {
        {0, 0}, {63, 63}, {64, 63}, {101, 63}, {16383, 63}, {-1, 0}, {INT64_MIN, 0}, {INT64_MAX, 63},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(Seqen_Module::ClampSeqLength(in), out) << in;
}
