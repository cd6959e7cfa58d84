/*
 * Checks the display controls. OLEDClass places and scales itself and opens the edit-buffer rename
 * dialog on a click. MorphScreenClass shows a picture that its host paints. GroupPrgClass steps
 * through banks and programs by wheel, menu and picker. PM_lock_Class is a toggle. Bank indexes 0
 * to 9 show as U1 to U5 and F1 to F5, and programs 0 to 98 show as 01 to 99.
 */
#include <QDialog>
#include <QLineEdit>

#include "ToolkitFixture.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Displays.h"
#include "ui/params/SingleParam.h"
#include "ui/toolkit/Pictures.h"

using DisplayTest = ToolkitTest;

TEST_F(DisplayTest, InstrumentDisplayPlacesItselfAndKeepsItsTexts) {
    QWidget host;
    OLEDClass d(&host);
    d.setGeometry(5, 5, 100, 20);
    d.runOpen();
    // runOpen discards the geometry set before it and uses its own.
    EXPECT_EQ(d.geometry(), QRect(20, 22, 240, 62));
    d.ScaleMe(2.0f);
    // ScaleMe multiplies every coordinate: 20, 22, 240, 62 become 40, 44, 480, 124.
    EXPECT_EQ(d.geometry(), QRect(40, 44, 480, 124));
    d.setLCD(QStringLiteral("  Warm Pad  "), QStringLiteral("Pads"), QStringLiteral("U1 P 01"));
    // setLCD trims the name, while setProg keeps it as given.
    EXPECT_EQ(d.CurSndT, "Warm Pad");
    d.setProg(QStringLiteral("  Warm Pad  "));
    EXPECT_EQ(d.CurSndT, "  Warm Pad  ");
    d.grab();
    // a click opens the rename dialog for the edit buffer
    QString kind;
    QString shown;
    toolkit::ScopedModalRunner r([&](QDialog& dlg) {
        auto* rn = qobject_cast<RenameDialog*>(&dlg);
        ASSERT_NE(rn, nullptr);
        kind = rn->Typex;
        shown = rn->EText->text();
        dlg.close();
    });
    EXPECT_TRUE(d.simulatePress(10, 10));
    // The dialog still opens for a release far outside; it shows the edit buffer trimmed with type
    // ED.
    d.simulateRelease(400, 400);  // wherever the release is
    EXPECT_EQ(kind, "ED");
    EXPECT_EQ(shown, "Edit Sound");
}

TEST_F(DisplayTest, MorphScreenShowsWhatTheHostDrew) {
    MorphScreenClass m;
    // Painting before setBounds draws nothing and must not fail.
    m.grab();  // before setBounds: nothing, no fault
    m.setBounds(16, 10, 607, 130);
    EXPECT_EQ(m.geometry(), QRect(16, 10, 607, 130));
    EXPECT_EQ(m.PPP.size(), QSize(607, 130));
    m.PPP.fill(Qt::red);
    m.grab();
    EXPECT_EQ(m.image().pixel(300, 60), QColor(Qt::red).rgba());
    // Calling setBounds again replaces the picture with a fully transparent one.
    m.setBounds(16, 10, 607, 130);  // a new blank picture
    EXPECT_EQ(qAlpha(m.PPP.pixel(300, 60)), 0);
}

TEST_F(DisplayTest, ProgramSelectorStepsAcrossBanksAndChecksItsTargets) {
    GroupPrgClass g;
    g.resize(240, 22);
    g.runOpen();
    Spy& changed = spy(&g, &GroupPrgClass::Changed);
    g.SelectItem(4, 98);
    // Bank 4 program 98 is U5 99; a wheel step up crosses into bank 5 as F1 01, and a step down
    // returns.
    EXPECT_EQ(g.get_BankProg(), "U5 99");
    g.simulateWheel(10, 5, 0, 1);
    EXPECT_EQ(g.get_BankProg(), "F1 01");
    g.simulateWheel(10, 5, 0, -1);
    EXPECT_EQ(g.get_BankProg(), "U5 99");
    g.SelectItem(0, 0);
    g.simulateWheel(10, 5, 0, -1);  // before U1 01: nothing
    g.SelectItem(9, 98);
    g.simulateWheel(10, 5, 0, 1);  // after F5 99: nothing
    // Five reports: three selections and two steps; the steps at U1 01 and F5 99 do not wrap and
    // report nothing.
    EXPECT_EQ(changed.count(), 5);
    g.SelectItem(9, 98);  // unchanged still reports
    EXPECT_EQ(changed.count(), 6);
    // Bank 10, bank -1, program 99 and program -1 are each rejected without a report.
    for (auto bad : {std::pair<int, int>{10, 0}, {-1, 3}, {2, 99}, {2, -1}}) g.SelectItem(bad.first, bad.second);
    EXPECT_EQ(changed.count(), 6);  // bad targets are ignored
    EXPECT_EQ(g.get_BankProg(), "F5 99");
    // the right end toggles the layer, whatever the direction
    g.gLayer = 5;
    EXPECT_EQ(g.get_LayerName(), "B");
    // A wheel at x 230, near the right end of the 240-wide control, toggles gLayer whatever the
    // direction, and the program stays F5 99.
    EXPECT_TRUE(g.simulateWheel(230, 5, 0, -1));
    EXPECT_EQ(g.gLayer, 0);
    g.simulateWheel(230, 5, 0, -1);
    EXPECT_EQ(g.get_LayerName(), "B");
    EXPECT_EQ(g.get_BankProg(), "F5 99");
    g.grab();
}

TEST_F(DisplayTest, ProgramSelectorMenuAndPicker) {
    GroupPrgClass g;
    g.resize(240, 22);
    g.Index = 4;
    g.runOpen();
    {
        // The runner answers tag 706, which is the seventh program of bank 7 and so selects F3 07.
        toolkit::ScopedPopupRunner r(choose(706));
        EXPECT_FALSE(g.simulatePress(5, 5, Qt::RightButton));
    }
    ASSERT_EQ(lastMenu.size(), 10);
    EXPECT_EQ(lastMenu[0].text, "Bank U1 ");
    EXPECT_EQ(lastMenu[9].text, "Bank F5 ");
    // Each of the 10 bank entries holds all 99 programs, listed with the stored name and its
    // blanks.
    ASSERT_EQ(lastMenu[7].children.size(), 99);
    EXPECT_EQ(lastMenu[7].children[6].text, "F3 P7  B7P6                ");  // name with its blanks
    EXPECT_EQ(lastMenu[7].children[6].tag, 706);
    EXPECT_EQ(g.get_BankProg(), "F3 07");
    int64_t mode = 0, index = 0;
    ToolkitHooks::ProgSelectShowMe = [&](int64_t m, int64_t i) {
        mode = m;
        index = i;
    };
    // A left press calls the picker with mode 2 and the control's Index 4.
    g.simulatePress(5, 5);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(index, 4);
}

TEST_F(DisplayTest, LockToggle) {
    PM_lock_Class l;
    l.resize(12, 12);
    // The press is not claimed, and after two presses the lock is off.
    EXPECT_FALSE(l.simulatePress(3, 3));
    l.simulatePress(3, 3);
    EXPECT_FALSE(l.ON());
    l.setON(true);
    l.grab();
    // When on, pixel (6, 8) is drawn from lockBut's picture 12 columns further over, at (18, 8).
    EXPECT_EQ(l.image().pixel(6, 8), _x_lockBut::lockBut().pixel(18, 8));
}
