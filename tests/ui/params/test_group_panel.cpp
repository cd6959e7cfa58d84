/*
 * Tests Group_Class panels, which host the table controls of one group number and take their size
 * from the group table. They hit-test those controls, route pointer and wheel input to them, and
 * paint a backing picture BUFF from their piece of the artwork. Panel opens and shows a group, so
 * each test starts from a visible panel. Input comes both from simulate* calls and from real Qt
 * events sent through QApplication. The tests also cover showing values without storing them,
 * painting a burst of values once, storing outside any panel, and a drag cut short by a modal
 * question box.
 */
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>

#include "ParamFixture.h"
#include "ui/params/Group_Class.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Seams.h"

using paramtest::ParamUi;

namespace {
struct Panel {
    Group_Class p;
    explicit Panel(int64_t g) : p(g) {
        p.runOpen();
        p.ShowMe();
    }
};
}  // namespace

TEST_F(ParamUi, PanelHostsItsGroupAndTakesItsSizeFromTheGroupTable) {
    Panel osc1(1);
    EXPECT_EQ(osc1.p.width(), 480);
    EXPECT_EQ(osc1.p.height(), 100);
    ASSERT_GE(osc1.p.ParEnd, 0);
    // Every hosted control index in CntNo[0..ParEnd] belongs to group 1, and the list is in
    // ascending order.
    for (int64_t k = 0; k <= osc1.p.ParEnd; ++k) EXPECT_EQ(par(osc1.p.CntNo[k]).Group, 1);
    EXPECT_TRUE(std::is_sorted(osc1.p.CntNo.begin(), osc1.p.CntNo.end()));
    Panel steps(22);
    // ParEnd of -1 means the panel hosts no controls.
    EXPECT_EQ(steps.p.ParEnd, -1) << "step descriptors are not hosted here";
    Panel distort(5);
    // Group 5 gets a 1 x 1 buffer and takes no press.
    EXPECT_EQ(distort.p.BUFF.size(), QSize(1, 1));
    EXPECT_FALSE(distort.p.simulatePress(0, 0));
}

TEST_F(ParamUi, HitTestIsStrictAndTheCornerBelongsToTheMenu) {
    Panel osc1(1);  // FREQUENCY knob (0): left 24, top 18, 54 x 56
    Pref_Module::Pref_Control[1] = 1;
    // A press in the top-left 40 x 25 corner is refused even though FindControl finds knob 0
    // there. One pixel further right (x 40) or down (y 25) the press is taken.
    EXPECT_FALSE(osc1.p.simulatePress(39, 24)) << "the 40 x 25 corner reaches no control";
    EXPECT_EQ(osc1.p.FindControl(39, 24), 0);
    EXPECT_TRUE(osc1.p.simulatePress(40, 24));
    osc1.p.simulateRelease(40, 24);
    EXPECT_TRUE(osc1.p.simulatePress(39, 25));
    osc1.p.simulateRelease(39, 25);
    // Edges are excluded: knob 0 runs from left 24 to right 78 with top 18, so hits need x 25..77
    // and y 19 or more.
    EXPECT_EQ(osc1.p.FindControl(24, 50), -1) << "on the left edge";
    EXPECT_EQ(osc1.p.FindControl(25, 50), 0);
    EXPECT_EQ(osc1.p.FindControl(50, 18), -1) << "on the top edge";
    EXPECT_EQ(osc1.p.FindControl(50, 19), 0);
    EXPECT_EQ(osc1.p.FindControl(78, 50), -1) << "on the right edge";

    // On group 99 a press inside that corner is taken.
    Panel seqLen(99);  // the corner rule does not hold on the sequence-length panel
    EXPECT_TRUE(seqLen.p.simulatePress(20, 10));
    seqLen.p.simulateRelease(20, 30);
}

TEST_F(ParamUi, OverlapGoesToTheLowerIndexAndInvisibleControlsAreNotHit) {
    Panel fx1(6);  // 50 PARAM 1 and 56 SYNC TIME share one place
    // Where two visible controls overlap, the lower index wins. Once 44 and 54 are set to 1,
    // control 50 is hidden and 56 is found instead.
    EXPECT_EQ(fx1.p.FindControl(250, 40), 50);
    par(44).setValue(1, false);
    par(54).setValue(1, false);  // delay with sync: 50 hidden, 56 shown
    EXPECT_EQ(fx1.p.FindControl(250, 40), 56);
    Panel unused(0);  // placeholders carry group 0 and are invisible
    // Group 0 hosts only invisible placeholders, so nothing is hit there.
    for (int64_t k = 0; k <= unused.p.ParEnd; ++k) EXPECT_FALSE(par(unused.p.CntNo[k]).Visible);
    EXPECT_EQ(unused.p.FindControl(5, 5), -1);
}

