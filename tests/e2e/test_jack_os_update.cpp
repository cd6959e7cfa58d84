// An operating-system update over JACK to the simulated instrument program: it arrives
// whole and byte-exact, and nothing else reaches the instrument while it goes out.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "InstrumentProgram.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "prefs/OSTransfer.h"
#include "protocol/ProtocolHooks.h"

namespace {

using e2e::waitUntil;

// Builds four SysEx messages of 1537 bytes each (F0, 7D, 1534 data bytes, F7), 6148 bytes in all.
// The & 0x7F keeps every data byte below 0x80, so none reads as a status byte, and the m * 17
// offset makes each message's pattern differ.
QByteArray jackUpdateBytes() {
    QByteArray out;
    for (int m = 0; m < 4; ++m) {
        out += char(0xF0);
        out += char(0x7D);
        for (int i = 0; i < 1534; ++i) out += char((m * 17 + i) & 0x7F);
        out += char(0xF7);
    }
    return out;
}

}  // namespace

TEST(JackOSUpdate, TheUpdateArrivesWholeAndAloneAtTheInstrument) {
    e2e::useRealPorts();
    MIDI_IO_Core::instance().reset();
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    MIDI_Module::StartMIDI();
    // The transfer starts only once the search has the instrument on-line, waiting up to 15 s.
    ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == "Vavede DA-1 ON-LINE"; }, 15000));

    const QByteArray update = jackUpdateBytes();
    OSTransfer transfer;
    bool done = false, ok = false;
    // The comma operator sets both flags, so ok is read only after done is true.
    QObject::connect(&transfer, &OSTransfer::finished, [&](bool good) { done = true, ok = good; });
    ASSERT_TRUE(transfer.start(update));
    // A send from elsewhere while the update holds the output goes nowhere.
    EXPECT_EQ(MIDI_Module::Send_sysex(QByteArray::fromHex("F07D0102F7")), 0u);
    ASSERT_TRUE(waitUntil([&] { return done; }, 60000));
    EXPECT_TRUE(ok) << qPrintable(transfer.failure());
    EXPECT_EQ(transfer.bytesSent(), update.size());
    // Once finished, the output queue has no holder, so the update has given the output back.
    EXPECT_EQ(MidiOutQueue::instance().holder(), nullptr);

    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Each slice of 1537 bytes is one message as built above, hashed in order; the slice size must
    // follow jackUpdateBytes.
    for (int m = 0; m < 4; ++m) hash.addData(update.mid(m * 1537, 1537));
    // The expected digest is the message count, total bytes and SHA-1 hex, e.g. "4 6148 " followed
    // by the hash.
    const QByteArray expected = "4 " + QByteArray::number(update.size()) + " " + hash.result().toHex();
    ASSERT_TRUE(waitUntil([&] { return instrument.sysexDigest(0x7D) == expected; }, 15000))
        << instrument.sysexDigest(0x7D).constData();

    // The teardown resets shared static MIDI state and the port file so that later tests start
    // from scratch.
    instrument.stop();
    MIDI_Module::StopMIDI();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_IO_Core::instance().SearchForIF.stop();
    MIDI_Hooks::resetAll();
    ProtocolHooks::reset();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    MIDI_Module::MIDI_IN_STRING.clear();
    MIDI_Module::MIDI_OUT_STRING.clear();
    MIDI_Module::MIDI_IN_NUMBER = MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_Module::ResetReceiveState();
    Declaration_Module::offline = false;
}
