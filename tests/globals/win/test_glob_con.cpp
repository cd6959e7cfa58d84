/*
 * Drives the global page Glob_Con through the GlobalUi fixture: layout, hit testing, pointer
 * gestures, key forwarding, and how a global dump from the simulated instrument reaches the
 * controls. A gesture on the page goes to the control under the pointer, and that control sends
 * NRPN through the transport to the simulated instrument. Sends are checked in da1.nrpnLog only
 * after pending events have run. The page paints into its buffer BUFF by copying each control's
 * ImageX, so the tests compare pixels from the two images.
 */
#include <QKeyEvent>
#include <QMenu>

#include "GlobalFixture.h"
#include "params/win/ParamMenuChooser.h"
#include "protocol/VEZ_MIDI_Module.h"

using globaltest::GlobalUi;

namespace {

class GlobalPage : public GlobalUi {};

}  // namespace

TEST_F(GlobalPage, ListFrameAndLabels) {
    Glob_Con& p = openPage();
    // ParEnd is the last index into CntNo, one less than the 47 listed rows.
    EXPECT_EQ(p.CntNo.size(), 47);
    EXPECT_EQ(p.ParEnd, 46);
    EXPECT_FALSE(p.CntNo.contains(16));
    // The frame starts at (28, 28) and is 138 x 86, so its left edge is at x 28 and its bottom
    // edge at y 28 + 86 - 1 = 113.
    EXPECT_EQ(p.tuningFrame(), QRect(28, 28, 138, 86));
    const QRgb line = qRgb(0xF0, 0xF0, 0xF0);
    EXPECT_EQ(p.BUFF.pixel(28, 70), line) << "left edge of the frame";
    EXPECT_EQ(p.BUFF.pixel(100, 113), line) << "bottom edge";
    EXPECT_TRUE(globaltest::inkIn(p.BUFF, QRect(30, 134, 40, 9), 0xFFFFFF)) << "\"MIDI Clock Mode\" label at (30, 142)";
    // The strip left of x 28 must hold no label ink, so the label starts inside the frame's
    // column.
    EXPECT_FALSE(globaltest::inkIn(p.BUFF, QRect(0, 134, 28, 9), 0xFFFFFF));
    ASSERT_NE(p.QProg(1), nullptr);
    EXPECT_EQ(p.QProg(1)->widget()->geometry(), QRect(71, 333, 120, 64));
    // Slot 6 is drawn black and slot 12 is not, so the slots differ in style.
    EXPECT_TRUE(static_cast<QProgClass*>(p.QProg(6))->Black);
    EXPECT_FALSE(static_cast<QProgClass*>(p.QProg(12))->Black);
    // The 13 slots are numbered 0 to 12, so asking for 13 gives null.
    EXPECT_EQ(p.QProg(13), nullptr);
}

// The editor's page switch runs the page's open step before it shows the page; the
// slots opened by the showing must not lose what that step painted into them.
TEST_F(GlobalPage, SlotsShowTheirProgramsWhenOpenedBeforeShowing) {
    // The page is built by hand rather than through openPage so that pageShowing can run before
    // show(), in the editor's order.
    page = std::make_unique<Glob_Con>();
    page->resize(1113, 634);
    page->pageShowing();
    page->show();
    QCoreApplication::processEvents();
    for (int n : {0, 1}) {
        auto* slot = static_cast<QProgClass*>(page->QProg(n));
        // Slot 0's face is grey 0x40 and slot 1's is black.
        const QRgb face = n == 0 ? qRgb(0x40, 0x40, 0x40) : qRgb(0, 0, 0);
        EXPECT_EQ(slot->BUFF.pixel(119, 30), face) << "slot " << n;
        EXPECT_TRUE(globaltest::inkIn(slot->BUFF, QRect(0, 6, 120, 12), 0xF5F5F5)) << "slot " << n << " location";
        // The grab confirms that what reaches the screen matches the slot's buffer, not just the
        // buffer itself.
        EXPECT_EQ(slot->grab().toImage().pixel(119, 30), face) << "slot " << n << " on screen";
    }
}

TEST_F(GlobalPage, HitTestAndWheel) {
    Glob_Con& p = openPage();
    // Control 3's Left is 130, and that edge pixel is not a hit; hits start at x 131.
    EXPECT_EQ(p.FindControl(130, 148), -1) << "the left edge pixel of \"MIDI Clock Mode\"";
    EXPECT_EQ(p.FindControl(131, 148), 3);
    EXPECT_EQ(p.FindControl(5, 1), -1) << "the quick-program entries lie above the page";
    EXPECT_FALSE(p.simulateWheel(140, 150, 0, 1)) << "no pointer motion yet: (0, 0) hits nothing";
    p.simulateMove(140, 150, Qt::NoButton);
    // The wheel acts on control 3, where the pointer last moved to (140, 150), not at (600, 600),
    // and raises its value from 0 to 1, which sends (1027, 1).
    p.simulateWheel(600, 600, 0, 1);  // acts where the pointer last moved
    QCoreApplication::processEvents();
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{1027, 1}}));
    EXPECT_EQ(control(3).xValue, 1);
    // Control 3 sits at Left 130 and Top 132, so page pixel (140, 140) maps to control pixel (140
    // - 130, 140 - 132) = (10, 8).
    EXPECT_EQ(p.BUFF.pixel(140, 140), control(3).ImageX.pixel(10, 8)) << "the control's new picture is on the page";
}

