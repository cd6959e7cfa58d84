/*
 * Exercises the receive parser through MIDI_Module::SysexFilter. NRPN control changes become
 * number/value pairs in the PRMC queue and arm the PArMIDITimer drain. Bank select and program
 * change update the hooked bank and program and queue a selection. Notes reach the piano hooks,
 * and SysEx spread over several packets is assembled and handed to MIDIExclRec once. SetUp points
 * those hooks at the fixture's own vector and ints, so each test reads its results there and in
 * MIDI_Module's statics; the parser's registers carry over between calls unless ResetReceiveState
 * clears them.
 */
#include "midi/MidiFixture.h"

using miditest::hex;
using miditest::MidiTest;

namespace {

class Parser : public MidiTest {
protected:
    std::vector<QByteArray> dispatched;
    int bank = 0;
    int program = 0;
    void SetUp() override {
        MidiTest::SetUp();
        MIDI_Hooks::MIDIExclRec = [this](const QByteArray& m) { dispatched.push_back(m); };
        MIDI_Hooks::Cur_SBn = &bank;
        MIDI_Hooks::Cur_SPr = &program;
    }
    void feed(const char* hexBytes) { MIDI_Module::SysexFilter(hex(hexBytes)); }
    // Lists the queue's parameter pairs as (A, B), skipping selection entries so NRPN tests
    // compare numbers and values alone.
    std::vector<std::pair<int64_t, int64_t>> pairs() const {
        std::vector<std::pair<int64_t, int64_t>> out;
        const ColClass& q = MIDI_Module::PRMC;
        for (int64_t i = 0; i < q.Count(); ++i)
            if (!q.At(i).selection) out.emplace_back(q.A(i), q.B(i));
        return out;
    }
    // The drain counts as armed while the core's PArMIDITimer is running.
    bool drainArmed() const { return MIDI_IO_Core::instance().PArMIDITimer.isActive(); }
};

using Pairs = std::vector<std::pair<int64_t, int64_t>>;

TEST_F(Parser, NrpnInOnePacketOrFourQueuesOnePairAndArmsTheDrain) {
    // CC 99 = 0 and CC 98 = 0x10 give number 0*128+16 = 16; CC 6 = 0 and CC 38 = 5 give value
    // 0*128+5 = 5.
    feed("B06300B06210B00600B02605");
    EXPECT_EQ(pairs(), (Pairs{{16, 5}}));
    EXPECT_EQ(MIDI_Module::PAR_ON, 1);
    EXPECT_TRUE(drainArmed());

    MIDI_Module::ResetReceiveState();
    // The same four groups sent as separate packets yield the same pair, because the registers
    // persist between calls.
    for (const char* p : {"B06300", "B06210", "B00600", "B02605"}) feed(p);
    EXPECT_EQ(pairs(), (Pairs{{16, 5}}));

    feed("B02607");  // a lone CC 38 reuses the other three registers
    EXPECT_EQ(pairs(), (Pairs{{16, 5}, {16, 7}}));

    feed("B56301");  // any channel
    feed("B26200");
    feed("BF2600");
    // MSB 1 and LSB 0 give number 1*128+0 = 128; the stored value MSB 0 with CC 38 = 0 gives value
    // 0.
    EXPECT_EQ(pairs().back(), (std::pair<int64_t, int64_t>{128, 0}));
}

TEST_F(Parser, Cc38BeforeAnyNumberQueuesTheUnusedNumber) {
    // Both number registers still hold their starting 255 (PAR_MSB reads 255 in the next test), so
    // the number is 255*128+255 = 32895 and the value is 1.
    feed("B02601");
    EXPECT_EQ(pairs(), (Pairs{{32895, 1}}));
}

TEST_F(Parser, ShortOrForeignPacketsChangeNothing) {
    // A truncated CC, status bytes with no data, aftertouch, pitch bend and single system bytes
    // are all ignored by the parser.
    for (const char* p : {"B063", "C0", "90", "A03C40", "E00040", "F8", "FA", "FC", "F2", "FE"}) feed(p);
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    EXPECT_EQ(MIDI_Module::PAR_MSB, 255);
    EXPECT_EQ(MIDI_Module::PAR_ON, 0);
    EXPECT_FALSE(drainArmed());
}

TEST_F(Parser, BankSelectAndProgramChangeRecordOneSelection) {
    feed("B02003");
    feed("C007");
    EXPECT_EQ(bank, 3);
    EXPECT_EQ(program, 7);
    // PAR_ON reads 2 after a selection, against 1 after an NRPN pair.
    EXPECT_EQ(MIDI_Module::PAR_ON, 2);
    ASSERT_EQ(MIDI_Module::PRMC.Count(), 1);
    // One entry holds both values: A is the bank and B is the program.
    EXPECT_TRUE(MIDI_Module::PRMC.Front().selection);
    EXPECT_EQ(MIDI_Module::PRMC.A(0), 3);
    EXPECT_EQ(MIDI_Module::PRMC.B(0), 7);

    feed("B00600B02004");  // the second group of a 6-byte packet
    EXPECT_EQ(bank, 4);
}

TEST_F(Parser, SelectionsOutsideTheStoredBanksAreIgnored) {
    bank = 2;
    program = 5;
    feed("B0200A");  // bank 10 is the editor's scratch bank, not the instrument's
    feed("C063");    // program 99
    EXPECT_EQ(bank, 2);
    EXPECT_EQ(program, 5);
    // A rejected bank or program neither queues a selection nor arms the drain.
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    EXPECT_FALSE(drainArmed());
}

TEST_F(Parser, ParameterAfterProgramChangeKeepsArrivalOrder) {
    feed("C007");
    feed("B06300B06210B00600B02605");
    // The queue is first in, first out, so the earlier program change stays ahead of the later
    // pair.
    ASSERT_EQ(MIDI_Module::PRMC.Count(), 2);
    EXPECT_TRUE(MIDI_Module::PRMC.At(0).selection);
    EXPECT_FALSE(MIDI_Module::PRMC.At(1).selection);
}

TEST_F(Parser, NotesOnThePianoChannelAreDrawnOnceThePianoWasOpened) {
    std::vector<int> on, off;
    Key_Piano_Module::VPianoNoteON = [&](int n) { on.push_back(n); };
    Key_Piano_Module::VPianoNoteOFF = [&](int n) { off.push_back(n); };
    feed("903C40");
    EXPECT_TRUE(on.empty());  // piano window never opened
    Key_Piano_Module::VPiano_Win = true;
    // Channel 0 matches the 0x90 status, and 0x3C is note 60.
    Key_Piano_Module::MIDI_CH = 0;
    feed("903C40");
    feed("903C00");  // a note-on with velocity 0 is a release
    feed("913E40");  // another channel
    // Note-off 0x80 on channel 0 releases note 62 (0x3E); the earlier 0x91 press on channel 1 was
    // skipped.
    feed("803E00");
    EXPECT_EQ(on, std::vector<int>{60});
    EXPECT_EQ(off, (std::vector<int>{60, 62}));
}

// Builds a SysEx message of the given length with a fixed 10-byte header, filled with 0x22 and
// ended by F7.
QByteArray dump(int length) {
    QByteArray m(length, '\x22');
    m.replace(0, 10, hex("F0004005000001081003"));
    m[0] = '\xF0';
    m[length - 1] = '\xF7';
    return m;
}

TEST_F(Parser, SysexInSeveralPacketsIsDispatchedOnceAndWhole) {
    const QByteArray message = dump(1182);
    // The packets are 256 + 600 + 326 = 1182 bytes; nothing is dispatched until the packet holding
    // F7 arrives.
    MIDI_Module::SysexFilter(message.left(256));
    MIDI_Module::SysexFilter(message.mid(256, 600));
    EXPECT_TRUE(dispatched.empty());
    MIDI_Module::SysexFilter(message.mid(856));
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0], message);

    feed("F000400500000108100 6F7");
    ASSERT_EQ(dispatched.size(), 2u);
    // A message that is complete in one packet is dispatched at once, with all 11 bytes.
    EXPECT_EQ(dispatched[1].size(), 11);
}

