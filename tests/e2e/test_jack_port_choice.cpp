// Ports chosen as a quick user chooses them, over a real JACK server with a crowd of
// ports: the MIDI Setup window's port lists arrowed through with the keys. MIDI stays
// on-line, the port chosen last is the one open and the instrument answers its poll, and
// the editor opens no JACK client for a port change. What is sent after a choice goes to
// the port chosen and to no other, also while the server is slow to take up a changed
// graph; choices that keep coming never make the server look gone; connections another
// program took away are made again when MIDI Setup opens. A change of output made within a
// dump closes it with F7 where it went, and sends nothing of it to the port chosen. And the
// instrument's second
// client, numbered by the server for the name it shares with the first, is found by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <jack/jack.h>

#include "InstrumentProgram.h"
#include "JackCrowd.h"
#include "JackPeer.h"
#include "JackServer.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "midi/win/MIDI_IO.h"
#include "platform/midi/JackGuard.h"
#include "support/VirtualDA1.h"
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
void typeKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

const QByteArray kPoll = QByteArray::fromHex("F000400500000108100EF7");

// Another window of the editor's in front (the user works there).
void activateElsewhere() {
    static QWidget* elsewhere = new QWidget;
    elsewhere->show();
    elsewhere->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(elsewhere));
    elsewhere->hide();
}

// The MIDI Setup window in front, as the user opens it: coming to the front, it lists the
// ports anew, whatever an earlier test left it showing.
MIDI_IO& openSetup() {
    activateElsewhere();
    MIDI_IO& setup = MIDI_IO::instance();
    setup.show();
    setup.raise();
    setup.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&setup));
    return setup;
}

// A click on the row of a list that shows `name`; false when no row does.
bool clickRow(toolkit::ListBox* list, const QString& name) {
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 1);
        if (index.data().toString() != name) continue;
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return true;
    }
    return false;
}

