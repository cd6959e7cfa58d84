/*
 * Exercises the MIDI Setup window, MIDI_IO, and the key state filter. MIDI_IO is a singleton made
 * on first use; TearDown deletes it so each test builds a fresh window, and the fixture counts
 * MIDI_Hooks::Poll calls to see when the instrument is polled. The window tests cover the starting
 * layout and timers, switching views, listing and choosing ports, the keyboard port rules, the
 * channel menu, option boxes, status text, the keys that press OK, the close box per back end and
 * the palette. The second group checks KeyStateFilter tracking held keys and polling the piano
 * when one is released.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include "midi/MidiFixture.h"
#include "midi/win/KeyStateFilter.h"
#include "midi/win/MIDI_IO.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"

using miditest::hex;
using LoopbackMidi::Device;

namespace {

class MidiWindow : public miditest::MidiTest {
protected:
    int polls = 0;
    void SetUp() override {
        MidiTest::SetUp();
        MIDI_Hooks::Poll = [this] { ++polls; };
    }
    void TearDown() override {
        // Deleting the singleton means the next test's instance() builds a new window.
        delete &MIDI_IO::instance();
        MidiTest::TearDown();
    }
    static bool shown(QWidget* w) { return !w->isHidden(); }
};

TEST_F(MidiWindow, IsCreatedHiddenWithItsControlsAndTimers) {
    MIDI_IO& w = MIDI_IO::instance();
    EXPECT_EQ(&w, &MIDI_IO::instance());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("MIDI Setup"));
    EXPECT_EQ(w.size(), QSize(613, 355));
    // Win_MIDI_IO is 1 while a window exists; closing the window sets it to 0.
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 1);
    // Of the five timers, only TimerConn is running at creation.
    EXPECT_TRUE(w.TimerConn().isActive());
    EXPECT_FALSE(w.PArMIDITimer().isActive());
    EXPECT_FALSE(w.SearchForIF().isActive());
    EXPECT_FALSE(w.WinMIDITimer().isActive());
    EXPECT_FALSE(w.TimerNote().isActive());
    EXPECT_EQ(w.ChKbd()->size(), QSize(20, 20));
    EXPECT_EQ(w.MChannel()->size(), QSize(110, 18));
    EXPECT_EQ(w.MChannel()->Cap, QStringLiteral("Channel 1"));
    // These four controls exist but lie outside the window's rectangle, so they never show.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.CheckMS(), w.RealCheck(), w.SysChk(), w.Gtt1()})
        EXPECT_FALSE(w.rect().intersects(hidden->geometry()));
    // A new window's status shows the kMacHint text rather than an online or offline state.
    EXPECT_EQ(w.StatC()->text(), QString::fromLatin1(MIDI_IO_Core::kMacHint));
}

TEST_F(MidiWindow, ViewsShowEitherThePortListsOrTheKeyboardControls) {
    MIDI_IO& w = MIDI_IO::instance();
    const std::vector<QWidget*> ports{w.cbi(), w.Cbo(), w.cbi_LB(), w.cbo_LB()};
    const std::vector<QWidget*> keyboard{w.cbk(), w.cbk_LB(), w.ChKbd(), w.MIDIClock1(), w.ChKbd_LB(),
                                         w.MIDIClock1_LB()};
    for (QWidget* c : ports) EXPECT_TRUE(shown(c));
    for (QWidget* c : keyboard) EXPECT_FALSE(shown(c));
    EXPECT_EQ(w.Cbo()->geometry(), QRect(302, 70, 270, 100));

    // The MSButton2 click switches to view 1; calling SetViews(1) again must keep the same layout.
    w.MSButton2()->Clicked();
    w.SetViews(1);  // twice gives the same layout
    for (QWidget* c : ports) EXPECT_FALSE(shown(c));
    for (QWidget* c : keyboard) EXPECT_TRUE(shown(c));
    EXPECT_EQ(w.cbk()->geometry(), QRect(20, 70, 270, 100));
    EXPECT_EQ(w.ChKbd()->pos(), QPoint(350, 90));

    // View 7 hides both the port lists and the keyboard controls, while MChannel and Welcl move to
    // fixed places.
    w.SetViews(7);
    for (QWidget* c : ports) EXPECT_FALSE(shown(c));
    for (QWidget* c : keyboard) EXPECT_FALSE(shown(c));
    EXPECT_EQ(w.MChannel()->pos(), QPoint(152, 180));
    EXPECT_EQ(w.Welcl()->pos(), QPoint(504, 323));
}

TEST_F(MidiWindow, ActivationListsPortsSelectsStoredRowsAndPolls) {
    // keys adds an input only, which is why the lists below hold two inputs and one output.
    Device keys(QStringLiteral("keys"), QString(), true, false);
    Device synth(QStringLiteral("vavede da-1"));
    startWith(synth);
    MIDI_IO& w = MIDI_IO::instance();
    // Activation polls once, fills the lists and selects the rows stored for the instrument; no
    // keyboard row is chosen yet.
    w.Event_Activate();
    EXPECT_EQ(polls, 1);
    ASSERT_EQ(w.cbi()->rowCount(), 2);
    ASSERT_EQ(w.cbk()->rowCount(), 2);
    ASSERT_EQ(w.Cbo()->rowCount(), 1);
    EXPECT_EQ(w.cbi()->cell(0, 0), QStringLiteral("1"));
    // Column 0 holds the row number as text, and column 1 holds the port name in name:name form.
    EXPECT_EQ(w.cbi()->cell(1, 1), QStringLiteral("vavede da-1:vavede da-1"));
    EXPECT_EQ(w.cbi()->listIndex(), 1);
    EXPECT_EQ(w.Cbo()->listIndex(), 0);
    EXPECT_EQ(w.cbk()->listIndex(), -1);
    EXPECT_FALSE(w.ChKbd()->mValue);

    // Keyboard: ticking with no keyboard row selected leaves it unticked (nothing open).
    w.SetViews(1);
    w.ChKbd()->SetValue(true);
    w.ChKbd()->Clicked();
    EXPECT_FALSE(w.ChKbd()->mValue);
    // The instrument's own input chosen as keyboard: nothing is stored or opened.
    w.cbk()->selectRow(1);
    EXPECT_FALSE(MIDI_OSX_Module::KeyboardOpen());
    w.cbk()->selectRow(0);
    w.ChKbd()->SetValue(true);
    // With the keys row chosen, the tick holds, the port opens and its name is stored as
    // keys:keys. A note played on it is passed to the instrument's output unchanged.
    w.ChKbd()->Clicked();
    EXPECT_TRUE(w.ChKbd()->mValue);
    EXPECT_TRUE(MIDI_OSX_Module::KeyboardOpen());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, QStringLiteral("keys:keys"));
    synth.received.clear();
    keys.send(hex("903C40"));
    EXPECT_EQ(synth.received, std::vector<QByteArray>{hex("903C40")});

    // Moving the instrument input onto the keyboard's port closes the keyboard port.
    w.SetViews(0);
    w.cbi()->selectRow(0);
    // MIDI_IN_NUMBER takes the selected row, a second poll goes out, and the keyboard tick clears.
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 0);
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(w.ChKbd()->mValue);
    EXPECT_FALSE(MIDI_OSX_Module::KeyboardOpen());

    // Unticking by hand empties the saved keyboard name and keeps the number.
    MIDI_Module::MIDI_KBD_STRING = QStringLiteral("keys:keys");
    w.ChKbd()->SetValue(false);
    w.ChKbd()->Clicked();
    EXPECT_TRUE(MIDI_Module::MIDI_KBD_STRING.isEmpty());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 0);
}

TEST_F(MidiWindow, WithoutPortsTheListsStayEmptyAndAPollIsStillSent) {
    MIDI_Module::StartMIDI();
    MIDI_IO& w = MIDI_IO::instance();
    w.Event_Activate();
    EXPECT_EQ(w.cbi()->rowCount(), 0);
    EXPECT_EQ(w.Cbo()->rowCount(), 0);
    // Both numbers read -1 when there is no port to choose.
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_FALSE(w.ChKbd()->mValue);
    EXPECT_EQ(polls, 1);
}

TEST_F(MidiWindow, OptionsChannelStatusAndClose) {
    Device synth(QStringLiteral("vavede da-1"));
    startWith(synth);
    MIDI_IO& w = MIDI_IO::instance();
    synth.received.clear();
    {
        // ScopedPopupRunner answers the channel menu in place of a user: it checks for 17 entries
        // headed by All Channels and returns the tag of the last entry, entries[16].
        toolkit::ScopedPopupRunner pick([](const QList<toolkit::MenuEntry>& entries, const QPoint&) {
            EXPECT_EQ(entries.size(), 17);
            EXPECT_EQ(entries[0].text, QStringLiteral("All Channels"));
            return std::optional<int>(entries[16].tag);
        });
        w.MChannel()->PopChan();
    }
    // The choice goes to the instrument as an NRPN with number 8*128+2 = 1026 and value 16, and
    // entry 16 sets MIDI_CH to 15, captioned Channel 16.
    EXPECT_EQ(synth.receivedBytes(), hex("B06308B06202B00600B02610"));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    EXPECT_EQ(w.MChannel()->Cap, QStringLiteral("Channel 16"));

    // Ticking each option control sets its module flag: ClockOn, CCMapActive and VsysexOn.
    w.MIDIClock1()->SetValue(true);
    w.MIDIClock1()->Clicked();
    EXPECT_TRUE(MIDI_Module::ClockOn);
    w.CheckMS()->setChecked(true);
    EXPECT_TRUE(MIDI_Module::CCMapActive);
    w.SysChk()->setChecked(true);
    EXPECT_TRUE(MIDI_Module::VsysexOn);

    // Offline shows Not Connected in bold; online shows the instrument's name followed by ON-LINE.
    MIDI_IO_Core::instance().SetOffLine();
    EXPECT_EQ(w.StatC()->text(), QStringLiteral("Not Connected"));
    EXPECT_TRUE(w.StatC()->font().bold());
    MIDI_IO_Core::instance().SetOnLine();
    EXPECT_EQ(w.StatC()->text(), QStringLiteral("Vavede DA-1 ON-LINE"));

}

TEST_F(MidiWindow, ReturnAndEnterPressOk) {
    MIDI_IO& w = MIDI_IO::instance();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QWidget* target;
    };
    // Return and keypad Enter each hide the window, whether they are sent to the window itself,
    // its input list or Gtt.
    for (const Key& k : {Key{Qt::Key_Return, Qt::NoModifier, &w}, Key{Qt::Key_Enter, Qt::KeypadModifier, &w},
                         Key{Qt::Key_Return, Qt::NoModifier, w.cbi()}, Key{Qt::Key_Return, Qt::NoModifier, w.Gtt()}}) {
        w.show();
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods);
        QApplication::sendEvent(k.target, &press);  // the focused control passes it on
        EXPECT_FALSE(w.isVisible()) << k.key << " on " << k.target->metaObject()->className();
    }
    EXPECT_EQ(&w, &MIDI_IO::instance());  // OK only hides
}

// With the packet-style back end the close box closes the window: the next showing
// is a fresh window in view 0 with the neutral status, while the transport's timers
// and state carry on.
TEST_F(MidiWindow, TheCloseBoxClosesTheWindowAndTheNextOneStartsFresh) {
    MIDI_IO* w = &MIDI_IO::instance();
    w->show();
    w->SetViews(1);
    MIDI_IO_Core::instance().SetOffLine();
    // In this back end close() succeeds and clears Win_MIDI_IO.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 0);
    // Processing the posted deferred delete destroys the window, so exists() turns false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MIDI_IO::exists());
    // With no window present, a CC 38 still queues a pair and arms the core's drain timer.
    MIDI_Module::SysexFilter(hex("B02601"));
    EXPECT_TRUE(MIDI_IO_Core::instance().PArMIDITimer.isActive());

    // instance() builds a new window in view 0 with the kMacHint status, even though the old
    // window was left in view 1 and offline.
    w = &MIDI_IO::instance();
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 1);
    EXPECT_TRUE(shown(w->cbi()));
    EXPECT_FALSE(shown(w->cbk()));
    EXPECT_EQ(w->StatC()->text(), QString::fromLatin1(MIDI_IO_Core::kMacHint));
    EXPECT_FALSE(w->StatC()->font().bold());

    // The device-style back end's close box only hides.
    Declarations::MACX = false;
    w->show();
    // close() returns false and the window hides, while the same instance and Win_MIDI_IO = 1
    // remain.
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(&MIDI_IO::instance(), w);
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 1);
}

// In the dark appearance the window keeps the system's colours.
TEST_F(MidiWindow, DarkAppearanceKeepsTheSystemBackground) {
    MIDI_IO& w = MIDI_IO::instance();
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // Under a dark Window colour, the pixel at (600, 200) matches the palette's Window colour.
    // Once the light palette is restored, the same pixel is the fixed 0x414141 grey.
    dark.setColor(QPalette::Window, QColor(0x20, 0x22, 0x25));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const QColor background = w.grab().toImage().pixelColor(600, 200);
    const QColor system = w.palette().color(QPalette::Window);
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    EXPECT_NE(background, QColor(0x41, 0x41, 0x41));
    EXPECT_EQ(background, system);
    EXPECT_EQ(w.grab().toImage().pixelColor(600, 200), QColor(0x41, 0x41, 0x41));
}

TEST_F(MidiWindow, RendersBothViews) {
    Device keys(QStringLiteral("Keystation"), QStringLiteral("Keystation 49"), true, false);
    Device synth(QStringLiteral("vavede da-1"));
    startWith(synth);
    MIDI_IO& w = MIDI_IO::instance();
    w.Event_Activate();
    MIDI_IO_Core::instance().SetOffLine();
    // Each view is saved as a PNG beside the test executable; view 0 is captured with both lists
    // filled and the status offline.
    const QString dir = QCoreApplication::applicationDirPath();
    const QImage view0 = w.grab().toImage();
    EXPECT_TRUE(view0.save(dir + QStringLiteral("/midi_io_view0.png")));
    EXPECT_EQ(view0.pixelColor(600, 200), QColor(0x41, 0x41, 0x41));
    w.SetViews(1);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/midi_io_view1.png")));
}

}  // namespace

namespace {

TEST(KeyStateTracker, FollowsTheApplicationsKeyEventsAndForgetsThemOnFocusLoss) {
    KeyStateFilter::install();
    // releaseAll starts the test with no key held.
    KeyState::releaseAll();
    QWidget target;
    auto key = [&](QEvent::Type type, int k, const QString& text, bool repeat = false) {
        QKeyEvent e(type, k, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(&target, &e);
    };
    key(QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"));
    key(QEvent::KeyPress, Qt::Key_X, QStringLiteral("X"));  // with shift: still the x key
    key(QEvent::KeyRelease, Qt::Key_Z, QStringLiteral("z"), true);  // auto-repeat: still held
    EXPECT_TRUE(KeyState::isDown('z'));
    EXPECT_TRUE(KeyState::isDown('x'));
    key(QEvent::KeyRelease, Qt::Key_Z, QStringLiteral("z"));
    EXPECT_FALSE(KeyState::isDown('z'));
    // When the application becomes inactive, every held key is forgotten.
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &away);
    EXPECT_FALSE(KeyState::isDown('x'));
}

TEST(KeyStateTracker, AReleasedKeyIsPolledAtOnceWhileThePianoPollRuns) {
    KeyStateFilter::install();
    KeyState::releaseAll();
    int polls = 0;
    MIDI_Hooks::PollPianoKeys = [&] {
        ++polls;
        return true;
    };
    QTimer& poll = MIDI_IO_Core::instance().TimerNote;
    QWidget target;
    auto key = [&](QEvent::Type type, bool repeat = false) {
        QKeyEvent e(type, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), repeat);
        QApplication::sendEvent(&target, &e);
    };
    key(QEvent::KeyRelease);  // no note playing: nothing to poll
    EXPECT_EQ(polls, 0);
    // While TimerNote runs, a real release polls the piano keys at once, but an auto-repeat
    // release does not.
    poll.start();
    key(QEvent::KeyPress);
    key(QEvent::KeyRelease, true);  // auto-repeat: still held
    EXPECT_EQ(polls, 0);
    key(QEvent::KeyRelease);
    EXPECT_EQ(polls, 1);
    poll.stop();
    // Resetting the hook stops later tests from calling this test's counter.
    MIDI_Hooks::PollPianoKeys.reset();
}

}  // namespace