TEST_F(Parser, OrphanContinuationsAreDropped) {
    feed("010203F7");  // before any F0
    EXPECT_TRUE(dispatched.empty());
    // No partial message is kept in sMIDIMes either.
    EXPECT_TRUE(MIDI_Module::sMIDIMes.isEmpty());

    feed("F07E00F7");
    feed("0102F7");  // after a completed message
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0], hex("F07E00F7"));
}

TEST_F(Parser, NewStartDiscardsAnUnfinishedMessage) {
    feed("F0000102");
    // The unfinished start is discarded when this F0 arrives, so only F0 00 40 plus the later 05
    // 06 F7 is dispatched.
    feed("F00040");
    feed("0506F7");
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0], hex("F000400506F7"));
}

TEST_F(Parser, AssemblyIsCappedAndRecovers) {
    QByteArray start = hex("F0");
    // F0 plus kMaxSysex - 10 bytes stays just under kMaxSysex; the next 100 bytes push it over.
    start += QByteArray(MIDI_Module::kMaxSysex - 10, '\x01');
    MIDI_Module::SysexFilter(start);
    MIDI_Module::SysexFilter(QByteArray(100, '\x02'));  // over the cap: the message is given up
    // Once the message is given up, 03 F7 is an orphan and is dropped, while a fresh F0 message
    // after it is dispatched normally.
    feed("03F7");
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(MIDI_Module::sMIDIMes.isEmpty());
    feed("F07E7F0601F7");
    ASSERT_EQ(dispatched.size(), 1u);
}

TEST_F(Parser, QueueKeepsEveryPairBeyondItsOldCapacity) {
    // 2001 pairs fill the queue past that size; Add keeps every one of them.
    for (int i = 0; i < 2001; ++i) MIDI_Module::PRMC.Add(i, i % 256);
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 2001);
    // Number 0*128+1 = 1 with value 9 is appended as entry 2001, and Dropped stays 0.
    feed("B06300B06201B00600B02609");
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 2002);
    EXPECT_EQ(MIDI_Module::PRMC.A(2001), 1);
    EXPECT_EQ(MIDI_Module::PRMC.Dropped(), 0);
    // Remove takes the front entry, so the pair added with i = 1 becomes first.
    MIDI_Module::PRMC.Remove();
    EXPECT_EQ(MIDI_Module::PRMC.A(0), 1);
}

}  // namespace