TEST_F(GlobalPage, DragStaysWithItsControl) {
    Glob_Con& p = openPage();
    // Sets Coarse to 3 without sending, so the only logged send comes from the drag.
    control(0).setValue(3, false);
    EXPECT_TRUE(p.simulatePress(60, 60));  // Coarse
    // The release far outside the knob still belongs to Coarse: 5 pixels up from y 60 to y 55 give
    // 3 + 5 = 8.
    p.simulateMove(400, 55);               // far outside the knob
    p.simulateRelease(400, 55);
    QCoreApplication::processEvents();
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{1025, 8}}));
    EXPECT_EQ(da1.globals[0], 8);
    EXPECT_FALSE(p.simulatePress(500, 30)) << "a press on no control is not handled";
}

TEST_F(GlobalPage, DumpShowsEveryValueAndTheSlots) {
    Glob_Con& p = openPage();
    // Positions alternate between 0 and 1, except position 2, which gets 4; a channel value of 4
    // becomes MIDI_CH 3 below.
    for (int i = 0; i < 48; ++i) da1.globals[i] = char(i % 2 + (i == 2 ? 4 : 0));
    da1.globals[0] = 30;   // above Coarse's range: stored, shown clamped
    da1.globals[39] = 7;   // slot 6: bank F-3
    da1.globals[26] = 4;   // program 05
    da1.sendGlobalDump();
    EXPECT_EQ(Global_Module::MAIN_PAR[0], 30);
    // The stored 30 is shown clamped to Coarse's maximum of 24.
    EXPECT_EQ(control(0).xValue, 24);
    for (int64_t q : p.CntNo) {
        const VirMainCont& c = control(q);
        EXPECT_EQ(c.xValue, Global_Module::Clamp(q, uint8_t(da1.globals[int(q)]))) << q;
        if (c.CntType >= 0) {
            // Only controls with a picture kind (0 or more) are compared against the page buffer.
            EXPECT_EQ(p.BUFF.pixel(int(c.Left) + 3, int(c.Top) + 3), c.ImageX.pixel(3, 3)) << q;
        }
    }
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 3);
    auto* slot6 = static_cast<QProgClass*>(p.QProg(6));
    EXPECT_EQ(control(39).xValue, 7);
    EXPECT_EQ(control(26).xValue, 4);
    EXPECT_EQ(slot6->BUFF.pixel(2, 30), qRgb(0, 0, 0));
    QCoreApplication::processEvents();
    // Showing dumped values must not echo any NRPN back to the instrument.
    EXPECT_TRUE(link->sent.isEmpty()) << "showing received values sends nothing";
    globaltest::shot(p.BUFF, "global_page.png");
}

TEST_F(GlobalPage, ResizeRepaintsFromTheControls) {
    Glob_Con& p = openPage();
    // The value is changed without telling the page, so only a repaint built from the controls can
    // show frame 30 after the resize.
    control(0).setValue(12, false);  // a picture that the page has not copied yet
    p.resize(1154, 746);
    EXPECT_EQ(p.BUFF.size(), QSize(1154, 746));
    // A value of 12 selects frame 30; the test film draws it at x 7, which puts its red 30 at
    // column 7 + 28 = 35.
    EXPECT_EQ(p.BUFF.pixel(int(control(0).Left) + 35, int(control(0).Top) + 20), qRgb(30, 0, 0));
}

// Keys go on to the editor window, which plays them (Esc leaves full screen there).
TEST_F(GlobalPage, KeysGoOnToTheWindow) {
    Glob_Con& p = openPage();
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QCoreApplication::sendEvent(&p, &z);
    // The key press stays unaccepted, so Qt passes it on to the parent window.
    EXPECT_FALSE(z.isAccepted());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&p, &esc);
    EXPECT_FALSE(esc.isAccepted());
    EXPECT_EQ(Key_Piano_Module::notes[size_t('z')], 0) << "the page plays nothing itself";
}

// The page and a value menu as the editor shows them, with the bundle's own pictures,
// for looking at (GLOBAL_SHOTS); the value menu is the one the value box pops up.
TEST_F(GlobalPage, LooksWithTheBundleArt) {
    // Clearing the picture hooks and the cache, then rebuilding the controls, makes them load the
    // bundle's own pictures instead of the test ones.
    ParamServices::Picture = nullptr;
    ParamServices::KnobFilm = nullptr;
    ParamServices::clearPictureCache();
    GlobalControls::Build();
    Glob_Con& p = openPage();
    da1.sendGlobalDump();
    QImage menuShot;
    // Stands in for the popup: the hook fills a real QMenu only to capture an image of it, then
    // chooses item 2 as if the user had.
    ParamMenu::ChooserHook = [&](const MenuItem& root, QPoint) -> std::optional<int64_t> {
        QMenu menu;
        ParamMenuChooser::fill(menu, root);
        menu.adjustSize();
        menuShot = menu.grab().toImage();
        return 2;
    };
    EXPECT_TRUE(p.simulatePress(400, 40));  // "MIDI Channel:"
    p.simulateRelease(400, 40);
    EXPECT_FALSE(menuShot.isNull());
    ASSERT_TRUE(waitNrpn(1));
    // The chosen item 2 is sent as (1026, 2), the channel's NRPN.
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(1026, 2));
    globaltest::shot(p.grab().toImage(), "global_page_art.png");
    globaltest::shot(menuShot, "value_menu.png");
}