TEST_F(JackPortChoice, PortListsArrowedThroughQuicklyLeaveTheLastChosenPortsOpenAndMidiOnLine) {
    e2e::JackCrowd crowd(kCrowd);
    ASSERT_TRUE(crowd.ok());
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    ASSERT_GT(MIDI_Module::MIDIPORT_OUT_COUNT, kCrowd);
    ASSERT_GT(MIDI_Module::MIDIPORT_IN_COUNT, kCrowd);

    MIDI_IO& setup = openSetup();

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

// The SysEx messages of the instrument's maker that an instrument program took whole.
int sysexTaken(e2e::InstrumentProgram& program) { return program.sysexDigest(0).split(' ').value(0).toInt(); }

// A job of the test's on the editor's JACK thread, which the editor's own jobs wait
// behind until it is let go (when it goes at the latest). It answers for itself: a wait
// behind it is no unanswered call.
class JackThreadHeld {
public:
    JackThreadHeld() {
        JackGuard::post([state = m_state] {
            state->in = true;
            while (!state->go) {
                JackGuard::answered();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        EXPECT_TRUE(waitUntil([&] { return m_state->in.load(); }, 30000)) << "the JACK thread did not take the job";
    }
    ~JackThreadHeld() { letGo(); }
    void letGo() { m_state->go = true; }

private:
    struct State {
        std::atomic<bool> in{false}, go{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Dumps going out to the instrument while the output is changed to another instrument and
// back, three times, each change made where the instrument has begun to take a dump and its
// end has not gone yet, by a click that brings MIDI Setup to the front: the dump cut is
// closed with F7 there before the port is left, so the poll that follows the return is
// taken as a message of its own, and answered; no part of it reaches the other instrument.
TEST_F(JackPortChoice, AChangeOfOutputClosesTheDumpItCutWhereItWentAndSendsNoneOfItToThePortChosen) {
    e2e::InstrumentProgram instrument, other;
    ASSERT_TRUE(instrument.start());
    ASSERT_TRUE(other.start({QStringLiteral("--name"), QStringLiteral("other da-1")}));
    const QString otherName = QStringLiteral("other da-1:other da-1");
    startAndConnect();
    e2e::stopDeviceWatch();
    MIDI_IO& setup = openSetup();
    MidiOutQueue& out = MidiOutQueue::instance();
    const e2e::InstrumentProgram::SysexEnds atStart = instrument.sysexEnds();
    ASSERT_GE(atStart.ended, 0);
    int record = 0;
    for (int change = 0; change < 3; ++change) {
        SCOPED_TRACE(change);
        std::unique_lock<MidiOutQueue::PiMutex> port;
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 10) << "no dump was found on the way";
            for (int i = 0; i < 3; ++i)
                MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(da1test::VirtualDA1::testRecord(400 + record++)));
            if (e2e::holdPortWithinAMessage(out, instrument, port)) break;
        }
        const e2e::InstrumentProgram::SysexEnds within = instrument.sysexEnds();
        const int otherTook = sysexTaken(other);
        // The user was in another window (Ctrl+T in the editor's), and the click on the
        // other instrument's row brings MIDI Setup to the front: that lists the ports anew
        // and asks for the output's connection again, which the JACK thread takes up only
        // after a job of the test's, so the choice is made while that is still to come.
        activateElsewhere();
        JackThreadHeld jackThread;
        setup.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&setup));
        ASSERT_TRUE(clickRow(setup.Cbo(), otherName));
        ASSERT_EQ(MIDI_Module::MIDI_OUT_STRING, otherName);
        port.unlock();
        jackThread.letGo();
        EXPECT_TRUE(waitUntil([&] { return sysexTaken(other) > otherTook; }, 15000))
            << "the poll did not reach the port chosen";
        ASSERT_TRUE(waitUntil([&] { return !instrument.sysexEnds().inside; }, 15000))
            << "the dump cut was left open at the instrument";
        EXPECT_EQ(instrument.sysexEnds().ended, within.ended + 1);

        // Back to the instrument: the poll of the choice is answered.
        MIDI_IO_Core::instance().SetOffLine();
        ASSERT_TRUE(clickRow(setup.Cbo(), kInstrument));
        EXPECT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 15000))
            << qPrintable(MIDI_IO_Core::instance().StatText);
        const e2e::InstrumentProgram::SysexEnds back = instrument.sysexEnds();
        EXPECT_EQ(back.unended, atStart.unended) << "a message came within the dump cut";
        EXPECT_EQ(back.headless, atStart.headless);
        if (HasFailure()) return;
    }
    const e2e::InstrumentProgram::SysexEnds atOther = other.sysexEnds();
    EXPECT_EQ(atOther.headless, 0) << "a part of a message without its start reached the other";
    EXPECT_EQ(atOther.stray, 0);
    EXPECT_EQ(atOther.unended, 0);
    EXPECT_FALSE(atOther.inside);
}

// A port that tells how many polls it took: a recorder of the test's, or the instrument
// (every SysEx message of the instrument's maker that reached it: a poll or a request).
struct Destination {
    QString name;
    std::function<int()> polls;
};

// On a server whose cycles go on without a late client, as a desktop's jackd2 does (the
// run e2e.jack.desktop): with a client that never runs a cycle upstream of the editor's
// input, jackd2 takes up a changed graph only at its client timeout, many cycles after the
// change was asked for. (PipeWire's takes it up at once: the run there leaves it out.)
class JackPortChange : public JackPortChoice {
protected:
    void SetUp() override {
        if (!e2e::JackServer::lateClientsMiss()) GTEST_SKIP() << "the server waits for late clients";
        JackPortChoice::SetUp();
    }
};