TEST_F(ParamUi, PanelRoutesDragsToThePressedKnobAndWheelToTheLastMove) {
    Panel mixer(4);  // OSC 1 (7) at 33, 18; OSC 2 (8) at 120, 18
    Pref_Module::Pref_Control[1] = 1;
    par(7).setValue(64, false);
    par(8).setValue(10, false);
    // A drag stays with the knob pressed first, even over another knob or far outside the panel.
    // In mode 1 the upward travel takes OSC 1 from 64 to 127, while OSC 2 keeps 10.
    ASSERT_TRUE(mixer.p.simulatePress(60, 40));
    mixer.p.simulateMove(150, 30);   // over OSC 2 and up 10: still OSC 1
    mixer.p.simulateMove(150, -500);  // far outside the panel
    mixer.p.simulateRelease(150, -500);
    EXPECT_EQ(par(7).xValue, 127);
    EXPECT_EQ(par(8).xValue, 10);
    // The wheel goes where the pointer last moved without a button (0, 0 at first).
    EXPECT_FALSE(mixer.p.simulateWheel(140, 40, 0, 1));
    EXPECT_EQ(par(8).xValue, 10);
    mixer.p.simulateMove(140, 40, Qt::NoButton);
    mixer.p.simulateWheel(60, 40, 0, 1);
    EXPECT_EQ(par(8).xValue, 11);
    EXPECT_EQ(byte(8), 11);
    // A switch acts at the press; no drag or release reaches it.
    Panel osc2(2);
    par(12).setValue(0, false);
    // Control 12 at 400, 45 is a switch: the press flips it from 0 to 1 and returns false, so no
    // drag or release reaches it.
    EXPECT_FALSE(osc2.p.simulatePress(400, 45));
    EXPECT_EQ(par(12).xValue, 1);
}

TEST_F(ParamUi, RealMouseAndWheelEventsReachTheControls) {
    Panel mixer(4);
    // Mode 2 adds both directions: 60,40 to 70,30 is 10 right and 10 up, so 64 + 20 = 84.
    Pref_Module::Pref_Control[1] = 2;
    Pref_Module::Pref_Control[0] = 1;
    par(7).setValue(64, false);
    const QPointF at(60, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, mixer.p.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&mixer.p, &press);
    const QPointF to(70, 30);
    QMouseEvent move(QEvent::MouseMove, to, mixer.p.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&mixer.p, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, mixer.p.mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&mixer.p, &release);
    EXPECT_EQ(par(7).xValue, 84) << "10 up and 10 right";
    QMouseEvent hover(QEvent::MouseMove, at, mixer.p.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // This button-free hover makes knob 7 the wheel target before the wheel event arrives.
    QApplication::sendEvent(&mixer.p, &hover);
    // One notch towards the user (scrolling down) adds the wheel step.
    QWheelEvent wheel(at, mixer.p.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&mixer.p, &wheel);
    EXPECT_EQ(par(7).xValue, 85);
    // The wheel change reaches the wire as well, since the busy flag is off.
    EXPECT_EQ(wire.back().value, 85);
}

TEST_F(ParamUi, PanelBackgroundComesFromItsPieceOfTheArtwork) {
    const QImage& art = ParamServices::picture("da1_back.bmp");
    struct Case { int64_t group; int x, y; };  // where the panel's (1, 1) is taken from
    // The da1_back test picture encodes each pixel's own position. A match at (1, 1) therefore
    // shows which piece of the artwork each group's background is cut from.
    const Case cases[] = {{15, 857, 1}, {17, 1, 1}, {19, 241, 1}, {18, 471, 1},
                          {1, 1, 101},  {13, 350, 501}};
    for (const Case& c : cases) {
        Panel panel(c.group);
        panel.p.PaintMe();
        EXPECT_EQ(panel.p.BUFF.pixel(1, 1), art.pixel(c.x, c.y)) << "group " << c.group;
    }
    Panel hidden(1);
    hidden.p.PaintMe();
    const QImage before = hidden.p.BUFF.copy();
    // After HideMe, a value change followed by PaintMe leaves BUFF unchanged.
    hidden.p.HideMe();
    par(0).setValue(60, false);
    hidden.p.PaintMe();
    EXPECT_EQ(hidden.p.BUFF, before) << "a hidden panel keeps its picture";
}

TEST_F(ParamUi, ParSetValueShowsWithoutStoringOrSending) {
    Panel mixer(4);
    // Par_SetValue changes only the shown value: the stored byte stays 0 and the hook is not
    // called.
    mixer.p.Par_SetValue(7, 99, false);
    EXPECT_EQ(par(7).xValue, 99);
    EXPECT_EQ(byte(7), 0);
    EXPECT_TRUE(sent.empty());
    // The control's picture is in the panel's picture at its place once it paints.
    mixer.p.grab();
    EXPECT_EQ(mixer.p.BUFF.pixel(int(par(7).Left) + 5, int(par(7).Top) + 5),
              par(7).picture().pixel(5, 5));
}

TEST_F(ParamUi, ABurstOfValuesIsPaintedOnceShowingTheLast) {
    // What the panel shows at the control's place after the values, once it paints.
    const auto shownAfter = [this](std::initializer_list<int64_t> values) {
        Panel mixer(4);
        mixer.p.grab();
        for (int64_t v : values) mixer.p.Par_SetValue(7, v, false);
        EXPECT_TRUE(par(7).pictureStale()) << "nothing is painted while the values come";
        mixer.p.grab();
        EXPECT_FALSE(par(7).pictureStale());
        return mixer.p.BUFF.copy(int(par(7).Left), int(par(7).Top), int(par(7).Width), int(par(7).Height));
    };
    const QImage burst = shownAfter({10, 40, 99});
    EXPECT_EQ(burst, shownAfter({99}));
    EXPECT_NE(burst, shownAfter({10}));
}

TEST_F(ParamUi, StoredValuesOutsideAnyPanelOrTheTableOnlyStore) {
    Panel mixer(4);
    // Indexes without a panel still update their byte. Indexes 1024, -1 and 5000 are ignored and
    // do not grow the 1024-byte buffer.
    ParamControls::StoreAndShow(106, 7);  // category: group 101 has no panel
    EXPECT_EQ(byte(106), 7);
    ParamControls::StoreAndShow(1024, 5);
    ParamControls::StoreAndShow(-1, 5);
    ParamControls::ShowStoredValue(5000, 1);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data.size(), 1024);
    ParamControls::StoreAndShow(8, 40);
    EXPECT_EQ(par(8).xValue, 40);
}

