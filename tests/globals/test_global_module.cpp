/*
 * Tests Global_Module's settings table MAIN_PAR against a simulated instrument. The cases cover
 * value texts by kind, value menus, received dumps and NRPN settings, and changes sent from the
 * page or the setup window. The Globals fixture loads parameters, calls ConstructMain, zeroes
 * MAIN_PAR and links the instrument. It also points the transport's globalSettings hook, the page
 * getter GlbC and the setup-channel hook at its own members, and TearDown resets all three.
 * FakePage records displays, shown values and quick-program slot calls, so a test can see what the
 * model showed without a window. Outgoing messages appear in link's sent list and are waited on
 * with waitSent.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <tuple>

#include "core/Declarations.h"
#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/ProtocolHooks.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

using Global_Module::MAIN_PAR;
using Global_Module::MainValDes;

namespace {

// Each int is cut to one byte by the char cast.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list) out.append(char(b));
    return out;
}

// Stands in for the global page: records what the model shows on it.
struct FakePage : Global_Module::Page {
    int displays = 0;
    QList<QPair<int64_t, int64_t>> shown;
    // One entry per SelectQuickProgram call: slot, bank, program and the send flag.
    QList<std::tuple<int64_t, int64_t, int64_t, bool>> slotCalls;
    void Display_Main() override { ++displays; }
    void Par_SetValue(int64_t p, int64_t v) override { shown.append({p, v}); }
    void SelectQuickProgram(int64_t s, int64_t b, int64_t p, bool send) override { slotCalls.append({s, b, p, send}); }
};

// The global settings against the simulated instrument on the loopback ports, with the
// transport's hooks pointing at the global settings as the start-up wiring sets them.
class Globals : public ::testing::Test {
protected:
    da1test::VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
    FakePage page;
    Global_Module::Traffic traffic;
    std::vector<int64_t> setupChannel;

    // Win_MIDI_IO is saved here because tests change it freely; TearDown puts it back.
    int keptWinMidiIo = 0;

    void SetUp() override {
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        PGlobals_Module::ConstructMain();
        MAIN_PAR.fill(0);
        Declarations::GONOT = false;
        Key_Piano_Module::MIDI_CH = 0;
        keptWinMidiIo = MIDI_Module::Win_MIDI_IO;
        MIDI_Module::Win_MIDI_IO = 0;
        link = std::make_unique<da1test::SimLink>(da1, false);
        MIDI_Hooks::globalSettings = &traffic;
        // GlbC hands the model the fake page; one test resets it to check the path with no page.
        Global_Module::GlbC = [this]() -> Global_Module::Page* { return &page; };
        Global_Module::ShowSetupChannel = [this](int64_t c) { setupChannel.push_back(c); };
    }
    void TearDown() override {
        // Every hook SetUp installed is reset here, since GlbC and ShowSetupChannel capture this
        // fixture.
        link.reset();
        MIDI_Hooks::globalSettings.reset();
        Global_Module::GlbC.reset();
        Global_Module::ShowSetupChannel.reset();
        ParamMenu::ChooserHook = nullptr;
        MIDI_Module::Win_MIDI_IO = keptWinMidiIo;
        Key_Piano_Module::MIDI_CH = 0;
    }
    // Received NRPN, applied by the transport's drain.
    void receive(int number, int value) {
        da1.sendNRPN(number, value);
        // The drain runs at once instead of waiting for its timer, so the value is applied before
        // receive returns.
        MIDI_IO_Core::instance().PArMIDITimer_Action();
    }
    // Processes events in 5 ms slices until count messages have been sent or 10 s have passed; it
    // returns true only if count was reached.
    bool waitSent(int count) {
        QElapsedTimer t;
        t.start();
        while (link->sent.size() < count && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return link->sent.size() >= count;
    }
    // Wraps the values between four fixed header bytes and a closing 0xF7.
    static QByteArray dump(const QByteArray& values) { return bytes({1, 8, 16, 0x0F}) + values + char(0xF7); }
};

}  // namespace

TEST(GlobalValueTexts, ByKind) {
    // Each row gives a kind, a value and the expected text. A value past a kind's range gives an
    // empty text, for example kind 3 with 17 or with -1.
    const std::tuple<int64_t, int64_t, const char*> cases[] = {
        {1, 0, "-12"},        {1, 12, "0"},           {1, 24, "12"},          {2, 0, "-50"},
        {2, 100, "50"},       {3, 0, "All Channels"}, {3, 5, "Channel 5"},    {3, 16, "Channel 16"},
        {3, 17, ""},          {3, -1, ""},            {4, 4, "Slave No S/S"}, {4, 5, ""},
        {7, 2, "NRPN"},       {8, 1, "ON"},           {10, 2, "MIDI/USB"},    {12, 3, "Gate+Trigger"},
        {16, 1, "Mono"},      {17, 0, "Equal Temperam."}, {17, 16, "Arabian C"}, {17, 17, ""},
        {18, 1, "Thru"},      {45, 0, "Normal"},      {45, 21, "JP Miyakob"}, {45, 22, ""},
        {46, 0, "1"},         {46, 9, "10"},          {46, 10, ""},           {55, 0, ""},
        {56, 3, ""},          {99, 0, ""},
    };
    for (auto [kind, value, text] : cases) EXPECT_EQ(MainValDes(kind, value), text) << kind << " " << value;
    EXPECT_EQ(Global_Module::MasterScale(-1), "");
}

// A value menu ends at the kind's first value without a text, which is its range's end.
TEST(GlobalValueTexts, MenusEndWithTheirRanges) {
    int entries = -1;
    // Menus read their texts through MainValueText, so it points at MainValDes during the test and
    // is reset afterwards.
    Zuruzov_DA1_Module::MainValueText = Global_Module::MainValDes;
    // The hook records the number of menu entries and dismisses the menu, so Main_Menu_Parameter
    // returns -1.
    ParamMenu::ChooserHook = [&](const MenuItem& root, QPoint) -> std::optional<int64_t> {
        entries = int(root.Children.size());
        return std::nullopt;
    };
    // Kind 3 lists 17 entries, values 0 to 16, because 17 is its first value without a text.
    const std::pair<int64_t, int> kinds[] = {{3, 17}, {45, 22}, {17, 17}, {46, 10}};
    for (auto [kind, count] : kinds) {
        EXPECT_EQ(Zuruzov_DA1_Module::Main_Menu_Parameter(kind, 0, 0), -1);
        EXPECT_EQ(entries, count) << "kind " << kind;
    }
    ParamMenu::ChooserHook = nullptr;
    Zuruzov_DA1_Module::MainValueText.reset();
}

TEST_F(Globals, DumpStoresTheValueBytesOnly) {
    // Filling with 77 shows which positions a dump left untouched.
    MAIN_PAR.fill(77);
    struct Case {
        int values;
        int stored;  // positions 0..stored-1 take the dump, the rest keep 77
    };
    // A dump stores as many values as it carries, up to a limit: 120 values store only the first
    // 101.
    for (Case c : {Case{48, 48}, Case{3, 3}, Case{0, 0}, Case{120, 101}}) {
        QByteArray values;
        // (i*7+1)%17 gives small varying values, for example 1, 8, 15 and 5 for i from 0 to 3.
        for (int i = 0; i < c.values; ++i) values.append(char((i * 7 + 1) % 17));
        Global_Module::Main_Dump(dump(values));
        for (int p = 0; p < Global_Module::kPositions; ++p) {
            const int64_t expected = p < c.stored ? (p * 7 + 1) % 17 : 77;
            ASSERT_EQ(MAIN_PAR[size_t(p)], expected) << c.values << " values, position " << p;
        }
        MAIN_PAR.fill(77);
    }
    Global_Module::Main_Dump(QByteArray());  // nothing at all: nothing stored, no fault
    EXPECT_EQ(MAIN_PAR[0], 77);
    // The four cases and the empty dump each call Display_Main once.
    EXPECT_EQ(page.displays, 5);
    EXPECT_TRUE(link->sent.isEmpty()) << "a dump is never answered";
}

// With Win_MIDI_IO at 1, dump position 2 moves the editor's channel to the value minus one, with 0
// staying 0. Values above 16 keep the previous channel and show nothing.
TEST_F(Globals, DumpMovesTheEditorsChannelOnlyForValidChannels) {
    MIDI_Module::Win_MIDI_IO = 1;
    struct Case {
        int value, channel;
        bool shown;
    };
    // Starting at 6 lets the first case, value 0, visibly move the channel.
    Key_Piano_Module::MIDI_CH = 6;
    for (Case c : {Case{0, 0, true}, Case{16, 15, true}, Case{5, 4, true}, Case{100, 4, false}, Case{17, 4, false}}) {
        setupChannel.clear();
        QByteArray values(48, '\0');
        values[2] = char(c.value);
        Global_Module::Main_Dump(dump(values));
        EXPECT_EQ(MAIN_PAR[2], c.value);
        EXPECT_EQ(Key_Piano_Module::MIDI_CH, c.channel) << c.value;
        EXPECT_EQ(setupChannel, c.shown ? std::vector<int64_t>{c.value} : std::vector<int64_t>{}) << c.value;
    }
    MIDI_Module::Win_MIDI_IO = 0;
    setupChannel.clear();
    Global_Module::Main_Dump(dump(QByteArray(3, '\0')));
    EXPECT_TRUE(setupChannel.empty()) << "no setup window, no selector to set";
}

TEST_F(Globals, DumpFromTheInstrumentReachesTheTable) {
    da1.sendGlobalDump();
    for (int p = 0; p < 48; ++p) EXPECT_EQ(MAIN_PAR[size_t(p)], uint8_t(da1.globals[p])) << p;
    EXPECT_EQ(page.displays, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(Globals, ChannelSentFromThePageMovesTheNextMessage) {
    // Value 5 for number 1026 goes out as four controllers on channel index 0: 99 and 98 carry 8
    // and 2 (8*128+2 = 1026), then 6 and 38 carry 0 and 5. The page shows it and MIDI_CH becomes
    // 4.
    Global_Module::SendGlobalChange(1, 2, 3, 1026, 5, true);
    ASSERT_TRUE(waitSent(4));
    EXPECT_EQ(link->sent.mid(0, 4), (QList<QByteArray>{bytes({0xB0, 99, 8}), bytes({0xB0, 98, 2}),
                                                       bytes({0xB0, 6, 0}), bytes({0xB0, 38, 5})}));
    EXPECT_EQ(page.shown, (QList<QPair<int64_t, int64_t>>{{2, 5}}));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    Global_Module::SendGlobalChange(1, 10, 8, 1035, 1, true);
    ASSERT_TRUE(waitSent(8));
    // The next change already goes out on channel index 4 (0xB4).
    EXPECT_EQ(link->sent[4], bytes({0xB4, 99, 8}));
    EXPECT_EQ(da1.globals[10], 1);
    EXPECT_EQ(MAIN_PAR[2], 0) << "an edit on the page does not write the received values";
}

TEST_F(Globals, NothingLeavesWhileBusyOrWithoutSend) {
    {
        Declarations::BusyGuard busy;
        Global_Module::SendGlobalChange(1, 2, 3, 1026, 5, true);
    }
    // Both calls still show their value on the page, and MIDI_CH stays 0 even though value 5 was
    // meant for position 2.
    Global_Module::SendGlobalChange(1, 0, 1, 1025, 3, false);
    EXPECT_EQ(page.shown, (QList<QPair<int64_t, int64_t>>{{2, 5}, {0, 3}}));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(Globals, ValueMenuChoiceOrDismissal) {
    std::optional<int64_t> answer;
    ParamMenu::ChooserHook = [&](const MenuItem&, QPoint) { return answer; };
    // Kind 99 opens the value menu through ChooserHook. A dismissal shows and sends nothing, while
    // choosing 2 sends 2 under 1027 instead of the 4 passed in.
    Global_Module::SendGlobalChange(99, 3, 4, 1027, 4, true);
    EXPECT_TRUE(page.shown.isEmpty()) << "a dismissed menu changes nothing";
    answer = 2;
    Global_Module::SendGlobalChange(99, 3, 4, 1027, 4, true);
    ASSERT_TRUE(waitSent(4));
    EXPECT_EQ(page.shown, (QList<QPair<int64_t, int64_t>>{{3, 2}}));
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(1027, 2));
}

TEST_F(Globals, ChannelChosenInTheSetupWindow) {
    MAIN_PAR[2] = 9;
    Declarations::BusyGuard busy;  // sent whatever the busy flag
    // The setup window's channel goes out under 1026 and sets MIDI_CH to the value minus one (5
    // gives 4, 0 gives 0), leaving MAIN_PAR and the page alone.
    MIDI_IO_Core::instance().MChannel_Changed(5);
    ASSERT_TRUE(waitSent(4));
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(1026, 5));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    MIDI_IO_Core::instance().MChannel_Changed(0);
    ASSERT_TRUE(waitSent(8));
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(1026, 0));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    EXPECT_EQ(MAIN_PAR[2], 9);
    EXPECT_TRUE(page.shown.isEmpty());
}

TEST_F(Globals, ReceivedSettings) {
    MIDI_Module::Win_MIDI_IO = 1;
    Key_Piano_Module::MIDI_CH = 3;
    // A received 1026 moves the editor's channel and, with Win_MIDI_IO set, the setup selector: 0
    // gives 0 and 5 gives 4.
    receive(1026, 0);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    EXPECT_EQ(setupChannel, std::vector<int64_t>{0});
    receive(1026, 5);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    receive(1026, 300);  // not a channel: stored and shown clamped, the editor keeps its channel
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    EXPECT_EQ(MAIN_PAR[2], 300);
    EXPECT_EQ(setupChannel, (std::vector<int64_t>{0, 5}));
    receive(1024, 60);
    EXPECT_EQ(MAIN_PAR[1], 60) << "1024 is Fine, position 1";
    EXPECT_EQ(MAIN_PAR[0], 0);
    page.shown.clear();
    receive(1048, 9);
    EXPECT_EQ(MAIN_PAR[16], 9);
    receive(1036, 9);
    EXPECT_TRUE(page.shown.isEmpty()) << "1048 is only stored, 1036 is nothing";
    // Only one position holds 9, so 1036 stored nothing.
    EXPECT_EQ(std::count(MAIN_PAR.begin(), MAIN_PAR.end(), 9), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty()) << "received settings are not echoed";
}

TEST_F(Globals, ReceivedQuickPrograms) {
    // Position 39, set to 4 here, becomes the bank of the slot-6 call that the received 1056
    // produces.
    MAIN_PAR[39] = 4;
    receive(1056, 7);
    EXPECT_EQ(MAIN_PAR[26], 7);
    receive(1063, 12);  // a bank the slot cannot show: stored as received
    EXPECT_EQ(MAIN_PAR[33], 12);
    using Slot = std::tuple<int64_t, int64_t, int64_t, bool>;
    // Both slot calls carry send false, so a received program is not echoed.
    EXPECT_EQ(page.slotCalls, (QList<Slot>{Slot{6, 4, 7, false}, Slot{0, 12, 0, false}}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(Globals, WithoutAPageTheDescriptorsTakeTheValuesClamped) {
    Global_Module::GlbC.reset();
    // With no page, values go into the MprV descriptors clamped: 30 for position 0 becomes 24, and
    // 12 for position 33 becomes 9.
    Global_Module::SendGlobalChange(1, 0, 1, 1025, 30, false);
    EXPECT_EQ(Global_Module::MprV[0].xValue, 24);
    receive(1063, 12);
    EXPECT_EQ(Global_Module::MprV[33].xValue, 9);
    Global_Module::Main_Dump(dump(QByteArray(48, '\1')));  // no page to show it on: no fault
    EXPECT_EQ(MAIN_PAR[47], 1);
}