TEST_F(JackPortChange, EachOutputChosenTakesThePollAndThePortChosenBeforeNoneBehindAClientThatNeverRuns) {
    e2e::JackCrowd idle(kCrowd, e2e::JackCrowd::Cycles::Never, "idle");
    ASSERT_TRUE(idle.ok());
    e2e::JackPeer recorderA("recorder a"), recorderB("recorder b");
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    const auto pollsAt = [](const e2e::JackPeer& peer) { return int(peer.received().count(kPoll)); };
    const Destination a{QStringLiteral("recorder a:recorder a"), [&] { return pollsAt(recorderA); }};
    const Destination b{QStringLiteral("recorder b:recorder b"), [&] { return pollsAt(recorderB); }};
    const Destination da1{kInstrument, [&] { return instrument.sysexDigest(0).split(' ').value(0).toInt(); }};

    MIDI_IO& setup = openSetup();
    // The editor's input downstream of the client that never runs a cycle.
    ASSERT_TRUE(clickRow(setup.cbi(), QStringLiteral("idle:out 1")));
    ASSERT_EQ(MIDI_Module::MIDI_IN_STRING, QStringLiteral("idle:out 1"));

    const Destination* before = nullptr;
    int choices = 0;
    // Chosen by a click, or by keys ending on the instrument's row; then the poll that
    // follows the choice reaches the port chosen, and the one chosen before takes nothing.
    const auto choose = [&](const Destination& to, bool arrowedThrough) {
        SCOPED_TRACE(qPrintable(to.name));
        const int toBefore = to.polls();
        const int beforeBefore = before ? before->polls() : 0;
        if (arrowedThrough) {
            // A click on a row of the idle client, then Ctrl+Home, Down through the list
            // 130 ms apart and, 7 s later, the instrument's row.
            ASSERT_TRUE(clickRow(setup.Cbo(), QStringLiteral("idle:in 1")));
            typeKey(Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 38; ++i) {
                waitUntil([] { return false; }, 130);
                typeKey(Qt::Key_Down);
            }
            waitUntil([] { return false; }, 7000);
            choices += 40;
        }
        ASSERT_TRUE(clickRow(setup.Cbo(), to.name));
        ++choices;
        ASSERT_EQ(MIDI_Module::MIDI_OUT_STRING, to.name);
        EXPECT_TRUE(waitUntil([&] { return to.polls() > toBefore; }, 15000)) << "the poll did not reach the port chosen";
        if (before && before != &to) {
            EXPECT_EQ(before->polls(), beforeBefore) << "the poll went to the port chosen before";
        }
        before = &to;
    };
    for (const Destination* to : {&a, &b, &da1, &a, &da1, &b, &a})
        choose(*to, false);
    choose(da1, true);
    for (const Destination* to : {&b, &a, &da1, &b, &da1, &a, &b, &da1, &a, &b, &da1})
        choose(*to, false);
    EXPECT_GE(choices, 20);
    EXPECT_FALSE(JackGuard::gone());
}

// Port choices that keep coming for longer than the bound for an unanswered call, each
// with a message to send behind it: the sender waits all that time, but the server
// answers every call, and stays on-line.
TEST_F(JackPortChoice, PortChoicesThatKeepComingPastTheBoundWhileMessagesWaitLeaveTheServerAnswering) {
    e2e::JackPeer recorderA("recorder a"), recorderB("recorder b");
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    MIDI_IO& setup = openSetup();
    QElapsedTimer choosing;
    choosing.start();
    int choices = 0;
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(JackGuard::kAnswerBound).count();
    while (choosing.elapsed() < bound + 2000) {
        ASSERT_TRUE(clickRow(setup.Cbo(), choices % 2 ? QStringLiteral("recorder a:recorder a")
                                                       : QStringLiteral("recorder b:recorder b")));
        ++choices;
        MIDI_Module::Send_NRPN(300, choices % 128);
        waitUntil([] { return false; }, 20);
    }
    EXPECT_FALSE(JackGuard::gone()) << "a server that answers every call was taken as gone";
    // The last choice's poll and what followed it reach the port chosen last.
    e2e::JackPeer& last = choices % 2 ? recorderB : recorderA;
    EXPECT_TRUE(waitUntil([&] { return last.received().contains(kPoll); }, 15000));
    ASSERT_TRUE(clickRow(setup.Cbo(), kInstrument));
    EXPECT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 15000))
        << qPrintable(MIDI_IO_Core::instance().StatText);
}

