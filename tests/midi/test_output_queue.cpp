#include <QCoreApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "support/MidiStop.h"
#include "midi/MidiFixture.h"
#include "midi/MidiOutQueue.h"
#include "support/VirtualDA1.h"

using miditest::hex;
using miditest::MidiTest;
using LoopbackMidi::Device;

namespace {

QByteArray filledSysex(int length, char fill = '\x11') {
    QByteArray m(length, fill);
    m[0] = '\xF0';
    m[length - 1] = '\xF7';
    return m;
}

// The instrument, given all the wire carried, took `request` as its last message and as
// its only edit-buffer request: nothing before it was left open.
void expectTakenLast(const QByteArray& wire, const QByteArray& request) {
    da1test::VirtualDA1 instrument;
    instrument.receive(wire);
    ASSERT_FALSE(instrument.sysexLog.isEmpty());
    EXPECT_EQ(instrument.sysexLog.last(), request);
    EXPECT_EQ(instrument.editRequests, 1);
}

// The output queue on its own sender thread, pacing with the clock, as with real ports.
class OutputQueue : public MidiTest {
protected:
    Device synth{QStringLiteral("vavede da-1")};
    MidiOutQueue& out = MidiOutQueue::instance();
    void SetUp() override {
        MidiTest::SetUp();
        LoopbackMidi::Bus::instance().realTime = true;
        startWith(synth);
        synth.clearReceived();
    }
    void idle() { ASSERT_TRUE(out.waitIdle(30000)); }
    // Runs the event loop until the condition holds (callbacks arrive through it).
    bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
};

TEST_F(OutputQueue, DumpLeavesPacedOffTheCallersThreadAndWhatFollowsLeavesAfterIt) {
    const QByteArray dump = filledSysex(1182);
    QElapsedTimer call;
    call.start();
    const MidiOutQueue::Ticket ticket = MIDI_Module::Send_sysex(dump);
    const bool stillLeaving = out.isPending(ticket);
    const qint64 callNs = call.nsecsElapsed();
    MIDI_Module::Send_NRPN(300, 200);
    MIDI_Module::Send_PR(0xC0, 5);
    std::printf("      sending the 1182-byte dump returned after %.3f ms\n", callNs / 1e6);
    EXPECT_TRUE(stillLeaving) << "the call returned only once the dump had left";
    idle();

    ASSERT_EQ(synth.received.size(), 394u + 4u + 1u);
    for (size_t i = 0; i < 394; ++i) ASSERT_EQ(synth.received[i], dump.mid(qsizetype(i) * 3, 3)) << i;
    const std::vector<QByteArray> tail(synth.received.begin() + 394, synth.received.end());
    EXPECT_EQ(tail, (std::vector<QByteArray>{hex("B06302"), hex("B0622C"), hex("B00601"), hex("B02648"), hex("C005")}));
    // At least a millisecond after every slice, the last one too.
    for (size_t i = 1; i <= 394; ++i)
        ASSERT_GE(synth.receivedAt[i] - synth.receivedAt[i - 1], std::chrono::milliseconds(1)) << i;
}

struct SliceCase {
    bool mac;
    const char* outName;
    int length;
    size_t pieces;
    bool paced;
};

TEST_F(OutputQueue, SlicesAndPausesFollowTheBackEnd) {
    const SliceCase table[] = {
        {true, "OB-MIDI", 1184, 99, true},
        {true, "", 49, 1, false},
        {false, "", 1184, 10, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(testing::Message() << (c.mac ? "mac " : "win ") << c.outName << " " << c.length);
        if (Declarations::MACX != c.mac) {
            da1test::stopMidi();
            Declarations::MACX = c.mac;
            startWith(synth);
        }
        MIDI_Module::MIDI_OUT_STRING = QString::fromLatin1(c.outName);
        synth.clearReceived();
        const QByteArray message = filledSysex(c.length);
        MIDI_Module::Send_sysex(message);
        idle();
        ASSERT_EQ(synth.received.size(), c.pieces);
        EXPECT_EQ(synth.receivedBytes(), message);
        for (size_t i = 1; c.paced && i < c.pieces; ++i)
            ASSERT_GE(synth.receivedAt[i] - synth.receivedAt[i - 1], std::chrono::milliseconds(1));
    }
}

TEST_F(OutputQueue, CancelDropsOnlyTheOwnersWaitingItemsAndTellsWhoWaits) {
    int window = 0, other = 0;
    MidiOutQueue::Ticket first, second, third;
    {
        MidiOutQueue::OwnerScope scope(&window);
        first = MIDI_Module::Send_sysex(filledSysex(300, '\x01'));
    }
    {
        MidiOutQueue::OwnerScope scope(&other);
        second = MIDI_Module::Send_sysex(filledSysex(60, '\x02'));
    }
    {
        MidiOutQueue::OwnerScope scope(&window);
        third = MIDI_Module::Send_sysex(filledSysex(60, '\x03'));
    }
    std::map<MidiOutQueue::Ticket, bool> told;
    QObject context;
    for (auto t : {first, second, third})
        out.whenSent(t, &context, [&told, t](bool sent) { told[t] = sent; });
    ASSERT_TRUE(waitFor([&] { return !synth.receivedBytes().isEmpty(); }));  // the first dump is on the wire
    out.cancel(&window);
    idle();
    EXPECT_EQ(synth.receivedBytes(), filledSysex(300, '\x01') + filledSysex(60, '\x02'));
    ASSERT_TRUE(waitFor([&] { return told.size() == 3; }));
    EXPECT_EQ(told, (std::map<MidiOutQueue::Ticket, bool>{{first, true}, {second, true}, {third, false}}));

    // Asked after the fact, the answer still comes through the event loop.
    bool late = false, answered = false;
    out.whenSent(third, nullptr, [&](bool sent) { late = sent, answered = true; });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_FALSE(late);
}

TEST_F(OutputQueue, WhileHeldOnlyTheHolderSends) {
    int update = 0;
    ASSERT_TRUE(out.hold(&update));
    EXPECT_FALSE(out.hold(&synth));
    EXPECT_EQ(MIDI_Module::Send_NRPN(10, 1), 0u);                        // a knob
    EXPECT_EQ(MIDI_Module::Send_sysex(hex("F000400500000108100EF7")), 0u);  // the poll
    MIDI_Module::Send_CC(0x90, 60, 100);                                   // a piano key
    {
        MidiOutQueue::OwnerScope scope(&update);
        EXPECT_NE(MIDI_Module::Send_sysex(filledSysex(120, '\x05')), 0u);
    }
    idle();
    EXPECT_EQ(synth.receivedBytes(), filledSysex(120, '\x05'));
    out.release(&update);
    MIDI_Module::Send_CC(0x90, 60, 100);
    idle();
    EXPECT_EQ(synth.received.back(), hex("903C64"));
}

TEST_F(OutputQueue, AnotherPortDropsWhatWaitsAndTheSamePortReopenedGetsIt) {
    Device other(QStringLiteral("other"));
    MIDI_OSX_Module::GetDeviceNamesOSX();  // "other" is listed after the instrument

    // Reopened after a re-plug: the queue goes on to the same port.
    const QByteArray a = filledSysex(150, '\x0A'), b = filledSysex(150, '\x0B');
    MIDI_Module::Send_sysex(a);
    const auto tb = MIDI_Module::Send_sysex(b);
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    idle();
    EXPECT_EQ(synth.receivedBytes(), a + b);
    EXPECT_FALSE(out.isPending(tb));

    // Another port chosen: nothing queued for the instrument goes there.
    synth.clearReceived();
    MIDI_Module::Send_sysex(a);
    const auto tc = MIDI_Module::Send_sysex(b);
    MIDI_Module::MIDI_OUT_NUMBER = 1;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    idle();
    EXPECT_TRUE(other.received.empty());
    EXPECT_LT(synth.receivedBytes().size(), 300);
    bool sent = true, answered = false;
    out.whenSent(tc, nullptr, [&](bool s) { sent = s, answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_FALSE(sent);
    // The new port takes what comes next.
    MIDI_Module::Send_CC(0xB0, 7, 100);
    idle();
    EXPECT_EQ(other.receivedBytes(), hex("B00764"));
}

// The output changed to another port while the instrument is inside a SysEx message
// (between two parts of one, or within a part on the wire): the message is closed with
// F7 on the port it went to before that port is left, and nothing more of it goes
// anywhere; the other port takes only what is sent after the change, and the first port,
// chosen again, takes its next message as a message of its own.
TEST_F(OutputQueue, AChangeOfPortClosesTheMessageItCutOnThePortItWentTo) {
    Device other(QStringLiteral("other"));
    const QByteArray request = hex("F00040050000010810" "06" "F7");
    struct Case {
        const char* name;
        bool packetStyle;
        bool withinAPart;
    } cases[] = {
        {"packet style, between two parts of a message", true, false},
        {"device style, between two parts of a message", false, false},
        {"packet style, within a part on the wire", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        da1test::stopMidi();
        Declarations::MACX = c.packetStyle;
        startWith(synth);
        const auto dests = LoopbackMidi::Bus::instance().destinations();
        const int otherRow = int(std::find(dests.begin(), dests.end(), &other) - dests.begin());
        const int synthRow = MIDI_Module::MIDI_OUT_NUMBER;
        const auto choose = [&](int row) {
            MIDI_Module::MIDI_OUT_NUMBER = row;
            c.packetStyle ? MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_OUT_PC_ACTIVATE();
        };
        synth.clearReceived();
        other.clearReceived();

        std::unique_lock<MidiOutQueue::PiMutex> port;
        if (c.withinAPart) {
            // Held where a piece of the message has gone and its end has not: once the
            // lock is held nothing more is handed over (made again should it have ended).
            for (int attempt = 0;; ++attempt) {
                ASSERT_LT(attempt, 20);
                const qsizetype before = synth.receivedBytes().size();
                MIDI_Module::Send_sysex(filledSysex(30000, '\x31'));  // some ten seconds of slices
                ASSERT_TRUE(waitFor([&] { return synth.receivedBytes().size() > before; }));
                port = out.lockPort();
                if (!out.waitIdle(0) && !synth.receivedBytes().endsWith('\xF7')) break;
                port.unlock();
                idle();
            }
        } else {
            // The first part has gone; the second waits behind the port lock.
            QByteArray message = filledSysex(600, '\x32');
            MIDI_Module::Send_sysex(message.left(300));
            idle();
            port = out.lockPort();
            MIDI_Module::Send_sysex(message.mid(300));
        }
        const QByteArray cut = synth.receivedBytes();
        ASSERT_FALSE(cut.endsWith('\xF7'));
        testing::internal::CaptureStderr();
        choose(otherRow);
        port.unlock();
        idle();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(synth.receivedBytes(), cut + QByteArray(1, '\xF7'));
        EXPECT_TRUE(other.received.empty()) << other.receivedBytes().toHex().constData();
        EXPECT_NE(printed.find("closed with F7"), std::string::npos) << printed;

        MIDI_Module::Send_CC(0xB0, 7, 100);
        idle();
        EXPECT_EQ(other.receivedBytes(), hex("B00764"));
        choose(synthRow);
        MIDI_Module::Send_sysex(request);
        idle();
        expectTakenLast(synth.receivedBytes(), request);
        if (HasFailure()) return;
    }
}

TEST_F(OutputQueue, AFailingOutputEmptiesTheQueueUntilAPortIsOpenedAgain) {
    MIDI_Module::Send_sysex(filledSysex(600));
    const auto waiting = MIDI_Module::Send_sysex(filledSysex(60));
    ASSERT_TRUE(waitFor([&] { return synth.receivedBytes().size() > 30; }));
    LoopbackMidi::Bus::instance().failSends = true;
    idle();
    EXPECT_FALSE(out.isPending(waiting));
    LoopbackMidi::Bus::instance().failSends = false;
    EXPECT_EQ(MIDI_Module::Send_CC(0xB0, 7, 1), 0u) << "nothing more goes to a failed output";
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    synth.clearReceived();
    EXPECT_NE(MIDI_Module::Send_CC(0xB0, 7, 2), 0u);
    idle();
    EXPECT_EQ(synth.receivedBytes(), hex("B00702"));
}

TEST_F(OutputQueue, QuitSendsWhatWaitsOrDropsItAtTheBound) {
    // Within the bound everything leaves, whole.
    for (int i = 0; i < 3; ++i) MIDI_Module::Send_sysex(filledSysex(150, char(i + 1)));
    bool asked = false;
    {
        QObject window;
        out.atQuit(&window, [&] {
            asked = true;
            MIDI_Module::Send_CC(0xB0, 123, 0);  // a send held back until now
        });
        out.shutDown(3000);
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(synth.receivedBytes(), filledSysex(150, 1) + filledSysex(150, 2) + filledSysex(150, 3) + hex("B07B00"));

    // Past the bound the dump on the wire still finishes whole; the waiting ones are
    // dropped, and counted so.
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    synth.clearReceived();
    std::vector<MidiOutQueue::Ticket> dumps;
    for (int i = 0; i < 5; ++i) dumps.push_back(MIDI_Module::Send_sysex(filledSysex(1184, char(i + 1))));
    std::map<MidiOutQueue::Ticket, bool> told;
    for (auto t : dumps) out.whenSent(t, nullptr, [&told, t](bool sent) { told[t] = sent; });
    ASSERT_TRUE(waitFor([&] { return !synth.receivedBytes().isEmpty(); }));
    testing::internal::CaptureStderr();
    out.shutDown(0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(out.waitIdle(0));
    const QByteArray received = synth.receivedBytes();
    // A busy machine may have let one more dump start before the bound was looked at.
    ASSERT_TRUE(received == filledSysex(1184, 1) || received == filledSysex(1184, 1) + filledSysex(1184, 2))
        << received.size() << " bytes";
    const size_t whole = size_t(received.size() / 1184);
    EXPECT_NE(printed.find(std::to_string(5 - whole) + " MIDI message(s) still queued were not sent"), std::string::npos)
        << printed;
    ASSERT_TRUE(waitFor([&] { return told.size() == 5; }));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(told[dumps[i]], i < whole) << i;
}

// An output whose first piece (or each piece of the given numbers, counted from 0) is
// held until the test lets it go: what is queued meanwhile waits behind it, as it does
// behind a dump on a real wire.
class GatedPort {
public:
    explicit GatedPort(std::set<int> holds = {0}) : m_holds(std::move(holds)) {}
    MidiOutQueue::Port port() {
        MidiOutQueue::Port p;
        p.isOpen = [] { return true; };
        p.send = [this](const QByteArray& bytes, bool) {
            std::unique_lock hold(m_lock);
            m_sent += bytes;
            if (m_holds.count(m_pieces++)) {
                m_held = true;
                m_changed.notify_all();
                m_changed.wait(hold, [&] { return !m_held; });
            }
            return true;
        };
        return p;
    }
    // Until a piece is held.
    bool waitEntered() {
        std::unique_lock hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(30), [&] { return m_held; });
    }
    // The piece held goes.
    void open() {
        std::lock_guard hold(m_lock);
        m_held = false;
        m_changed.notify_all();
    }
    QByteArray sent() {
        std::lock_guard hold(m_lock);
        return m_sent;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    const std::set<int> m_holds;
    int m_pieces = 0;
    bool m_held = false;
    QByteArray m_sent;
};

// The messages of the table below, each under a short name.
struct Message {
    const char* name;
    QByteArray bytes;
    std::function<MidiOutQueue::Ticket()> send;
};

const std::vector<Message>& messages() {
    static int other = 0;  // another window
    const auto dump = [](char n) {
        return [n] { return MIDI_Module::Send_Edit_Dump(QByteArray("\xF0\x7D\x03", 3) + n + '\xF7'); };
    };
    const auto otherOwner = [](std::function<MidiOutQueue::Ticket()> send) {
        return [send] {
            MidiOutQueue::OwnerScope scope(&other);
            return send();
        };
    };
    static const std::vector<Message> all = {
        {"d0", hex("F07D0300F7"), dump(0)},
        {"d1", hex("F07D0301F7"), dump(1)},
        {"d2", hex("F07D0302F7"), dump(2)},
        {"d3", hex("F07D0303F7"), dump(3)},
        {"d4", hex("F07D0304F7"), dump(4)},
        {"d5", hex("F07D0305F7"), dump(5)},
        {"xd", hex("F07D0309F7"), otherOwner(dump(9))},
        // The same bytes as a dump, sent as any SysEx message: no dump to the queue.
        {"sx", hex("F07D0308F7"), [] { return MIDI_Module::Send_sysex(hex("F07D0308F7")); }},
        {"req", hex("F07D06F7"), [] { return MIDI_Module::Send_sysex(hex("F07D06F7")); }},
        {"cc", hex("B00764"), [] { return MIDI_Module::Send_CC(0xB0, 7, 100); }},
        {"xcc", hex("B00765"), otherOwner([] { return MIDI_Module::Send_CC(0xB0, 7, 101); })},
        {"nrpn", hex("B06302B0622CB00601B02648"), [] { return MIDI_Module::Send_NRPN(300, 200); }},
        {"pc", hex("C005"), [] { return MIDI_Module::Send_PR(0xC0, 5); }},
        {"bend", hex("E00040"), [] { return MIDI_Module::Send_CC(0xE0, 0, 64); }},
        {"clock", hex("F8"), [] { return MIDI_Module::Send_Short(hex("F8")); }},
        {"start", hex("FA"), [] { return MIDI_Module::Send_Short(hex("FA")); }},
        {"on", hex("903C64"), [] { return MIDI_Module::Send_CC(0x90, 60, 100); }},
        {"off", hex("803C00"), [] { return MIDI_Module::Send_CC(0x80, 60, 0); }},
        {"xon", hex("903E64"), otherOwner([] { return MIDI_Module::Send_CC(0x90, 62, 100); })},
        // Controllers and pressure that leave the edit buffer as it is.
        {"mod", hex("B00140"), [] { return MIDI_Module::Send_CC(0xB0, 1, 64); }},
        {"sus", hex("B04040"), [] { return MIDI_Module::Send_CC(0xB0, 64, 64); }},
        {"ano", hex("B07B00"), [] { return MIDI_Module::Send_CC(0xB0, 123, 0); }},
        {"press", hex("D020"), [] { return MIDI_Module::Send_Short(hex("D020")); }},
    };
    return all;
}

const Message& message(const QByteArray& name) {
    for (const Message& m : messages())
        if (name == m.name) return m;
    ADD_FAILURE() << "no message " << name.constData();
    return messages().front();
}

// The names of the messages the bytes hold, in order.
QByteArray names(QByteArray bytes) {
    QByteArrayList out;
    while (!bytes.isEmpty()) {
        const Message* found = nullptr;
        for (const Message& m : messages())
            if (bytes.startsWith(m.bytes)) found = &m;
        if (!found) return out.join(' ') + " ? " + bytes.toHex();
        out << found->name;
        bytes.remove(0, found->bytes.size());
    }
    return out.join(' ');
}

// Sends the named messages behind a dump on the wire (d0), with the output held by
// their sender or not, and names what left after d0.
std::string leavesBehindADump(MidiOutQueue& out, const QByteArrayList& sent, bool held = false) {
    static int window = 0;
    GatedPort gate;
    out.setPort(gate.port());
    MidiOutQueue::OwnerScope scope(&window);
    if (held) {
        EXPECT_TRUE(out.hold(&window));
    }
    message("d0").send();
    EXPECT_TRUE(gate.waitEntered());
    for (const QByteArray& name : sent)
        if (!name.isEmpty()) message(name).send();
    gate.open();
    EXPECT_TRUE(out.waitIdle(30000));
    out.release(&window);
    const QByteArray left = names(gate.sent());
    return left.startsWith("d0") ? left.mid(2).trimmed().toStdString() : "? " + left.toStdString();
}

struct Interleaving {
    const char* waiting;   // queued behind a dump on the wire (d0)
    const char* then;      // queued next
    const char* leaves;    // what goes out after d0
    bool held = false;     // the sender holds the output meanwhile
};

void expectLeaves(MidiOutQueue& out, const Interleaving& c) {
    SCOPED_TRACE(testing::Message() << "[" << c.waiting << "] + " << c.then << (c.held ? ", held" : ""));
    EXPECT_EQ(leavesBehindADump(out, QByteArray(c.waiting).split(' ') << c.then, c.held), c.leaves);
}

// Dumps queued faster than the wire takes them: one still waiting is replaced by a
// newer one, as long as nothing that depends on it lies between them.
TEST_F(OutputQueue, AWaitingEditBufferDumpIsReplacedOnlyWhereNothingDependsOnIt) {
    const Interleaving table[] = {
        {"d1", "d2", "d2"},
        {"", "d1", "d1"},
        {"d1 d2", "d3", "d3"},  // never more than one waits
        {"d1 cc nrpn pc bend clock", "d2", "cc nrpn pc bend clock d2"},
        {"d1 req", "d2", "d1 req d2"},
        {"d1 start", "d2", "d1 start d2"},
        {"d1 xcc", "d2", "d1 xcc d2"},
        {"xd", "d2", "xd d2"},
        {"d1", "xd", "d1 xd"},
        {"sx", "d2", "sx d2"},
        {"d1", "sx", "d1 sx"},
        {"d1 cc", "req", "d1 cc req"},
        {"d1", "d2", "d1 d2", true},
    };
    for (const Interleaving& c : table) expectLeaves(out, c);
}

// Notes played while dumps go out (a drag with a keyboard, Ctrl+T and a piano key in
// turn): a newer dump takes the place of the waiting one before the notes, which then
// sound with a later change; a parameter change keeps the dump it was sent after, and
// never ends up before the new one.
TEST_F(OutputQueue, NotesBetweenDumpsKeepNoBacklogAndParameterChangesKeepTheirOrder) {
    const Interleaving table[] = {
        {"d1 on", "d2", "d2 on"},
        {"d1 off", "d2", "d2 off"},
        {"d1 on off d2 on off d3 on off", "d4", "d4 on off on off on off"},
        {"d1 on mod sus ano bend press clock", "d2", "d2 on mod sus ano bend press clock"},
        {"d1 mod", "d2", "d2 mod"},
        {"d1 xon", "d2", "d2 xon"},                   // another sender's note
        {"d1 nrpn on", "d2", "nrpn d2 on"},           // past the parameter change, before the note
        {"d1 pc on off", "d2", "pc d2 on off"},
        {"d1 on nrpn", "d2", "d1 on nrpn d2"},        // the note needs d1, the change must stay before d2
        {"d1 on cc", "d2", "d1 on cc d2"},            // any other controller may be a parameter
        {"d1 on pc", "d2", "d1 on pc d2"},
        {"d1 on req", "d2", "d1 on req d2"},
        {"d1 on sx", "d2", "d1 on sx d2"},
        {"d1 on start", "d2", "d1 on start d2"},
        {"d1 on xd", "d2", "d1 on xd d2"},
        {"d1 on xcc", "d2", "d1 on xcc d2"},
        {"d1 on nrpn d2 on", "d3", "d1 on nrpn d3 on"},
        {"d1 on d2 cc", "d3", "d2 on cc d3"},
        {"on", "d1", "on d1"},                        // no dump waits: the new one goes last
        {"d1 on", "d2", "d1 on d2", true},
    };
    for (const Interleaving& c : table) expectLeaves(out, c);
}

// Every interleaving of up to five dumps, notes, neutral controllers, parameter changes
// and requests, checked against what the instrument must hear, not against a list:
// everything but the dumps leaves once and in order, the dumps that leave are in order
// and the last one is among them; a note sounds with every change sent before it, or a
// dump sent later; a request is answered with exactly the dumps sent before it; the
// instrument ends as the sent order leaves it; and without parameter changes and
// requests, one dump at most waits.
TEST_F(OutputQueue, EveryInterleavingOfDumpsNotesAndChangesLeavesWhatTheInstrumentMustHear) {
    const QByteArrayList kinds = {"d", "on", "mod", "nrpn", "req"};
    struct Sent {
        QByteArray name;
        int at;  // place in the sent order
    };
    int cases = 0;
    for (int length = 1; length <= 5; ++length) {
        std::vector<int> digits(size_t(length), 0);
        for (;;) {
            QByteArrayList sent;
            int dumps = 0;
            for (int d : digits) sent << (kinds[d] == "d" ? "d" + QByteArray::number(++dumps) : kinds[d]);
            const std::string left = leavesBehindADump(out, sent);
            ++cases;
            SCOPED_TRACE(testing::Message() << "[" << sent.join(' ').constData() << "] -> [" << left << "]");
            // What left, each with its place in the sent order (the k-th non-dump is the k-th sent).
            std::vector<Sent> order;
            std::vector<int> others;
            for (int i = 0; i < sent.size(); ++i)
                if (!sent[i].startsWith('d')) others.push_back(i);
            size_t nextOther = 0;
            bool ok = true;
            for (const QByteArray& name : QByteArray::fromStdString(left).split(' ')) {
                if (name.isEmpty()) continue;
                if (name.startsWith('d')) {
                    order.push_back({name, int(sent.indexOf(name))});
                } else if (nextOther < others.size() && sent[others[nextOther]] == name) {
                    order.push_back({name, others[nextOther++]});
                } else {
                    ok = false;
                }
            }
            ASSERT_TRUE(ok && nextOther == others.size()) << "not every message but the dumps left once, in order";
            const auto isChange = [&](int i) { return sent[i].startsWith('d') || sent[i] == "nrpn"; };
            int lastDump = -1, previous = -1;
            for (const Sent& s : order)
                if (s.name.startsWith('d')) {
                    ASSERT_GT(s.at, previous) << "dumps out of order";
                    previous = lastDump = s.at;
                }
            if (dumps > 0) {
                ASSERT_GE(lastDump, 0) << "no dump left";
                ASSERT_EQ(sent[lastDump], "d" + QByteArray::number(dumps)) << "the last dump did not leave";
            }
            for (size_t k = 0; k < order.size(); ++k) {
                const int at = order[k].at;
                // Changes before it in the sent order, and what came before it on the wire.
                std::set<int> before;
                int newestDumpBefore = -1;
                for (size_t j = 0; j < k; ++j) {
                    before.insert(order[j].at);
                    if (order[j].name.startsWith('d')) newestDumpBefore = std::max(newestDumpBefore, order[j].at);
                }
                for (int c = 0; c < at; ++c) {
                    if (!isChange(c)) continue;
                    if (order[k].name == "on") {
                        ASSERT_TRUE(before.count(c) || newestDumpBefore > c)
                            << "the note at " << at << " sounds without the change at " << c;
                    }
                    if (order[k].name == "req" && sent[c].startsWith('d')) {
                        ASSERT_TRUE(before.count(c) || newestDumpBefore > c) << "the request at " << at << " misses a dump";
                    }
                }
                if (order[k].name == "req") {
                    for (int j : before) ASSERT_LT(j, at) << "a dump sent after the request at " << at << " is answered";
                }
                // A note waits behind no dump sent after it, but the one that took the
                // place of a dump sent before it (a drag's dumps never hold notes back).
                if (order[k].name == "on") {
                    int later = 0;
                    for (size_t j = 0; j < k; ++j) later += order[j].name.startsWith('d') && order[j].at > at;
                    bool replacedBefore = false;
                    for (int c = 0; c < at; ++c)
                        if (sent[c].startsWith('d') && !std::any_of(order.begin(), order.end(), [&](const Sent& s) {
                                return s.at == c;
                            }))
                            replacedBefore = true;
                    ASSERT_LE(later, replacedBefore ? 1 : 0) << "the note at " << at << " waits behind newer dumps";
                }
                // A parameter change never comes after a newer dump sent after it.
                if (sent[at] == "nrpn") {
                    ASSERT_LT(newestDumpBefore, at) << "the change at " << at << " undoes a later dump";
                }
            }
            // The instrument ends as the sent order leaves it: the last dump, then the
            // parameter changes sent after it.
            QByteArrayList endsSent, endsLeft;
            for (int i = std::max(lastDump, 0); i < sent.size(); ++i)
                if (isChange(i)) endsSent << sent[i];
            bool afterLast = lastDump < 0;
            for (const Sent& s : order) {
                if (s.at == lastDump) afterLast = true;
                if (afterLast && isChange(s.at)) endsLeft << s.name;
            }
            EXPECT_EQ(endsLeft, endsSent) << "the instrument does not end as sent";
            if (!sent.contains("nrpn") && !sent.contains("req")) {
                int waiting = 0;
                for (const Sent& s : order) waiting += s.name.startsWith('d');
                EXPECT_LE(waiting, 1) << "dumps piled up";
            }
            if (HasFailure()) return;
            // The next interleaving.
            size_t i = 0;
            while (i < digits.size() && ++digits[i] == int(kinds.size())) digits[i++] = 0;
            if (i == digits.size()) break;
        }
    }
    std::printf("      %d interleavings\n", cases);
}

// A replaced dump's ticket goes with the dump that took its place: pending while that
// one is, and sent or dropped as that one is. The notes it now stands before answer
// for themselves, before it leaves and after.
TEST_F(OutputQueue, AReplacedDumpsTicketAnswersForTheDumpThatTookItsPlace) {
    int window = 0;
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "the newer dump cancelled" : "the newer dump sent");
        GatedPort gate({0, 2});  // d0, and the first note
        out.setPort(gate.port());
        MidiOutQueue::OwnerScope scope(&window);
        message("d0").send();
        ASSERT_TRUE(gate.waitEntered());
        std::map<MidiOutQueue::Ticket, bool> told;
        std::vector<MidiOutQueue::Ticket> dumps, notes;
        for (const char* name : {"d1", "on", "d2", "on", "d3"}) {
            const MidiOutQueue::Ticket t = message(name).send();
            (name[0] == 'd' ? dumps : notes).push_back(t);
            out.whenSent(t, nullptr, [&told, t](bool sent) { told[t] = sent; });
        }
        for (const MidiOutQueue::Ticket t : dumps) EXPECT_TRUE(out.isPending(t)) << t;
        for (const MidiOutQueue::Ticket t : notes) EXPECT_TRUE(out.isPending(t)) << t;
        if (cancelled) out.cancel(&window);
        gate.open();
        if (!cancelled) {
            // d3 has left in the place of d1; the first note is on the wire, the second waits.
            ASSERT_TRUE(gate.waitEntered());
            for (const MidiOutQueue::Ticket t : dumps) EXPECT_FALSE(out.isPending(t)) << t;
            for (const MidiOutQueue::Ticket t : notes) EXPECT_TRUE(out.isPending(t)) << t;
            gate.open();
        }
        idle();
        for (const MidiOutQueue::Ticket t : dumps) EXPECT_FALSE(out.isPending(t)) << t;
        for (const MidiOutQueue::Ticket t : notes) EXPECT_FALSE(out.isPending(t)) << t;
        EXPECT_EQ(names(gate.sent()).toStdString(), cancelled ? "d0" : "d0 d3 on on");
        ASSERT_TRUE(waitFor([&] { return told.size() == 5; }));
        for (const auto& [t, sent] : told) EXPECT_EQ(sent, !cancelled) << t;
        // Asked once all is over.
        bool answered = false, sent = cancelled;
        out.whenSent(dumps[0], nullptr, [&](bool s) { sent = s, answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        EXPECT_EQ(sent, !cancelled);
    }
}

// An output that never takes its piece (a stalled interface) holds the quit no longer
// than the bounds: the sender is left where it waits, and the next start sends anew.
TEST_F(OutputQueue, AStalledOutputHoldsTheQuitOnlyToItsBound) {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, letGo = false;
    MidiOutQueue::Port stalled;
    stalled.isOpen = [] { return true; };
    stalled.send = [&](const QByteArray&, bool) {
        std::unique_lock hold(lock);
        entered = true;
        changed.notify_all();
        changed.wait(hold, [&] { return letGo; });
        return true;
    };
    out.setPort(stalled);
    MIDI_Module::Send_CC(0xB0, 7, 1);
    {
        std::unique_lock hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] { return entered; }));
    }
    QElapsedTimer quitting;
    quitting.start();
    testing::internal::CaptureStderr();
    const bool ended = out.shutDown(100, 200);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ended);
    EXPECT_LT(quitting.elapsed(), 100 + 200 + 2000);
    EXPECT_NE(printed.find("did not take its last message"), std::string::npos) << printed;
    {
        std::lock_guard hold(lock);
        letGo = true;
        changed.notify_all();
    }
    // A new start gets a sender of its own.
    startWith(synth);
    synth.clearReceived();
    MIDI_Module::Send_CC(0xB0, 7, 2);
    idle();
    EXPECT_EQ(synth.receivedBytes(), hex("B00702"));
}

// The F7 that closes a message cut short at quit, not taken by the output (a stalled
// interface): the quit still ends within its bounds, leaving the sender where it waits.
TEST_F(OutputQueue, AnOutputThatDoesNotTakeTheClosingF7HoldsTheQuitOnlyToItsBound) {
    std::mutex lock;
    std::condition_variable changed;
    bool atF7 = false, letGo = false;
    QByteArray sent;
    MidiOutQueue::Port stalling;
    stalling.isOpen = [] { return true; };
    stalling.send = [&](const QByteArray& bytes, bool) {
        std::unique_lock hold(lock);
        if (bytes == QByteArray(1, '\xF7')) {
            atF7 = true;
            changed.notify_all();
            changed.wait(hold, [&] { return letGo; });
        }
        sent += bytes;
        changed.notify_all();
        return true;
    };
    const auto release = [&] {
        std::lock_guard hold(lock);
        letGo = true;
        changed.notify_all();
    };
    out.setPort(stalling);
    int update = 0;
    {
        MidiOutQueue::OwnerScope scope(&update);
        const QByteArray longOne = filledSysex(30000, '\x23');
        for (qsizetype at = 0; at < longOne.size(); at += 300) MIDI_Module::Send_sysex(longOne.mid(at, 300));
    }
    {
        std::unique_lock hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] { return !sent.isEmpty(); }));
    }
    // Without its bound the quit would wait for ever: the output is let go after a while
    // so that the test ends and says how long the quit took.
    std::thread watchdog([&] {
        std::unique_lock hold(lock);
        changed.wait_for(hold, std::chrono::seconds(15), [&] { return letGo; });
        letGo = true;
        changed.notify_all();
    });
    QElapsedTimer quitting;
    quitting.start();
    testing::internal::CaptureStderr();
    const bool ended = out.shutDown(50, 2000);
    const std::string printed = testing::internal::GetCapturedStderr();
    const qint64 took = quitting.elapsed();
    release();
    watchdog.join();
    EXPECT_FALSE(ended);
    {
        std::lock_guard hold(lock);
        EXPECT_TRUE(atF7) << "no F7 was sent";
    }
    EXPECT_LT(took, 50 + 2000 + 500 + 3000) << "the bound, one part, the F7's half second and a margin";
    EXPECT_NE(printed.find("did not take the F7"), std::string::npos) << printed;
    // A new start gets a sender of its own.
    startWith(synth);
    synth.clearReceived();
    MIDI_Module::Send_CC(0xB0, 7, 2);
    idle();
    EXPECT_EQ(synth.receivedBytes(), hex("B00702"));
}

