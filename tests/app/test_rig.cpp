// The rig itself: the editor it starts finds the instrument, and a letter typed into
// the window plays the computer-keyboard piano once.
#include <gtest/gtest.h>

#include "Rig.h"

TEST(Rig, StartsFindsTheInstrumentAndTakesKeys) {
    apptest::Rig rig;
    apptest::Rig::press(Qt::Key_Z);
    ASSERT_TRUE(apptest::waitFor([&] { return rig.instrument().da1.channelLog.size() >= 1; }));
    apptest::Rig::release(Qt::Key_Z);
    ASSERT_TRUE(apptest::waitFor([&] { return rig.instrument().da1.channelLog.size() >= 2; }));
    EXPECT_EQ(rig.instrument().da1.channelLog.value(0).toHex(' '), "90 3c 64");
    EXPECT_EQ(rig.instrument().da1.channelLog.value(1).toHex(' '), "80 3c 64");
    EXPECT_EQ(rig.quit(), 0);
}