TEST_F(ParamUi, ShowingTheEffectPanelKeepsTheProgramsEffectValues) {
    // The bytes are written directly here, so only reshowing brings them to the controls. Type 2
    // must relabel 50 as DRIVE without overwriting the stored 77 and 55.
    Panel fx1(6);
    Declaration_Module::EVL_EDIT.setByte(44, 2);
    Declaration_Module::EVL_EDIT.setByte(50, 77);
    Declaration_Module::EVL_EDIT.setByte(52, 55);
    fx1.p.HideMe();
    fx1.p.ShowMe();  // the type relabels 50 and 52 before they are shown
    EXPECT_EQ(byte(50), 77);
    EXPECT_EQ(byte(52), 55);
    EXPECT_EQ(par(50).xValue, 77);
    EXPECT_EQ(par(50).Caption, "DRIVE");
}

// A question box opened mid-drag (by a timer or received MIDI) swallows the release;
// afterwards plain hovering must not turn the knob or send anything.
TEST_F(ParamUi, AKnobDragInterruptedByAModalBoxStaysStillOnHover) {
    toolkit::setModalRunner({});
    Panel mixer(4);
    mixer.p.show();
    Pref_Module::Pref_Control[1] = 1;
    par(7).setValue(64, false);
    auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, mixer.p.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&mixer.p, &e);
    };
    // In mode 1, 5 pixels up takes 64 to 69.
    mouse(QEvent::MouseButtonPress, {60, 40}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {60, 35}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(par(7).xValue, 69);
    // The zero-delay timer clicks the box's cmdOK[1] once MOKBox is running, so the modal call
    // returns and the test can go on.
    QTimer::singleShot(0, [] { MesQ::MesQ()->cmdOK[1]->click(); });
    MesQ::MOKBox(QStringLiteral("Data not received or received incomplete - request again?"), true, true, false);
    // The drag never saw its release, so these button-free moves must end it without turning the
    // knob, and the late release must find no drag.
    const size_t sentBefore = wire.size();
    for (QPointF at : {QPointF(60, 90), QPointF(200, 40), QPointF(60, -300)})
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, {60, -300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(par(7).xValue, 69);
    EXPECT_EQ(wire.size(), sentBefore);
}