// A long message queued in parts, as the OS update queues it: whatever ends its
// sender, the wire is never left inside it, so the instrument parses what comes next.
TEST_F(OutputQueue, AMessageQueuedInPartsIsNeverLeftOpen) {
    constexpr qsizetype kPart = 300;
    int update = 0;
    auto queueInParts = [&](const QByteArray& message) {
        MidiOutQueue::OwnerScope scope(&update);
        for (qsizetype at = 0; at < message.size(); at += kPart) MIDI_Module::Send_sysex(message.mid(at, kPart));
    };
    const QByteArray request = hex("F00040050000010810" "06" "F7");  // the editor's first request at a start

    // The sender cancels mid-message (its window closed): the rest of that message
    // still goes, the sender's next message does not, and another's goes after it.
    const QByteArray first = filledSysex(1500, '\x21'), next = filledSysex(900, '\x22');
    queueInParts(first);
    queueInParts(next);
    ASSERT_TRUE(waitFor([&] { return !synth.receivedBytes().isEmpty(); }));
    out.cancel(&update);
    MIDI_Module::Send_sysex(request);
    idle();
    EXPECT_EQ(synth.receivedBytes(), first + request);

    // A quit whose bound is far too short for the rest: the part on the wire finishes,
    // then F7 closes the message at once; what waits is dropped.
    synth.clearReceived();
    const QByteArray longOne = filledSysex(30000, '\x23');  // some ten seconds of slices
    queueInParts(longOne);
    ASSERT_TRUE(waitFor([&] { return !synth.receivedBytes().isEmpty(); }));
    QElapsedTimer quitting;
    quitting.start();
    testing::internal::CaptureStderr();
    out.shutDown(50);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_LT(quitting.elapsed(), 50 + 2000) << "the bound plus one part";
    const QByteArray cut = synth.receivedBytes();
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_TRUE(cut.endsWith('\xF7'));
    EXPECT_LT(cut.size(), longOne.size());
    EXPECT_TRUE(longOne.startsWith(cut.chopped(1)));
    EXPECT_EQ((cut.size() - 1) % kPart, 0) << "closed after a whole part";
    EXPECT_NE(printed.find("closed"), std::string::npos) << printed;

    // The next start's request parses on the instrument.
    MIDI_Module::Send_sysex(request);
    idle();
    expectTakenLast(synth.receivedBytes(), request);
}

}  // namespace
