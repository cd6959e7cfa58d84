// A late cycle noticed while a message went out: a SysEx message in several pieces goes
// again whole, after an F7, until it goes with no late cycle (up to a bound); a held
// output's message does not, and its sender hears so; a message given up is closed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midi/MidiFixture.h"
#include "midi/MidiOutQueue.h"

using miditest::hex;
using miditest::MidiTest;

namespace {

// An output on the sender's own thread that records what it took, and where a late
// cycle is noticed after the attempts the test names (0: the first time a message has
// gone, 1: its first repeat...).
class LatePort {
public:
    explicit LatePort(std::vector<bool> lateAfter) : m_lateAfter(std::move(lateAfter)) {}
    MidiOutQueue::Port port() {
        MidiOutQueue::Port p;
        p.isOpen = [] { return true; };
        p.send = [this](const QByteArray& bytes, bool) {
            std::lock_guard hold(m_lock);
            if (inSpell()) m_sentInSpell += bytes;
            m_sent += bytes;
            return true;
        };
        p.lateSpell = [this] { return inSpell(); };
        p.lateCycles = [this] { return m_late.load(); };
        p.awaitDelivered = [this] {
            if (m_delivered == 0 && m_firstDelivery) m_firstDelivery();
            std::lock_guard hold(m_lock);
            if (m_delivered < m_lateAfter.size() && m_lateAfter[m_delivered]) {
                ++m_late;
                m_spellUntil = std::chrono::steady_clock::now() + m_spell;
            }
            ++m_delivered;
        };
        return p;
    }
    QByteArray sent() {
        std::lock_guard hold(m_lock);
        return m_sent;
    }
    size_t deliveries() {
        std::lock_guard hold(m_lock);
        return m_delivered;
    }
    // Run on the sender's thread as the first message waits to be delivered.
    std::function<void()> m_firstDelivery;
    // How long the receiver stays away after each late cycle noticed.
    void spell(std::chrono::milliseconds length) { m_spell = length; }
    QByteArray sentInSpell() {
        std::lock_guard hold(m_lock);
        return m_sentInSpell;
    }

private:
    std::mutex m_lock;
    std::vector<bool> m_lateAfter;
    size_t m_delivered = 0;
    std::atomic<uint64_t> m_late{0};
    QByteArray m_sent;
    QByteArray m_sentInSpell;
    std::chrono::milliseconds m_spell{0};
    std::chrono::steady_clock::time_point m_spellUntil{};
    bool inSpell() const { return std::chrono::steady_clock::now() < m_spellUntil; }
};

class OutputQueueLateCycles : public MidiTest {
protected:
    MidiOutQueue& out = MidiOutQueue::instance();
    void TearDown() override {
        out.shutDown(5000);
        MidiTest::TearDown();
    }
    // Waits until the queue is idle and the sender of the ticket has heard: what it heard
    // (1 sent, 0 not), what stderr said meanwhile and how long the queue took.
    struct Outcome {
        int heard = -1;
        std::string printed;
        qint64 ms = 0;
    };
    Outcome finish(MidiOutQueue::Ticket ticket) {
        Outcome o;
        auto heard = std::make_shared<int>(-1);  // the answer may come after a failed wait
        out.whenSent(ticket, nullptr, [heard](bool sent) { *heard = sent; });
        testing::internal::CaptureStderr();
        QElapsedTimer t;
        t.start();
        const bool idle = out.waitIdle(30000);
        o.printed = testing::internal::GetCapturedStderr();
        o.ms = t.elapsed();
        EXPECT_TRUE(idle);
        EXPECT_TRUE(waitFor([&] { return *heard >= 0; }));
        o.heard = *heard;
        return o;
    }
    bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
};

QByteArray dump() {
    QByteArray m(60, '\x22');  // 60 bytes: sent in 3-byte pieces
    m[0] = '\xF0';
    m[59] = '\xF7';
    return m;
}

struct Case {
    const char* name;
    std::vector<bool> lateAfter;
    bool held;
    QByteArray expected;  // what the output took
    bool sent;            // what the sender heard
};

// Every attempt late: the message and the F7 that closes it, this often.
QByteArray closedEachTime(const QByteArray& d, int attempts) { return (d + hex("F7")).repeated(attempts); }

TEST_F(OutputQueueLateCycles, ASysexMessageThatALateCycleMayHaveCutGoesAgainWholeAndIsNeverLeftOpen) {
    const QByteArray d = dump();
    const QByteArray f7 = hex("F7");
    constexpr int kBound = MidiOutQueue::kRepeatBound;
    const Case cases[] = {
        {"no late cycle: once", {false}, false, d, true},
        {"late once: closed and sent again", {true, false}, false, d + f7 + d, true},
        {"late three times: sent until it goes clean", {true, true, true, false}, false, closedEachTime(d, 3) + d,
         true},
        {"late one time short of the bound: sent", std::vector<bool>(kBound, true), false,
         closedEachTime(d, kBound) + d, true},
        {"late every time: repeated to the bound, closed, and said", std::vector<bool>(kBound + 3, true), false,
         closedEachTime(d, kBound + 1), false},
        {"a held output's message: not repeated, but closed", {true}, true, d + f7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LatePort late(c.lateAfter);
        out.setPort(late.port());
        int owner = 0;
        if (c.held) {
            ASSERT_TRUE(out.hold(&owner));
        }
        MidiOutQueue::Ticket ticket;
        {
            MidiOutQueue::OwnerScope scope(&owner);
            ticket = MIDI_Module::Send_sysex(d);
        }
        ASSERT_NE(ticket, 0u);
        int heard = -1;
        out.whenSent(ticket, nullptr, [&](bool sent) { heard = sent; });
        testing::internal::CaptureStderr();
        ASSERT_TRUE(out.waitIdle(30000));
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(waitFor([&] { return heard >= 0; }));
        EXPECT_EQ(late.sent(), c.expected);
        EXPECT_EQ(heard == 1, c.sent);
        EXPECT_EQ(printed.find("may have arrived cut") != std::string::npos, !c.sent) << printed;
        if (c.held) out.release(&owner);
        ASSERT_TRUE(out.shutDown(5000));
    }
}

// A quit past its bound while a message waits to go again: it goes no more, but the
// receiver is not left inside it.
TEST_F(OutputQueueLateCycles, AQuitPastItsBoundRepeatsNothingButClosesTheMessage) {
    const QByteArray d = dump();
    LatePort late(std::vector<bool>(MidiOutQueue::kRepeatBound + 3, true));
    late.spell(std::chrono::hours(1));  // a repeat would wait for the receiver
    std::atomic<bool> delivering{false};
    late.m_firstDelivery = [&] { delivering = true; };
    out.setPort(late.port());
    const MidiOutQueue::Ticket ticket = MIDI_Module::Send_sysex(d);
    int heard = -1;
    out.whenSent(ticket, nullptr, [&](bool sent) { heard = sent; });
    ASSERT_TRUE(waitFor([&] { return delivering.load(); }));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(out.shutDown(0));
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(waitFor([&] { return heard >= 0; }));
    // Past the bound at once, or (on a slow machine) only after the repeat's own wait.
    const QByteArray wire = late.sent();
    ASSERT_TRUE(wire == closedEachTime(d, 1) || wire == closedEachTime(d, 2)) << hex(wire).toStdString();
    EXPECT_EQ(heard, 0);
    EXPECT_NE(printed.find("may have arrived cut"), std::string::npos) << printed;
}

// A receiver that stays away after a late cycle is not noticed again at once: the
// message goes again only once the spell is over; a spell that never ends holds the
// sender only to its bound: the message then goes no more, but is closed.
TEST_F(OutputQueueLateCycles, AMessageGoesAgainOnlyOnceTheLateSpellIsOver) {
    const QByteArray d = dump();
    const QByteArray f7 = hex("F7");
    {
        LatePort late({true, false});
        late.spell(std::chrono::milliseconds(300));
        out.setPort(late.port());
        const MidiOutQueue::Ticket ticket = MIDI_Module::Send_sysex(d);
        int heard = -1;
        out.whenSent(ticket, nullptr, [&](bool sent) { heard = sent; });
        ASSERT_TRUE(out.waitIdle(30000));
        ASSERT_TRUE(waitFor([&] { return heard >= 0; }));
        EXPECT_EQ(late.sent(), d + f7 + d);
        EXPECT_EQ(late.sentInSpell(), QByteArray()) << "sent again while the receiver was still away";
        EXPECT_EQ(heard, 1);
        ASSERT_TRUE(out.shutDown(5000));
    }
    {
        LatePort late({true, false});
        late.spell(std::chrono::hours(1));
        out.setPort(late.port());
        const Outcome o = finish(MIDI_Module::Send_sysex(d));
        EXPECT_LT(o.ms, 15000);
        EXPECT_EQ(late.sent(), d + f7);
        EXPECT_EQ(o.heard, 0);
        EXPECT_NE(o.printed.find("may have arrived cut"), std::string::npos) << o.printed;
        ASSERT_TRUE(out.shutDown(5000));
    }
}

// An edit-buffer dump that may have arrived cut, while the sender's next dump already
// waits behind notes alone: that one sets the whole edit buffer again, so the first does
// not go again and its ticket answers with the next one's; but the receiver may be left
// inside it, so it is closed with F7 first, once the receiver is back.
TEST_F(OutputQueueLateCycles, ADumpWhoseNextDumpWaitsIsNotRepeatedButClosed) {
    const QByteArray first = hex("F07D03") + QByteArray(60, '\x11') + hex("F7");
    const QByteArray next = hex("F07D03") + QByteArray(60, '\x22') + hex("F7");
    const QByteArray note = hex("903C64");
    LatePort late({true, false});
    late.spell(std::chrono::milliseconds(300));
    std::atomic<bool> delivering{false}, queued{false};
    late.m_firstDelivery = [&] {
        delivering = true;
        while (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    out.setPort(late.port());
    const MidiOutQueue::Ticket ticket = MIDI_Module::Send_Edit_Dump(first);
    ASSERT_TRUE(waitFor([&] { return delivering.load(); }));
    MIDI_Module::Send_Short(note);
    MIDI_Module::Send_Edit_Dump(next);
    queued = true;
    const Outcome o = finish(ticket);
    EXPECT_EQ(late.sent(), first + hex("F7") + note + next);
    EXPECT_EQ(late.sentInSpell(), QByteArray()) << "sent while the receiver was still away";
    EXPECT_EQ(o.heard, 1);
    EXPECT_EQ(o.printed.find("may have arrived cut"), std::string::npos) << o.printed;
}

// Only a SysEx message in several pieces can arrive cut: one in a single piece, and
// channel messages, are lost whole or not at all, and go once.
TEST_F(OutputQueueLateCycles, MessagesInOnePieceGoOnce) {
    LatePort late({true, true, true});
    out.setPort(late.port());
    MIDI_Module::Send_sysex(hex("F000400500000108100EF7"));
    MIDI_Module::Send_NRPN(300, 200);
    ASSERT_TRUE(out.waitIdle(30000));
    EXPECT_EQ(late.sent(), hex("F000400500000108100EF7B06302B0622CB00601B02648"));
    EXPECT_EQ(late.deliveries(), 0u);
}

}  // namespace
