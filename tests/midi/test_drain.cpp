/*
 * Tests MIDI_IO_Core::PArMIDITimer_Action, the drain that applies queued parameter pairs from
 * MIDI_Module::PRMC. Depending on its number, a pair goes to the edit buffer, the global page, a
 * quick program, the sequencer switch, the recording notice or a stored program. The fixture
 * starts with the instrument connected, zeroes the edit buffer and the PAMP map, and maps number
 * 40 to byte 12 and 500 to byte 300. It points each hook at a lambda that appends to `calls`, so
 * tests compare the ordered log. nrpn() queues a pair directly, while SysexFilter feeds raw
 * controller bytes through the parser first.
 */
#include <stdexcept>

#include "midi/MidiFixture.h"
#include "params/Zuruzov_DA1_Module.h"

using miditest::MidiTest;

namespace {

class Drain : public MidiTest {
protected:
    std::vector<std::string> calls;
    LoopbackMidi::Device synth{QStringLiteral("vavede da-1")};

    void SetUp() override {
        MidiTest::SetUp();
        startWith(synth);
        synth.received.clear();
        // A zeroed edit buffer lets byteAt checks tell applied values from the start state.
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        // PAMP is module-wide, so it is saved here and restored in TearDown before other tests see
        // it.
        savedPamp = Zuruzov_DA1_Module::PAMP;
        Zuruzov_DA1_Module::PAMP.fill(0);
        Zuruzov_DA1_Module::PAMP[40] = 12;
        Zuruzov_DA1_Module::PAMP[500] = 300;
        MIDI_Hooks::SetUndo = [this](int index) { calls.push_back("undo " + std::to_string(index)); };
        MIDI_Hooks::SetParamChange = [this](int index, int value) {
            // Each edit-buffer write must happen while the busy flag GONOT is set.
            EXPECT_TRUE(Declarations::GONOT);
            Declaration_Module::EVL_EDIT.setByte(index, static_cast<uint8_t>(value));
            calls.push_back("set " + std::to_string(index) + "=" + std::to_string(value));
        };
        Zuruzov_DA1_Module::RepaintSeqSwitchHook = [this] {
            calls.push_back("seq " + std::to_string(Zuruzov_DA1_Module::Seq_ONOFF_Value));
        };
        // global is a member, so this pointer stays good for the whole test.
        MIDI_Hooks::globalSettings = &global;
        MIDI_Hooks::Dump_Reqest = [this](int c, int b, int p) {
            calls.push_back("request " + std::to_string(c) + "," + std::to_string(b) + "," + std::to_string(p));
        };
        MIDI_Hooks::Display_Sound = [this] { calls.push_back("display"); };
    }
    void TearDown() override {
        Zuruzov_DA1_Module::PAMP = savedPamp;
        Zuruzov_DA1_Module::RepaintSeqSwitchHook = nullptr;
        MidiTest::TearDown();
    }
    std::array<int64_t, Zuruzov_DA1_Module::kNrpnMapSize> savedPamp{};
    // The global page as the drain reaches it.
    struct Global : MIDI_Hooks::GlobalSettings {
        std::vector<std::string>& calls;
        explicit Global(std::vector<std::string>& c) : calls(c) {}
        void showRecWarn() override {
            Declaration_Module::RecWarn_ON = true;
            calls.push_back("show notice");
        }
        void closeRecWarn() override {
            Declaration_Module::RecWarn_ON = false;
            calls.push_back("close notice");
        }
        void parameter(int n, int v) override { calls.push_back("global " + std::to_string(n) + "=" + std::to_string(v)); }
        void quickProgram(int n, int v) override { calls.push_back("quick " + std::to_string(n) + "=" + std::to_string(v)); }
    } global{calls};
    // Applies the queue as the 10 ms timer would.
    void drain() { MIDI_IO_Core::instance().PArMIDITimer_Action(); }
    // Queues the pair without arming PArMIDITimer, so each test runs the drain itself.
    void nrpn(int number, int value) {
        MIDI_Module::PRMC.Add(number, value);
        MIDI_Module::PAR_ON = 1;
    }
};

using Calls = std::vector<std::string>;

// Number 40 maps to byte 12, which gets an undo step and then the write. 500 maps to byte 300,
// which is written without undo. Afterward the queue is empty, the timer stopped, GONOT clear and
// nothing sent out.
TEST_F(Drain, ParameterPairsLandInTheEditBufferWithUndoAndTheBusyFlagSet) {
    nrpn(40, 5);
    nrpn(500, 7);  // index 300: no undo step
    drain();
    EXPECT_EQ(calls, (Calls{"undo 12", "set 12=5", "set 300=7"}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 5);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    EXPECT_FALSE(MIDI_IO_Core::instance().PArMIDITimer.isActive());
    EXPECT_TRUE(synth.received.empty());
}

TEST_F(Drain, NumbersThatAddressNothingAreIgnored) {
    nrpn(1000, 3);   // no parameter
    nrpn(32895, 1);  // registers before any CC 99/98
    nrpn(40, 300);   // not a byte value
    nrpn(1076, 1);
    drain();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 0);
}

// The second call repeats only the last controller with a new value. The pair queued later wins,
// and the parser arms the drain timer itself.
TEST_F(Drain, LaterPairWinsAndTheTimerArmsOnce) {
    MIDI_Module::SysexFilter(miditest::hex("B06300B06228B00600B02601"));
    MIDI_Module::SysexFilter(miditest::hex("B02602"));
    EXPECT_TRUE(MIDI_IO_Core::instance().PArMIDITimer.isActive());
    drain();
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 2);
}

