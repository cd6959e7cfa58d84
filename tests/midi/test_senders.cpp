/*
 * Exercises the outgoing senders against a loopback device named like the instrument: an NRPN
 * split into four control changes, single CC and program packets, SysEx slicing and pacing per
 * platform, and silence when no output is open. SetUp starts MIDI with that device and clears its
 * log, so each test sees only its own packets. The pacing test also counts the bus's delay calls.
 */
#include "support/MidiStop.h"
#include "midi/MidiFixture.h"

using miditest::hex;
using miditest::MidiTest;

namespace {

class Senders : public MidiTest {
protected:
    LoopbackMidi::Device synth{QStringLiteral("vavede da-1")};
    void SetUp() override {
        MidiTest::SetUp();
        startWith(synth);
        synth.received.clear();
    }
};

struct NrpnCase {
    int number;
    int value;
    const char* bytes;
};

TEST_F(Senders, NrpnSplitsNumberAndValueIntoFourControlChanges) {
    // The number goes out as CC 99 = number / 128 and CC 98 = number % 128, and the value as CC 6
    // and CC 38 split the same way. For example, 300 gives 02 2C and 200 gives 01 48. Values 512
    // and -1 send 00 00, and 127 sends 00 7F.
    const NrpnCase table[] = {
        {300, 200, "B06302B0622CB00601B02648"},
        {1050, 511, "B06308B0621AB00603B0267F"},
        {1050, 512, "B06308B0621AB00600B02600"},
        {1050, -1, "B06308B0621AB00600B02600"},
        {0, 0, "B06300B06200B00600B02600"},
        {16383, 127, "B0637FB0627FB00600B0267F"},
    };
    for (const auto& c : table) {
        synth.received.clear();
        MIDI_Module::Send_NRPN(c.number, c.value);
        ASSERT_EQ(synth.received.size(), 4u) << c.number;
        EXPECT_EQ(synth.receivedBytes(), hex(c.bytes)) << c.number << " " << c.value;
    }
}

TEST_F(Senders, NrpnUsesGlobalChannelAndNeverSendsAnImpossibleNumber) {
    // Status B5 carries channel 5, and 172 = 1*128+44 gives 01 2C.
    Key_Piano_Module::MIDI_CH = 5;
    MIDI_Module::Send_NRPN(172, 0);
    EXPECT_EQ(synth.receivedBytes(), hex("B56301B5622CB50600B52600"));
    synth.received.clear();
    // Numbers above 16383 or below 0 send nothing at all.
    MIDI_Module::Send_NRPN(16384, 1);
    MIDI_Module::Send_NRPN(-1, 1);
    EXPECT_TRUE(synth.received.empty());
}

TEST_F(Senders, ChannelAndProgramMessagesGoOutAsOnePacketEach) {
    MIDI_Module::Send_CC(176, 99, 1);
    MIDI_Module::Send_PR(192, 5);
    ASSERT_EQ(synth.received.size(), 2u);
    EXPECT_EQ(synth.received[0], hex("B06301"));
    EXPECT_EQ(synth.received[1], hex("C005"));
}

QByteArray sysexOf(int length) {
    QByteArray m(length, '\x11');
    m[0] = '\xF0';
    m[length - 1] = '\xF7';
    return m;
}

struct PacingCase {
    bool mac;
    const char* outName;
    int length;
    size_t slices;
    int lastSlice;
    int delays;
};

TEST_F(Senders, SysexIsSlicedAndPacedPerPlatform) {
    // On the packet-style back end a message under 50 bytes goes whole. Longer ones go in 3-byte
    // slices with one delay each (50 = 16*3+2 gives 17 slices), or in 12-byte slices for either
    // spelling of OB-MIDI (1184 = 98*12+8 gives 99). On the other back end up to 256 bytes go
    // whole, and longer ones go in 128-byte slices with no delay (1184 = 9*128+32).
    const PacingCase table[] = {
        {true, "", 13, 1, 13, 0},           {true, "", 49, 1, 49, 0},
        {true, "", 50, 17, 2, 17},          {true, "", 100, 34, 1, 34},
        {true, "", 1184, 395, 2, 395},      {true, "OB-MIDI", 1184, 99, 8, 99},
        {true, "ob midi", 1184, 99, 8, 99}, {false, "OB-MIDI", 256, 1, 256, 0},
        {false, "", 1184, 10, 32, 0},       {false, "", 257, 3, 1, 0},
    };
    for (const auto& c : table) {
        Declarations::MACX = c.mac;
        if (!c.mac) {
            // After MACX turns false, MIDI is restarted with the instrument so the device-style
            // back end opens its output.
            da1test::stopMidi();
            startWith(synth);
        }
        MIDI_Module::MIDI_OUT_STRING = QString::fromLatin1(c.outName);
        synth.received.clear();
        LoopbackMidi::Bus::instance().delayCalls = 0;
        const QByteArray message = sysexOf(c.length);
        MIDI_Module::Send_sysex(message);
        SCOPED_TRACE(testing::Message() << (c.mac ? "mac " : "win ") << c.outName << " " << c.length);
        ASSERT_EQ(synth.received.size(), c.slices);
        EXPECT_EQ(synth.received.back().size(), c.lastSlice);
        EXPECT_EQ(synth.receivedBytes(), message);
        EXPECT_EQ(LoopbackMidi::Bus::instance().delayCalls, c.delays);
    }
}

TEST_F(Senders, WindowsSendersDoNothingWithoutAnOutputDevice) {
    da1test::stopMidi();
    Declarations::MACX = false;
    MIDI_Module::StartMIDI();  // nothing chosen, nothing open
    MIDI_Module::Send_CC(0xB0, 1, 2);
    MIDI_Module::Send_NRPN(10, 10);
    MIDI_Module::Send_PR(0xC0, 1);
    MIDI_Module::Send_sysex(sysexOf(300));
    // With no device open, each sender returns without producing any output.
    EXPECT_TRUE(synth.received.empty());
}

}  // namespace
