// The assembled editor over a real JACK server, receiving from a device of the test's own:
// a dump cut short (a cable pulled mid-dump, or its tail lost in a missed cycle), or a
// long stream of short messages, costs nothing that comes after it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "InstrumentProgram.h"
#include "JackPeer.h"
#include "JackServer.h"
#include "support/VirtualDA1.h"

namespace e2e {
extern JackServer* server;
}

namespace receive {

// The editor's edit buffer: "SHA1 VALUE" of its record and of its byte `index`.
QList<QByteArray> editBuffer(QProcess& editor, int index) {
    editor.write("buffer " + QByteArray::number(index) + '\n');
    const QList<QByteArray> words = e2e::readLineOf(editor, 30000).split(' ');
    if (words.size() != 3 || words[0] != "buffer") return {};
    return {words[1], words[2]};
}

using Wanted = std::function<bool(const QList<QByteArray>&)>;

// Sends, and asks until the edit buffer is as wanted. PipeWire loses what a cycle missed
// on a busy machine without telling anyone: there what was sent goes again, ten times at
// most. The test's jackd2 waits for a late client: nothing is lost there.
bool sendUntil(QProcess& editor, const std::function<void()>& send, int index, const Wanted& wanted,
               bool lossy = e2e::JackServer::pipeWire()) {
    for (int round = 0; round < (lossy ? 10 : 1); ++round) {
        send();
        if (e2e::waitUntil(
                [&] {
                    const QList<QByteArray> now = editBuffer(editor, index);
                    return now.size() == 2 && wanted(now);
                },
                lossy ? 6000 : 60000))
            return true;
    }
    return false;
}

QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(); }

TEST(JackReceive, WhatFollowsADumpCutShortIsTakenAndSoIsTheNextWholeDump) {
    using da1test::VirtualDA1;
    // The device the editor's search takes for the instrument: it answers nothing, so
    // nothing but what the test sends comes in.
    e2e::JackPeer device("vavede da-1");
    ASSERT_TRUE(device.ok());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    ASSERT_NO_FATAL_FAILURE(e2e::startDrivenEditor(editor, *e2e::server, home.path()));

    // A whole dump first, sent until it is taken: the editor's input is connected then
    // (the search chose the port, and the connection follows on JACK's own time).
    const QByteArray first = VirtualDA1::testRecord(4101);
    ASSERT_TRUE(sendUntil(
        editor, [&] { device.send(VirtualDA1::editDump(first)); }, 0, [&](const auto& b) { return b[0] == sha1(first); },
        true))
        << "the first dump was not taken";

    // The first 300 bytes of a dump and nothing more, then a parameter change as four
    // control changes (the note of the sequencer's first step: NRPN 256, byte 128).
    const int value = (static_cast<unsigned char>(first[128]) + 77) % 256;
    const QByteArray cut = VirtualDA1::editDump(VirtualDA1::testRecord(4102)).left(300);
    const QByteArray nrpn[] = {QByteArray::fromHex("B06302"), QByteArray::fromHex("B06200"),
                               QByteArray::fromHex("B006") + char(value / 128),
                               QByteArray::fromHex("B026") + char(value % 128)};
    EXPECT_TRUE(sendUntil(
        editor,
        [&] {
            device.send(cut);
            for (const QByteArray& cc : nrpn) device.send(cc);
        },
        128, [&](const auto& b) { return b[1].toInt() == value; }))
        << "the parameter change after the cut was not applied";

    // The next whole dump, in pieces as a device sends it, is taken.
    const QByteArray next = VirtualDA1::testRecord(4103);
    const QByteArray dump = VirtualDA1::editDump(next);
    EXPECT_TRUE(sendUntil(
        editor,
        [&] {
            for (qsizetype at = 0; at < dump.size(); at += 400) device.send(dump.mid(at, 400));
        },
        0, [&](const auto& b) { return b[0] == sha1(next); }))
        << "the whole dump after the cut was not taken";

    editor.terminate();
    ASSERT_TRUE(editor.waitForFinished(60000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
}

// A long stream of short messages (a fast clock, or a quick run of controller moves: each
// its own event, 200 a cycle) leaves the input taking what comes after it, every time.
TEST(JackReceive, ADumpAfterALongStreamOfShortMessagesIsTaken) {
    using da1test::VirtualDA1;
    e2e::JackPeer device("vavede da-1");
    ASSERT_TRUE(device.ok());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    ASSERT_NO_FATAL_FAILURE(e2e::startDrivenEditor(editor, *e2e::server, home.path()));
    const QByteArray first = VirtualDA1::testRecord(4201);
    ASSERT_TRUE(sendUntil(
        editor, [&] { device.send(VirtualDA1::editDump(first)); }, 0, [&](const auto& b) { return b[0] == sha1(first); },
        true))
        << "the first dump was not taken";

    constexpr int kRounds = 3;
    constexpr int kSeconds = 15;
    for (int round = 0; round < kRounds; ++round) {
        const uint64_t from = device.sender().streamedCycles();
        const uint64_t until = from + device.sender().cyclesIn(kSeconds);
        device.sender().stream(0xF8, 200);
        ASSERT_TRUE(e2e::waitUntil([&] { return device.sender().streamedCycles() >= until; }, 10 * 60000));
        device.sender().stream(0xF8, 0);
        // Told apart by its category byte (the editor may set others of a test record
        // right as it shows it).
        const QByteArray record = VirtualDA1::testRecord(4210 + round);
        const int category = static_cast<unsigned char>(record[106]);
        EXPECT_TRUE(sendUntil(
            editor, [&] { device.send(VirtualDA1::editDump(record)); }, 106,
            [&](const auto& b) { return b[1].toInt() == category; }))
            << "the dump after stream " << round << " was not taken";
    }

    editor.terminate();
    ASSERT_TRUE(editor.waitForFinished(60000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
}

}  // namespace receive
