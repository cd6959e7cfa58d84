// Ports chosen as a quick user chooses them, over a real JACK server with a crowd of
// ports: the MIDI Setup window's port lists arrowed through with the keys. MIDI stays
// on-line, the port chosen last is the one open and the instrument answers its poll, and
// the editor opens no JACK client for a port change. And the instrument's second client,
// numbered by the server for the name it shares with the first, is found by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include "InstrumentProgram.h"
#include "JackCrowd.h"
#include "JackServer.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/win/MIDI_IO.h"
#include "platform/midi/JackGuard.h"
#include "ui/toolkit/ListBox.h"

namespace portchoice {
namespace {

using e2e::waitUntil;

const QString kInstrument = QStringLiteral("vavede da-1:vavede da-1");
const QString kOnline = QString::fromLatin1(MIDI_IO_Core::kOnline);
constexpr int kCrowd = 40;
const std::string kEditor = "DA-1 Editor";

int rowOf(const std::array<QString, MIDI_Module::kMaxPorts + 1>& names, int count, const QString& wanted) {
    for (int i = 1; i <= count; ++i)
        if (names[i] == wanted) return i - 1;
    return -1;
}

class JackPortChoice : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::useRealPorts();
        MIDI_IO_Core::instance().reset();
    }
    void TearDown() override {
        if (MIDI_IO::exists()) MIDI_IO::instance().hide();
        e2e::leaveRealPorts();
    }
    // MIDI starts as at start-up; the search finds the instrument, which answers the poll.
    void startAndConnect() {
        MIDI_Module::StartMIDI();
        ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 30000))
            << qPrintable(MIDI_IO_Core::instance().StatText);
    }
};

// The keys go to the widget that has the focus, as the user's do.
void typeKey(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }

TEST_F(JackPortChoice, PortListsArrowedThroughQuicklyLeaveTheLastChosenPortsOpenAndMidiOnLine) {
    e2e::JackCrowd crowd(kCrowd);
    ASSERT_TRUE(crowd.ok());
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    ASSERT_GT(MIDI_Module::MIDIPORT_OUT_COUNT, kCrowd);
    ASSERT_GT(MIDI_Module::MIDIPORT_IN_COUNT, kCrowd);

    MIDI_IO& setup = MIDI_IO::instance();
    setup.show();
    setup.raise();
    setup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&setup));

    struct Case {
        const char* name;
        bool output;
        int gapMs;
    } cases[] = {
        {"MIDI OUT PORT, 150 ms apart", true, 150},
        {"MIDI OUT PORT, 30 ms apart", true, 30},
        {"MIDI IN PORT, 150 ms apart", false, 150},
        {"MIDI IN PORT, 30 ms apart", false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::ListBox* list = c.output ? setup.Cbo() : setup.cbi();
        const int count = c.output ? MIDI_Module::MIDIPORT_OUT_COUNT : MIDI_Module::MIDIPORT_IN_COUNT;
        const int target = c.output ? rowOf(MIDI_Module::MIDIPORT_OUT_NAME, count, kInstrument)
                                    : rowOf(MIDI_Module::MIDIPORT_IN_NAME, count, kInstrument);
        ASSERT_GE(target, 0);
        crowd.clearRegistrations();

        // A click on the first row, Down to the last, Up to the instrument's: each a port
        // change, as fast as a held or tapped arrow key makes them.
        list->scrollToTop();
        const QRect first = list->visualRect(list->model()->index(0, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        ASSERT_EQ(QApplication::focusWidget(), list);
        int changes = 1;
        for (int row = 0; row < count - 1; ++row, ++changes) {
            waitUntil([] { return false; }, c.gapMs);
            typeKey(Qt::Key_Down);
        }
        for (int row = count - 1; row > target; --row, ++changes) {
            waitUntil([] { return false; }, c.gapMs);
            typeKey(Qt::Key_Up);
        }
        ASSERT_GE(changes, 40);
        ASSERT_EQ(c.output ? MIDI_Module::MIDI_OUT_NUMBER : MIDI_Module::MIDI_IN_NUMBER, target);

        // The last change polled the instrument: its answer comes back on the ports chosen last.
        EXPECT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 15000))
            << qPrintable(MIDI_IO_Core::instance().StatText);
        EXPECT_FALSE(JackGuard::gone()) << "MIDI went off-line";
        EXPECT_EQ(c.output ? MIDI_Module::MIDI_OUT_STRING : MIDI_Module::MIDI_IN_STRING, kInstrument);
        // No client opened for a change: the lister and one each way (one more for an
        // output, at most, had none been open yet).
        EXPECT_LE(crowd.registrationsOf(kEditor), 1);
        EXPECT_LE(crowd.liveClientsOf(kEditor), 3);
        if (HasFailure()) return;
    }
}

TEST_F(JackPortChoice, TheSearchFindsAnInstrumentWhoseSecondClientTheServerNumbered) {
    // On PipeWire the number is the node's id: a crowd of ports before the instrument
    // makes it one of three digits, as on a desktop with a few dozen nodes.
    e2e::JackCrowd crowd(60);
    ASSERT_TRUE(crowd.ok());
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    const QRegularExpression numbered(e2e::JackServer::pipeWire() ? QStringLiteral("^vavede da-1-\\d{3,}:")
                                                                   : QStringLiteral("^vavede da-1-\\d+:"));
    bool seen = false;
    for (const std::string& port : crowd.ports()) seen = seen || numbered.match(QString::fromStdString(port)).hasMatch();
    ASSERT_TRUE(seen) << "the instrument's second client bears no number of that kind";

    startAndConnect();
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, kInstrument);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, kInstrument);
}

}  // namespace
}  // namespace portchoice
