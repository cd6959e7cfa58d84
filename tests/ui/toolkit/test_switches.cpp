/*
 * Drives the channel selector, the LED and ms check boxes and the sequencer switch through
 * simulated presses, and checks their sizes, texts, signals and pixels. Menu picks are scripted by
 * ScopedPopupRunner with choose(tag), and the menu that was shown is read back from lastMenu. The
 * sequencer test changes shared module globals and restores the hook and value it set.
 */
#include "ToolkitFixture.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Switches.h"

using SwitchTest = ToolkitTest;

TEST_F(SwitchTest, ChannelSelectorTextsMenuAndSize) {
    MChannelClass m;
    m.resize(100, 16);
    m.runOpen();
    // Opening resizes the selector to 110 x 18 whatever size it was given.
    EXPECT_EQ(m.size(), QSize(110, 18));
    const struct {
        int n;
        const char* text;
    } texts[] = {{0, "All Channels"}, {16, "Channel 16"}, {17, "Channel 17"}};
    for (const auto& t : texts) {
        m.SetChannel(t.n);
        EXPECT_EQ(m.Cap, QLatin1String(t.text));
    }
    m.SetChannel(3);
    QString seenInHandler;
    Spy& changed = spy(&m, &MChannelClass::Changed);
    QObject::connect(&m, &MChannelClass::Changed, [&](int) { seenInHandler = m.Cap; });
    {
        // Menu tags are 100 plus the channel number, so choosing 110 picks channel 10.
        toolkit::ScopedPopupRunner r(choose(110));
        EXPECT_FALSE(m.simulatePress(5, 5));
    }
    // There are 17 items, All Channels and Channels 1 to 16, so Channel 17 can be set but is never
    // offered in the menu.
    ASSERT_EQ(lastMenu.size(), 17);
    EXPECT_EQ(lastMenu[0].text, "All Channels");
    EXPECT_EQ(lastMenu[0].tag, 100);
    EXPECT_EQ(lastMenu[16].text, "Channel 16");
    EXPECT_EQ(lastMenu[16].tag, 116);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 10);
    // The handler still sees the old caption because Changed is raised before Cap is updated.
    EXPECT_EQ(seenInHandler, "Channel 3");  // raised before the text changes
    EXPECT_EQ(m.Cap, "Channel 10");
    {
        toolkit::ScopedPopupRunner r(choose(100));
        m.simulatePress(5, 5);
    }
    EXPECT_EQ(changed.at(1).at(0).toInt(), 0);
    {
        // A dismissed menu raises nothing and leaves the caption unchanged.
        toolkit::ScopedPopupRunner r(choose(std::nullopt));
        m.simulatePress(5, 5);
    }
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m.Cap, "All Channels");
}

TEST_F(SwitchTest, CheckBoxesToggleOnThePressBeforeClicked) {
    LedCheckClass a;
    a.resize(146, 13);
    a.runOpen();
    // Opening keeps the width and fixes the height at 12.
    EXPECT_EQ(a.size(), QSize(146, 12));
    a.SetValue(true);
    bool seen = true;
    Spy& clicked = spy(&a, &LedCheckClass::Clicked);
    QObject::connect(&a, &LedCheckClass::Clicked, [&] { seen = a.Value; });
    // The press turns true into false before Clicked is raised.
    EXPECT_FALSE(a.simulatePress(100, 3));
    EXPECT_FALSE(seen);  // the handler reads the new value
    a.SetValue(true);
    EXPECT_EQ(clicked.count(), 1);  // SetValue raises nothing

    msCheckClass m;
    m.resize(22, 16);
    m.runOpen();
    // Opening forces the ms box to 20 x 20.
    EXPECT_EQ(m.size(), QSize(20, 20));
    Spy& mc = spy(&m, &msCheckClass::Clicked);
    m.simulatePress(1, 1);
    EXPECT_TRUE(m.mValue);
    EXPECT_EQ(mc.count(), 1);

    LedCheckClassLb lb;
    lb.resize(130, 16);
    lb.Caption = QStringLiteral("Auto Audition");
    lb.tSize = 10;
    lb.simulatePress(3, 3);
    EXPECT_TRUE(lb.Value);
    lb.grab();
    // lamp at (0, 2) on the dark strip, lit
    const QImage& lit = _x_LED_Ch1::LED_Ch1();
    // The middle pixel of the lit lamp, which is drawn at (0, 2), must match the lamp picture's
    // middle pixel.
    EXPECT_EQ(lb.image().pixel(lit.width() / 2, 2 + lit.height() / 2), lit.pixel(lit.width() / 2, lit.height() / 2));
    // Near the right edge, the dark strip's own colour shows through.
    EXPECT_EQ(lb.image().pixel(lb.width() - 2, 1), QColor(0x28, 0x28, 0x28).rgba());
}

TEST_F(SwitchTest, SequencerSwitchTogglesTheSequencer) {
    int repaints = 0;  // the sequencer operation repaints the display's switch
    Zuruzov_DA1_Module::RepaintSeqSwitchHook = [&] { ++repaints; };
    Zuruzov_DA1_Module::Seq_ONOFF_Value = 0;
    SeqSwitchClass s;
    s.resize(42, 25);
    s.TipeRECPLAY = 1;  // a record switch toggles the same way
    EXPECT_FALSE(s.simulatePress(5, 5));
    EXPECT_EQ(Zuruzov_DA1_Module::Seq_ONOFF_Value, 1);
    // A press on any non-zero value turns the sequencer off and writes 0.
    Zuruzov_DA1_Module::Seq_ONOFF_Value = 7;  // any other non-zero value counts as on
    s.simulatePress(5, 5);
    EXPECT_EQ(Zuruzov_DA1_Module::Seq_ONOFF_Value, 0);
    // One repaint for each of the two presses.
    EXPECT_EQ(repaints, 2);
    Zuruzov_DA1_Module::RepaintSeqSwitchHook = nullptr;
    // a play switch shows the on picture while the sequencer runs
    s.TipeRECPLAY = 0;
    Zuruzov_DA1_Module::Seq_ONOFF_Value = 1;
    s.grab();
    // The pixel checked is the middle of the 42 x 25 switch.
    EXPECT_EQ(s.image().pixel(21, 12), _x_OrvPlay_on::OrvPlay_on().pixel(21, 12));
    // Reset so that other tests start with the sequencer off.
    Zuruzov_DA1_Module::Seq_ONOFF_Value = 0;
}
