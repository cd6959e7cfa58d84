// The recording notice in the assembled editor, driven by the instrument: it shows
// while the instrument records, even when recording stops and starts again at once.
#include <gtest/gtest.h>

#include <QPointer>

#include "Rig.h"
#include "core/Declaration_Module.h"
#include "globals/win/GlobalNotices.h"

using apptest::Rig;

namespace {
int recordingOffSent(Rig& rig) { return int(rig.instrument().da1.nrpnLog.count(qMakePair(172, 0))); }
}  // namespace

TEST(RecordingNotice, StaysWhileTheInstrumentStopsAndStartsRecordingAtOnce) {
    Rig rig;
    da1test::VirtualDA1& da1 = rig.instrument().da1;
    da1.sendNRPN(172, 1);
    ASSERT_TRUE(apptest::waitFor([] { return RecWarn::exists() && RecWarn::instance()->isVisible(); }));
    QPointer<RecWarn> first = RecWarn::instance();

    // Off and on again, back to back: the first notice closes, a notice stays.
    da1.sendNRPN(172, 0);
    da1.sendNRPN(172, 1);
    ASSERT_TRUE(apptest::waitFor([&] { return first.isNull(); })) << "the closed notice goes";
    ASSERT_TRUE(apptest::waitFor([&] { return recordingOffSent(rig) == 1; }));
    ASSERT_TRUE(RecWarn::exists());
    EXPECT_TRUE(RecWarn::instance()->isVisible());
    EXPECT_TRUE(Declaration_Module::RecWarn_ON);

    // Its OK tells the instrument again that recording is off.
    Rig::activate(RecWarn::instance());
    Rig::click(RecWarn::instance()->Welcl(), RecWarn::instance()->Welcl()->rect().center());
    EXPECT_TRUE(apptest::waitFor([&] { return recordingOffSent(rig) == 2; }));
    EXPECT_FALSE(Declaration_Module::RecWarn_ON);
    // The window system may still activate the closed notice before it goes (here: as
    // the quit's event loop turns); no notice shows, so the flag stays off.
    EXPECT_EQ(rig.quit(), 0);
    EXPECT_FALSE(Declaration_Module::RecWarn_ON);
}