// A patchbay (or jack_disconnect) takes the editor's connections away, and MIDI Setup is
// opened at once, once, as by a user who heard nothing: that opening makes them again, and
// a poll is answered. The server has taken them away, but the editor's own view of the
// graph may still show them: PipeWire tells each client of a change in its own time, and
// jackd2's view is the graph its cycles use, which takes the change at a later cycle (see
// JackPortChange for one much later).
void expectConnectionsTakenAwayMadeAgainAtOnce(e2e::InstrumentProgram& instrument) {
    e2e::JackPeer marker("marker");
    ASSERT_TRUE(marker.ok());
    jack_client_t* patchbay = e2e::openClient("patchbay");
    ASSERT_NE(patchbay, nullptr);
    const auto connected = [&](const char* from, const char* to) {
        jack_port_t* port = jack_port_by_name(patchbay, from);
        return port && jack_port_connected_to(port, to);
    };
    const auto editorConnections = [&] {
        std::vector<std::pair<std::string, std::string>> out;  // source, destination
        if (const char** own = jack_get_ports(patchbay, "^DA-1 Editor", JACK_DEFAULT_MIDI_TYPE, 0)) {
            for (const char** p = own; *p; ++p) {
                jack_port_t* port = jack_port_by_name(patchbay, *p);
                const bool source = jack_port_flags(port) & JackPortIsOutput;
                if (const char** to = jack_port_get_all_connections(patchbay, port)) {
                    for (const char** t = to; *t; ++t) out.emplace_back(source ? *p : *t, source ? *t : *p);
                    jack_free(to);
                }
            }
            jack_free(own);
        }
        return out;
    };
    const auto connections = editorConnections();
    ASSERT_EQ(connections.size(), 2u);  // the editor's output to the instrument, and back
    for (const auto& [from, to] : connections) EXPECT_EQ(jack_disconnect(patchbay, from.c_str(), to.c_str()), 0);
    MIDI_IO_Core::instance().SetOffLine();
    openSetup();
    // A change the patchbay makes after the opening: once the graph shows it, it shows
    // the connections taken away too, and what the opening made again.
    std::string markerOut;  // the marker's second client, numbered by the server
    ASSERT_TRUE(waitUntil(
        [&] {
            if (const char** outs = jack_get_ports(patchbay, "^marker", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput)) {
                markerOut = outs[0];
                jack_free(outs);
            }
            return !markerOut.empty() && jack_port_by_name(patchbay, "marker:marker");
        },
        10000));
    EXPECT_EQ(jack_connect(patchbay, markerOut.c_str(), "marker:marker"), 0);
    ASSERT_TRUE(waitUntil([&] { return connected(markerOut.c_str(), "marker:marker"); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return editorConnections() == connections; }, 15000)) << "not connected again";
    const int polls = instrument.sysexDigest(0).split(' ').value(0).toInt();
    MIDI_IO_Core::instance().SetOffLine();
    MIDI_IO_Core::instance().Gtt_Action();  // the poll
    EXPECT_TRUE(waitUntil([&] { return instrument.sysexDigest(0).split(' ').value(0).toInt() > polls; }, 15000))
        << "the poll did not reach the instrument";
    EXPECT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 15000))
        << qPrintable(MIDI_IO_Core::instance().StatText);
    e2e::closeClient(patchbay);
}

TEST_F(JackPortChoice, ConnectionsAnotherProgramTookAwayAreMadeAgainWhenMidiSetupOpens) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    expectConnectionsTakenAwayMadeAgainAtOnce(instrument);
}

// The same while a client that never runs a cycle holds every change of the graph back
// until jackd2's client timeout: all that time the editor's view still shows the
// connections taken away.
TEST_F(JackPortChange, ConnectionsTakenAwayAreMadeAgainWhileTheGraphInEffectStillShowsThem) {
    e2e::JackCrowd idle(1, e2e::JackCrowd::Cycles::Never, "idle");
    ASSERT_TRUE(idle.ok());
    e2e::JackPeer behind("behind idle");
    ASSERT_TRUE(behind.ok());
    {
        jack_client_t* patchbay = e2e::openClient("patchbay");
        ASSERT_NE(patchbay, nullptr);
        EXPECT_EQ(jack_connect(patchbay, "idle:out 1", "behind idle:behind idle"), 0);
        e2e::closeClient(patchbay);
    }
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    expectConnectionsTakenAwayMadeAgainAtOnce(instrument);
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
