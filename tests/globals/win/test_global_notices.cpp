/*
 * Tests the notices around the global page: the recording notice RecWarn, raised and cleared by
 * NRPN 172; the GlbWarning hint with its "don't show again" box; the Global_Setup help window; and
 * the channel readout in the MIDI setup window. The Notices fixture counts calls to the
 * sequencer-scroll reset hook and closes any notice a test leaves behind. Closed windows count as
 * gone only after their deferred deletion runs, so tests flush DeferredDelete events before
 * checking exists().
 */
#include <QApplication>
#include <QTimer>

#include "GlobalFixture.h"
#include "globals/win/GlobalNotices.h"
#include "midi/win/MIDI_IO.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/Switches.h"

using globaltest::GlobalUi;

namespace {

class Notices : public GlobalUi {
protected:
    int scrollResets = 0;
    void SetUp() override {
        GlobalUi::SetUp();
        // Counts the scroll resets, so a test can check that one recording start resets the
        // sequencer's scroll only once.
        RecWarn::ResetSequencerScroll = [this] { ++scrollResets; };
    }
    void TearDown() override {
        if (RecWarn::exists()) RecWarn::CloseNotice();
        // Deferred deletes are flushed before the base teardown clears the hooks the notice may
        // still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecWarn::ResetSequencerScroll.reset();
        GlobalUi::TearDown();
    }
    // Counts the (172, 0) sends, each of which tells the instrument that recording is off.
    int recordingOffs() const { return int(da1.nrpnLog.count(qMakePair(172, 0))); }
    static void shot(QWidget& w, const QString& name) { globaltest::shot(w.grab().toImage(), name); }
};

}  // namespace

// The notice does not hold up the drain: what was queued behind it is applied too.
TEST_F(Notices, RecordingOpensTheNoticeWhileTheDrainGoesOn) {
    openPage();
    // All three messages are queued before a single drain, so the drain meets the notice in the
    // middle of the queue.
    da1.sendNRPN(172, 1);
    da1.sendNRPN(1025, 3);
    da1.sendNRPN(172, 2);  // still recording: no second notice
    MIDI_IO_Core::instance().PArMIDITimer_Action();
    ASSERT_TRUE(RecWarn::exists());
    RecWarn* notice = RecWarn::instance();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(Declaration_Module::RecWarn_ON);
    EXPECT_EQ(notice->windowTitle(), "Sequencer recording in progress...");
    EXPECT_EQ(scrollResets, 1);
    // The Coarse value queued after the recording message is still applied in the same drain.
    EXPECT_EQ(control(0).xValue, 3);
    shot(*notice, "recording_notice.png");

    // Closing the notice clears RecWarn_ON and sends (172, 0) once.
    notice->close();  // the close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecWarn::exists());
    EXPECT_FALSE(Declaration_Module::RecWarn_ON);
    ASSERT_TRUE(waitNrpn(1));
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{172, 0}}));
}

TEST_F(Notices, RecordingOffClosesTheNoticeOnceAndAsksForTheEditBuffer) {
    // A recording-off message with no notice open sends no (172, 0); it only asks for the edit
    // buffer.
    receive(172, 0);  // no notice: only the request
    ASSERT_TRUE(waitFor([&] { return da1.editRequests == 1; }));
    EXPECT_EQ(recordingOffs(), 0);
    receive(172, 1);
    ASSERT_TRUE(RecWarn::exists());
    // A received recording-off closes the open notice and asks for the edit buffer a second time.
    receive(172, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecWarn::exists());
    ASSERT_TRUE(waitFor([&] { return da1.editRequests == 2; }));
    EXPECT_EQ(recordingOffs(), 1) << "the notice's close tells the instrument once";
    receive(172, 1);
    // The Welcl button closes the notice too, and that close sends the second (172, 0).
    RecWarn::instance()->Welcl()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecWarn::exists());
    ASSERT_TRUE(waitFor([&] { return recordingOffs() == 2; }));
}

TEST_F(Notices, HintShowsUntilSilenced) {
    int shown = 0;
    bool tick = false, untick = false;
    // The runner hands each modal showing of the hint to this lambda, which checks it, sets the
    // box as the flags say, and presses OK.
    toolkit::ScopedModalRunner runner([&](QDialog& d) {
        ++shown;
        auto& hint = static_cast<GlbWarning&>(d);
        EXPECT_FALSE(hint.CheckBox1()->isChecked()) << "every showing starts unticked";
        EXPECT_EQ(hint.CheckBox1()->text(), "Don't show this again ");
        if (shown == 1) shot(hint, "global_hint.png");
        if (tick) hint.CheckBox1()->click();
        if (untick) hint.CheckBox1()->click();
        hint.PushButton1()->click();
    });
    GlbWarning::Remind();
    GlbWarning::Remind();
    // With the box left unticked, every reminder shows the hint.
    EXPECT_EQ(shown, 2);
    tick = untick = true;  // ticked and unticked before OK still silences it
    GlbWarning::Remind();
    GlbWarning::Remind();
    // After OK with the box clicked twice, the third hint is the last one shown, and GlbNoShow is
    // 1.
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Declaration_Module::GlbNoShow, 1);
}

TEST_F(Notices, HintThroughTheRealDialog) {
    // The zero-delay timer fires inside the real dialog's modal loop, finds the visible hint,
    // ticks its box and presses OK.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* hint = qobject_cast<GlbWarning*>(w); hint && hint->isVisible()) {
                hint->CheckBox1()->click();
                hint->PushButton1()->click();
            }
    });
    GlbWarning::Remind();
    EXPECT_EQ(Declaration_Module::GlbNoShow, 1);
}

TEST_F(Notices, HelpOpensFromTheSetupWindowsButtonAndFollowsItsSize) {
    // The setup window's Gtt1 button opens the help window.
    MIDI_IO::instance().Gtt1()->click();
    ASSERT_TRUE(Global_Setup::exists());
    Global_Setup* help = Global_Setup::instance();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Global Settings");
    EXPECT_TRUE(help->EditField1()->toPlainText().startsWith("To set a Global parameter:\n"));
    EXPECT_TRUE(help->EditField1()->toPlainText().contains("MIDI Clock Mode: OFF, Out Master, Slave, Slave Thru, Slave No S/S"));
    EXPECT_TRUE(help->EditField1()->toPlainText().contains("Coarse: -12 to 12"));
    help->resize(500, 300);
    // The text field fills the window below a 27-pixel strip: a height of 300 - 27 = 273.
    EXPECT_EQ(help->EditField1()->geometry(), QRect(0, 27, 500, 273));
    help->resize(644, 419);
    shot(*help, "global_help.png");
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Global_Setup::exists());
}

TEST_F(Notices, ReceivedChannelShowsInTheSetupWindow) {
    MIDI_IO& setup = MIDI_IO::instance();
    setup.show();
    // Win_MIDI_IO is set to 1 and ShowSetupChannel is installed, so a received channel is passed
    // on to the setup window.
    MIDI_Module::Win_MIDI_IO = 1;
    Global_Module::ShowSetupChannel = [](int64_t c) { MIDI_IO::instance().MChannel()->SetChannel(c); };
    // A channel value of 0 means all channels; a value of 5 shows "Channel 5" and sets the
    // zero-based MIDI_CH to 4.
    receive(1026, 0);
    EXPECT_EQ(setup.MChannel()->Cap, "All Channels");
    receive(1026, 5);
    EXPECT_EQ(setup.MChannel()->Cap, "Channel 5");
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    setup.MChannel()->SetChannel(1);  // the single window as a new one shows it
    setup.hide();
}
