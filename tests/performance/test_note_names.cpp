/*
 * Tests note naming with C0 at note 0: the octave is note/12 and the note within it is note%12,
 * and of the negative notes only exact multiples of -12 are named.
 */
#include <gtest/gtest.h>

#include "performance/CaptionModule.h"

TEST(NoteNames, KeyListCol) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "C0"},   {11, "B0"},    {12, "C1"},    {36, "C3"}, {60, "C5"},  {61, "C#5"}, {69, "A5"},
        {127, "G10"}, {131, "B10"}, {-12, "C-1"}, {-24, "C-2"}, {-1, ""}, {-11, ""},  {-13, ""},
    };
    for (const auto& [note, name] : cases) EXPECT_EQ(CaptionModule::KeyListCol(note), name) << note;
}