// Two reports of recording show the notice once. Turning the sequencer switch off then closes it
// and asks for a read-back, leaving RecordingOn at 0.
TEST_F(Drain, RecordingNoticeFollowsTheInstrument) {
    nrpn(172, 1);
    nrpn(172, 1);  // shown once
    nrpn(168, 0);
    drain();
    EXPECT_EQ(calls, (Calls{"show notice", "seq 0", "close notice", "request 6,0,0"}));
    EXPECT_EQ(MIDI_IO_Core::instance().RecordingOn, 0);

    calls.clear();
    // Without a notice the switch is only repainted. Recording ending still asks for the
    // read-back.
    nrpn(168, 1);  // no recording reported: the switch only
    nrpn(172, 0);  // recording ended with no notice shown: still read back
    drain();
    EXPECT_EQ(calls, (Calls{"seq 1", "request 6,0,0"}));
}

// As the table shows, 1024 to 1049 go to the global page and 1050 to 1075 to quick programs, while
// 1076 was ignored above.
TEST_F(Drain, GlobalsAndQuickProgramsGoToTheirOwners) {
    nrpn(1024, 1);
    nrpn(1049, 2);
    nrpn(1050, 12);
    nrpn(1075, 3);
    drain();
    EXPECT_EQ(calls, (Calls{"global 1024=1", "global 1049=2", "quick 1050=12", "quick 1075=3"}));
}

// Cur_SBn and Cur_SPr point at the current bank and program. Changing only the bank keeps program
// 7, so EVL_PROG[3][7] is loaded and displayed with no dump request.
TEST_F(Drain, ProgramSelectionLoadsTheStoredProgramWithoutRequest) {
    TRZ_program stored;
    stored.SetData(QByteArray(TRZ_program::kSize, '\x07'));
    Declaration_Module::EVL_PROG[3][7] = stored;
    int bank = 0, program = 7;
    MIDI_Hooks::Cur_SBn = &bank;
    MIDI_Hooks::Cur_SPr = &program;
    MIDI_Module::SysexFilter(miditest::hex("B02003"));  // bank alone keeps the program
    drain();
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, stored.Data);
    EXPECT_EQ(calls, (Calls{"display"}));
    // The slot is reset so the stored program does not carry into other tests.
    Declaration_Module::EVL_PROG[3][7] = TRZ_program();
}

// The program change loads program 4, byte 13 = 1, and the following pair still lands after it as
// byte 12 = 9.
TEST_F(Drain, ParameterChangeRightAfterAProgramChangeIsNotLost) {
    TRZ_program stored;
    stored.SetData(QByteArray(TRZ_program::kSize, '\x01'));
    Declaration_Module::EVL_PROG[0][4] = stored;
    MIDI_Module::SysexFilter(miditest::hex("C004"));
    MIDI_Module::SysexFilter(miditest::hex("B06300B06228B00600B02609"));
    drain();
    EXPECT_EQ(calls, (Calls{"display", "undo 12", "set 12=9"}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 9);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(13), 1);
    Declaration_Module::EVL_PROG[0][4] = TRZ_program();
}

// The undo hook throws for number 40, so that pair is dropped without its write. The global pair
// after it still applies, the busy flag is cleared and the queue is emptied. The next drain then
// works normally.
TEST_F(Drain, AFailingHandlerLeavesTheBusyFlagClearAndTheRestApplied) {
    MIDI_Hooks::SetUndo = [](int) { throw std::runtime_error("control gone"); };
    nrpn(40, 5);
    nrpn(1024, 1);
    drain();
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(calls, (Calls{"global 1024=1"}));
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    nrpn(1024, 2);
    drain();
    EXPECT_EQ(calls.back(), "global 1024=2");
}

}  // namespace
