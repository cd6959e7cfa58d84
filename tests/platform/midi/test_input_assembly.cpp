#include <gtest/gtest.h>
#include <poll.h>

#include <QByteArray>
#include <QList>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/InputAssembly.h"
#include "support/Hex.h"

namespace {

using LinuxMidi::InputAssembler;
using LinuxMidi::MessageRing;
using LinuxMidi::Wakeup;

// An edit-buffer dump of the instrument's (1182 bytes), with a byte of its own.
QByteArray editDump(char mark) {
    QByteArray m = hex("F000400500000108100300");
    while (m.size() < 1181) m.append(static_cast<char>(m.size() % 128));
    m[20] = mark;
    m.append('\xF7');
    return m;
}

// What the assembler hands on for these events, in order.
QList<QByteArray> assemble(const QList<QByteArray>& events, InputAssembler* given = nullptr) {
    InputAssembler own;
    InputAssembler& a = given ? *given : own;
    QList<QByteArray> out;
    for (const QByteArray& e : events)
        a.take(reinterpret_cast<const unsigned char*>(e.constData()), static_cast<size_t>(e.size()),
               [](void* data, const unsigned char* bytes, size_t size) {
                   static_cast<QList<QByteArray>*>(data)->append(
                       QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
               },
               &out);
    return out;
}

const QByteArray kNrpn[] = {hex("B06300"), hex("B06210"), hex("B00600"), hex("B02605")};

TEST(InputAssembly, WhatComesAfterACutSysexIsTakenAsItComesOnBothServices) {
    const QByteArray cut = editDump('a').left(300);
    const QByteArray whole = editDump('b');
    const QByteArray nrpnPacket = kNrpn[0] + kNrpn[1] + kNrpn[2] + kNrpn[3];
    const QList<QByteArray> wanted = {kNrpn[0], kNrpn[1], kNrpn[2], kNrpn[3], whole};
    struct Case {
        const char* what;
        QList<QByteArray> events;
        QList<QByteArray> out;
    } table[] = {
        // JACK: each event as the sender wrote it.
        {"JACK: cut dump, NRPN, whole dump in pieces",
         {cut, kNrpn[0], kNrpn[1], kNrpn[2], kNrpn[3], whole.left(500), whole.mid(500, 500), whole.mid(1000)},
         wanted},
        {"JACK: cut dump, then a whole dump at once", {cut, whole}, {whole}},
        {"JACK: cut dump in pieces, the whole dump's first piece at once", {cut.left(100), cut.mid(100), whole}, {whole}},
        {"JACK: a note, a program change and a bank select after a cut",
         {cut, hex("903C40"), hex("C007"), hex("B02003")},
         {hex("903C40"), hex("C007"), hex("B02003")}},
        {"JACK: an NRPN in one packet after a cut", {cut, nrpnPacket, whole}, {nrpnPacket, whole}},
        // RtMidi's ALSA input joins a cut SysEx to the event after it, and to the chunks of
        // a dump that follows at once.
        {"ALSA: cut dump joined to the first control change", {cut + kNrpn[0], kNrpn[1], kNrpn[2], kNrpn[3], whole},
         wanted},
        {"ALSA: cut dump joined to the whole dump after it", {cut + whole}, {whole}},
        {"ALSA: cut dump joined to a chunk, then the rest", {cut + whole.left(256), whole.mid(256)}, {whole}},
    };
    for (const Case& c : table) EXPECT_EQ(assemble(c.events), c.out) << c.what;
}

TEST(InputAssembly, MessagesAreHandedOnWholeAndAlone) {
    const QByteArray dump = editDump('c');
    struct Case {
        const char* what;
        QList<QByteArray> events;
        QList<QByteArray> out;
    } table[] = {
        {"a dump in three events", {dump.left(3), dump.mid(3, 600), dump.mid(603)}, {dump}},
        {"clock between its events (JACK)", {dump.left(400), hex("F8"), dump.mid(400)}, {hex("F8"), dump}},
        {"clock joined to a chunk (ALSA)", {dump.left(400) + hex("F8"), dump.mid(400)}, {hex("F8"), dump}},
        {"clock and start inside one event", {dump.left(10) + hex("F8FA") + dump.mid(10)}, {hex("F8"), hex("FA"), dump}},
        {"active sensing is dropped, inside and outside", {hex("FE"), dump.left(10) + hex("FE") + dump.mid(10)}, {dump}},
        {"a SysEx in one event", {hex("F07D0102F7")}, {hex("F07D0102F7")}},
        {"data before any F0 belongs to nothing", {hex("010203"), hex("F7"), hex("B00764")}, {hex("B00764")}},
        {"a lone continuation after a whole message", {hex("F07D01F7"), hex("0203F7")}, {hex("F07D01F7")}},
        {"a channel message and a SysEx in one event", {hex("B00764F07D01F7")}, {hex("B00764"), hex("F07D01F7")}},
        {"an F0 inside a SysEx starts it anew", {hex("F07D0102F07D03F7")}, {hex("F07D03F7")}},
        {"a status inside a SysEx ends it", {hex("F07D01B007640203F7")}, {hex("B007640203F7")}},
    };
    for (const Case& c : table) EXPECT_EQ(assemble(c.events), c.out) << c.what;
}

TEST(InputAssembly, ASysexTooLongIsDroppedWholeAndWhatFollowsIsTaken) {
    const QByteArray longest = hex("F07D") + QByteArray(LinuxMidi::kLongestSysex - 3, '\x11') + hex("F7");
    ASSERT_EQ(static_cast<size_t>(longest.size()), LinuxMidi::kLongestSysex);
    const QByteArray tooLong = hex("F07D") + QByteArray(LinuxMidi::kLongestSysex - 2, '\x11') + hex("F7");
    EXPECT_EQ(assemble({longest}), QList<QByteArray>{longest});
    EXPECT_EQ(assemble({tooLong.left(1000), tooLong.mid(1000), hex("F07D01F7")}), QList<QByteArray>{hex("F07D01F7")});
    // One that never ends takes nothing with it.
    EXPECT_EQ(assemble({tooLong.left(tooLong.size() - 1), hex("B00764")}), QList<QByteArray>{hex("B00764")});
}

TEST(InputAssembly, AResetDropsTheSysexUnderWay) {
    InputAssembler a;
    const QByteArray dump = editDump('d');
    EXPECT_TRUE(assemble({dump.left(500)}, &a).isEmpty());
    a.reset();
    EXPECT_TRUE(assemble({dump.mid(500)}, &a).isEmpty());  // its tail, from the port before
    EXPECT_EQ(assemble({dump}, &a), QList<QByteArray>{dump});
}

TEST(InputAssembly, TheRingKeepsOrderAndTagsAcrossItsEndAndRefusesWhatDoesNotFit) {
    MessageRing ring(64);  // 64 bytes: messages of 8 bytes' header each
    QByteArray out;
    uint32_t tag = 0;
    EXPECT_FALSE(ring.pop(tag, out));
    for (int round = 0; round < 20; ++round) {
        const QByteArray a = QByteArray(5 + round % 7, static_cast<char>('a' + round % 26));
        const QByteArray b = hex("F07D") + QByteArray::number(round) + hex("F7");
        ASSERT_TRUE(ring.push(1, reinterpret_cast<const unsigned char*>(a.constData()), size_t(a.size())));
        ASSERT_TRUE(ring.push(2, reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size())));
        ASSERT_TRUE(ring.pop(tag, out));
        EXPECT_EQ(tag, 1u);
        EXPECT_EQ(out, a);
        ASSERT_TRUE(ring.pop(tag, out));
        EXPECT_EQ(tag, 2u);
        EXPECT_EQ(out, b);
    }
    const QByteArray big(57, 'x');  // with its header one byte more than the ring
    EXPECT_FALSE(ring.push(3, reinterpret_cast<const unsigned char*>(big.constData()), size_t(big.size())));
    const QByteArray fits(56, 'y');
    EXPECT_TRUE(ring.push(4, reinterpret_cast<const unsigned char*>(fits.constData()), size_t(fits.size())));
    EXPECT_FALSE(ring.push(5, reinterpret_cast<const unsigned char*>("z"), 1));  // full
    ASSERT_TRUE(ring.pop(tag, out));
    EXPECT_EQ(out, fits);
    EXPECT_FALSE(ring.pop(tag, out));
}

TEST(InputAssembly, TheRingCarriesEveryMessageFromOneThreadToAnother) {
    MessageRing ring(4096);
    constexpr int kMessages = 200000;
    std::thread writer([&] {
        unsigned char bytes[300];
        for (int i = 0; i < kMessages;) {
            const size_t size = 1 + static_cast<size_t>(i % 293);
            for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<unsigned char>(i + k);
            if (ring.push(static_cast<uint32_t>(i), bytes, size))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    QByteArray out;
    uint32_t tag = 0;
    int bad = 0;
    for (int i = 0; i < kMessages;) {
        if (!ring.pop(tag, out)) {
            std::this_thread::yield();
            continue;
        }
        const size_t size = 1 + static_cast<size_t>(i % 293);
        bool same = tag == static_cast<uint32_t>(i) && out.size() == qsizetype(size);
        for (size_t k = 0; same && k < size; ++k) same = static_cast<unsigned char>(out[qsizetype(k)]) == ((i + k) & 0xFF);
        bad += !same;
        ++i;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
    EXPECT_FALSE(ring.pop(tag, out));
}

// The writer as a MIDI service's thread is: short messages one after another, each
// followed by a wake; the reader as the event loop is: asleep on the descriptor until it
// turns readable, then it consumes the wake and takes all that waits. Every message
// arrives: a wake lost once leaves the reader asleep for good while the ring fills.
TEST(InputAssembly, EveryMessageWakesTheReaderHoweverTheTwoThreadsInterleave) {
    MessageRing ring(4096);
    Wakeup wake;
    ASSERT_GE(wake.descriptor(), 0);
    constexpr int kMessages = 1'000'000;
    std::atomic<int> raised{0};  // messages whose wake has been raised
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < kMessages && !stop.load(std::memory_order_relaxed);) {
            const unsigned char clock = 0xF8;
            if (!ring.push(static_cast<uint32_t>(i), &clock, 1)) {
                std::this_thread::yield();  // full: the reader has some way to go
                continue;
            }
            wake.raise();
            raised.store(++i, std::memory_order_release);
        }
    });
    int taken = 0, wakes = 0, outOfTurn = 0;
    bool deaf = false;
    QByteArray out;
    uint32_t tag = 0;
    while (taken < kMessages && !deaf) {
        pollfd fd{wake.descriptor(), POLLIN, 0};
        if (::poll(&fd, 1, 100) != 1) {
            // Asleep with a message whose wake was raised before this look and is not
            // taken: the descriptor must be readable now, however slow the machine.
            const int before = raised.load(std::memory_order_acquire);
            deaf = before > taken && ::poll(&fd, 1, 0) == 0;
            continue;
        }
        wake.consume();
        ++wakes;
        while (ring.pop(tag, out)) outOfTurn += tag != static_cast<uint32_t>(taken++);
    }
    stop = true;
    writer.join();
    EXPECT_FALSE(deaf) << "the reader was not woken again after " << wakes << " wakes, " << taken << " messages";
    EXPECT_EQ(taken, kMessages);
    EXPECT_EQ(outOfTurn, 0);
}

}  // namespace
