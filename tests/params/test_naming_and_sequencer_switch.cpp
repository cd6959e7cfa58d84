/*
 * Checks bank and program naming against the bank_names fixture and spot cases, and drives the
 * sequencer on/off switch over loopback MIDI ports. SwitchProbe installs repaint and arpeggiator
 * hooks that record every call. The tests then check which calls send MIDI, which touch the
 * arpeggiator, and that the switch still works with no hooks set. TearDown unsets every hook and
 * zeroes the stored switch value, so later tests start from the same global state.
 */
#include <gtest/gtest.h>

#include "GoldenCsv.h"
#include "midi/MidiFixture.h"
#include "params/Zuruzov_DA1_Module.h"

using namespace Zuruzov_DA1_Module;

TEST(BankNaming, EveryBankMatchesGoldenData) {
    const golden::Table t = golden::load("bank_names.csv");
    ASSERT_EQ(t.rows.size(), 11u);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const long long bank = t.num(r, "bank");
        EXPECT_EQ(FormatBank(bank), t.at(r, "format_bank")) << bank;
        EXPECT_EQ(Get_Bank_Name(bank), t.at(r, "bank_name")) << bank;
        EXPECT_EQ(Get_Bank_Name_sp(bank), t.at(r, "bank_name_sp")) << bank;
    }
    EXPECT_EQ(FormatBank(-1), "");
    EXPECT_EQ(FormatBank(11), "");
}

TEST(BankNaming, ProgramLocations) {
    // Banks 4 and 5 mark the change from U to F (U-5, then F-1), so bank 10 is F-6, and programs
    // count from one with at least two digits: bank 10, program 5 gives "F-6 P 06", and program 99
    // gives "P 100".
    const std::tuple<int64_t, int64_t, const char*> cases[] = {
        {0, 0, "U-1 P 01"},  {0, 8, "U-1 P 09"},  {0, 9, "U-1 P 10"},  {9, 98, "F-5 P 99"},
        {10, 5, "F-6 P 06"}, {0, 99, "U-1 P 100"}, {4, 0, "U-5 P 01"}, {5, 0, "F-1 P 01"},
    };
    for (auto [bank, program, text] : cases)
        EXPECT_EQ(FormatPrg(bank, program), QString::fromLatin1(text));
    // INT64_MAX prints as one more than its value, 9223372036854775808, so the program number is
    // raised by one without wrapping.
    EXPECT_EQ(FormatPrg(0, INT64_MAX), "U-1 P 9223372036854775808");
}

namespace {

// The switch on the loopback MIDI ports, with the instrument on global channel 4.
class SwitchProbe : public miditest::MidiTest {
protected:
    LoopbackMidi::Device synth{QStringLiteral("vavede da-1")};
    void SetUp() override {
        MidiTest::SetUp();
        startWith(synth);
        // Drops whatever the start-up sent, so the byte checks below see only the switch's own
        // messages.
        synth.received.clear();
        Key_Piano_Module::MIDI_CH = 3;
        Seq_ONOFF_Value = 0;
        // Each repaint records the switch value at that moment, so repaintedWith lists the stored
        // values in call order.
        RepaintSeqSwitchHook = [this] { repaintedWith.push_back(Seq_ONOFF_Value); };
        ArpPanelSetValueHook = [this](int64_t i, int64_t v, bool send) {
            // The send flag is stored as 1 or 0 so it fits the three-number record.
            arp.push_back({i, v, send ? 1 : 0});
        };
    }
    void TearDown() override {
        RepaintSeqSwitchHook = nullptr;
        ArpPanelSetValueHook = nullptr;
        SendNrpnHook = nullptr;  // the MIDI start-up sets it
        ResetReceivedNrpnHook = nullptr;
        Seq_ONOFF_Value = 0;
        MidiTest::TearDown();
    }
    std::vector<int64_t> repaintedWith;
    std::vector<std::array<int64_t, 3>> arp;
};

}  // namespace

TEST_F(SwitchProbe, SendsOnlyWhenAskedAndTurnsTheArpeggiatorOffOnlyForOne) {
    Set_Sequencer_OnOff(0, false);  // received NRPN 168 = 0
    EXPECT_EQ(Seq_ONOFF_Value, 0);
    EXPECT_EQ(repaintedWith, std::vector<int64_t>({0}));
    EXPECT_TRUE(arp.empty());

    Set_Sequencer_OnOff(2, false);  // stored as received; only exactly 1 touches the arpeggiator
    EXPECT_EQ(Seq_ONOFF_Value, 2);
    EXPECT_TRUE(arp.empty());

    Set_Sequencer_OnOff(1, false);
    ASSERT_EQ(arp.size(), 1u);
    // Switching to 1 sets arpeggiator panel value 91 to 0 without asking it to send.
    EXPECT_EQ(arp[0], (std::array<int64_t, 3>{91, 0, 0}));
    EXPECT_TRUE(synth.received.empty());  // nothing at all went out so far

    Set_Sequencer_OnOff(1, true);
    EXPECT_EQ(synth.receivedBytes(), miditest::hex("B36301B36228B30600B32601"));
    synth.received.clear();
    Set_Sequencer_OnOff(0, true);
    // The expected strings for 1 and 0 differ only in their final byte, the switch value.
    EXPECT_EQ(synth.receivedBytes(), miditest::hex("B36301B36228B30600B32600"));
    synth.received.clear();
    Set_Sequencer_OnOff(INT64_MAX, true);  // a value the message cannot carry goes out as 0
    EXPECT_EQ(synth.receivedBytes(), miditest::hex("B36301B36228B30600B32600"));
    // Every call repaints, whether it sends or not, and the stored value is exactly the one passed
    // in, INT64_MAX included.
    EXPECT_EQ(repaintedWith, std::vector<int64_t>({0, 2, 1, 1, 0, INT64_MAX}));
}

TEST(SequencerSwitch, WorksWithNoHooksSet) {
    Set_Sequencer_OnOff(1, true);
    EXPECT_EQ(Seq_ONOFF_Value, 1);
    // Resets the global by hand, since this test has no fixture TearDown.
    Seq_ONOFF_Value = 0;
}
