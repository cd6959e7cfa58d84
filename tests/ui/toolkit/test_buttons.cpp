/*
 * Checks the button controls. For VekBut it covers the area in which a release counts as a click,
 * where its command codes go, its menu mode, how SetMe picks a look for each style, and how its
 * face is drawn. It also checks release handling in MSButton and ArrowButton. Dispatch stands in
 * for ModuleNew::CommandDispatch and records what reaches it. Presses and releases are driven
 * through simulatePress and simulateRelease with widget coordinates.
 */
#include <QPainter>

#include "ToolkitFixture.h"
#include "protocol/ModuleNew.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Pictures.h"

namespace {
// Records the call count and the last command with its two arguments; -1 means nothing has
// arrived.
struct Dispatch {
    int calls = 0;
    int64_t command = -1, a = -1, b = -1;
    void install() {
        ModuleNew::CommandDispatch = [this](int c, int x, int y) {
            ++calls;
            command = c;
            a = x;
            b = y;
        };
    }
};
// Returns true only if every pixel has alpha 0, which is also true for an empty image.
bool allTransparent(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) return false;
    return true;
}
}  // namespace

using ButtonTest = ToolkitTest;

// With a press at (10, 5) on a 40 by 18 button, a release clicks for x from 1 to 40 and y from 0
// to 18. So x 0, x 41, y -1 and y 19 do not click, while both far edges and the top row do.
TEST_F(ButtonTest, ReleaseClicksFromJustInsideTheLeftEdgeToTheFarEdges) {
    const struct {
        int x, y;
        bool clicks;
    } cases[] = {{0, 5, false}, {40, 5, true}, {5, 0, true},  {5, 18, true},
                 {5, -1, false}, {41, 5, false}, {20, 9, true}, {5, 19, false}};
    for (const auto& c : cases) {
        VekBut b;
        b.resize(40, 18);
        b.runOpen();
        b.CommandFlag = 9999;
        Spy& changed = spy(&b, &VekBut::Changed);
        // The press is claimed, and Down stays set until the release whether or not the release
        // lands inside.
        ASSERT_TRUE(b.simulatePress(10, 5));
        EXPECT_TRUE(b.Down);
        b.simulateRelease(c.x, c.y);
        EXPECT_FALSE(b.Down);
        EXPECT_EQ(changed.count(), c.clicks ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, CommandCodesGoToTheDispatcherAnd9999RaisesChanged) {
    Dispatch d;
    d.install();
    VekBut b;
    b.resize(40, 18);
    b.Index = 3;
    Spy& changed = spy(&b, &VekBut::Changed);
    // Code 0 reaches neither the dispatcher nor, as tested here, anything else.
    b.CommandFlag = 0;  // a button without a command
    b.Clicked();
    EXPECT_EQ(d.calls, 0);
    // Any other code below goes to the dispatcher with both arguments 0.
    b.CommandFlag = 71;
    b.Clicked();
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(d.command, 71);
    EXPECT_EQ(d.a, 0);
    EXPECT_EQ(d.b, 0);
    // 9999 bypasses the dispatcher: the call count stays 1 and Changed fires once.
    b.CommandFlag = 9999;
    b.simulatePress(5, 5);
    b.simulateRelease(5, 5);
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(changed.count(), 1);
}

// With menu items added, the press is not claimed and the pop-up runs at once. Tags follow the
// entries' positions from 1, and the separator keeps its place. The chosen tag 3 arrives on
// PopMenu as 2.
TEST_F(ButtonTest, AMenuButtonOpensItsMenuAndNeverClicks) {
    Dispatch d;
    d.install();
    VekBut b;
    b.resize(60, 18);
    b.CommandFlag = 9999;
    b.AddMenuItem(QStringLiteral("First"), false, true);
    b.AddMenuItem(QStringLiteral("-"), false);
    b.AddMenuItem(QStringLiteral("Third"), true);
    Spy& status = spy(&b, &VekBut::MenuStatus);
    Spy& pop = spy(&b, &VekBut::PopMenu);
    Spy& changed = spy(&b, &VekBut::Changed);
    toolkit::ScopedPopupRunner r(choose(3));
    EXPECT_FALSE(b.simulatePress(5, 5));  // not claimed: no release follows
    b.simulateRelease(5, 5);
    EXPECT_FALSE(b.Down);
    EXPECT_EQ(status.count(), 1);
    ASSERT_EQ(pop.count(), 1);
    EXPECT_EQ(pop.at(0).at(0).toInt(), 2);  // separators count
    ASSERT_EQ(lastMenu.size(), 3);
    EXPECT_EQ(lastMenu[0].tag, 1);
    EXPECT_EQ(lastMenu[1].text, "-");
    EXPECT_TRUE(lastMenu[2].checked);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(d.calls, 0);
    // A dismissed menu emits no PopMenu, and Changed and the dispatcher stay untouched throughout.
    toolkit::ScopedPopupRunner dismiss(choose(std::nullopt));
    b.simulatePress(5, 5);
    EXPECT_EQ(pop.count(), 1);  // dismissed: nothing
}

TEST_F(ButtonTest, SetMeSetsTheLookOnlyForThePictureStyles) {
    VekBut b;
    b.ForeColor = Qt::red;
    b.FontSize = 7;
    b.SetMe(QStringLiteral("X"), 12, 0);
    EXPECT_EQ(b.Caption, "X");
    EXPECT_EQ(b.CommandFlag, 12);
    EXPECT_EQ(b.Style, 0);
    EXPECT_EQ(b.ForeColor, QColor(Qt::red));
    EXPECT_EQ(b.FontSize, 7);
    // Unlike style 0, styles 203 and 201 overwrite colour, justification, font size and offset
    // with their own values.
    b.SetMe(QStringLiteral("Y"), 1, 203);
    EXPECT_EQ(b.ForeColor, QColor(Qt::white));
    EXPECT_EQ(b.Justific, 1);
    EXPECT_EQ(b.FontSize, 11);
    EXPECT_EQ(b.topOffset, 1);
    b.SetMe(QStringLiteral("Z"), 1, 201);
    EXPECT_EQ(b.ForeColor, QColor(Qt::black));
    EXPECT_EQ(b.UpFrame, QColor(0x2D, 0x8C, 0xBA));
}

TEST_F(ButtonTest, FacesFollowStyleAndPressedState) {
    VekBut b;
    b.resize(80, 18);
    b.SetMe(QStringLiteral("Go"), 9999, 5);
    b.grab();
    // Style 5 gets no face at all, so the grabbed image keeps full transparency.
    EXPECT_TRUE(allTransparent(b.image()));  // unknown style: nothing drawn
    b.SetMe(QStringLiteral("Go"), 9999, 203);
    b.grab();
    // The same centre pixel is sampled before and during the press so only the pressed state
    // differs.
    const QRgb up = b.image().pixel(40, 12);
    b.simulatePress(5, 5);
    b.grab();
    const QRgb down = b.image().pixel(40, 12);
    EXPECT_LT(qGray(down), qGray(up));  // the face darkens while held
    b.simulateRelease(5, 5);
    // style 0: the on state switches the face colour
    VekBut c;
    c.resize(40, 16);
    c.Style = 0;
    c.BackColor = Qt::blue;
    // In the on state the face takes the colour passed here, not BackColor.
    c.SetValue(true, Qt::green, Qt::black);
    c.grab();
    EXPECT_EQ(c.image().pixel(20, 8), QColor(Qt::green).rgba());
}

TEST_F(ButtonTest, PaintedButtonAlwaysRaisesChangedAndArrowButtonUsesInnerBounds) {
    MSButton m;
    m.resize(198, 16);
    m.CommandFlag = 1;
    m.topOffset = 9;
    m.runOpen();
    // runOpen resets the offset that was set before it, 9 becoming 0.
    EXPECT_EQ(m.topOffset, 0);
    Spy& changed = spy(&m, &MSButton::Changed);
    m.simulatePress(3, 3);
    // The release lands on the far corner, outside the widget, yet Changed still fires.
    m.simulateRelease(198, 16);
    EXPECT_EQ(changed.count(), 1);

    ArrowButton a;
    a.resize(34, 140);
    Spy& action = spy(&a, &ArrowButton::Action);
    // ArrowButton excludes every edge: releases at x 0, y 0, x 34 and y 140 do not fire Action,
    // unlike VekBut's far edges.
    for (QPoint p : {QPoint(0, 5), QPoint(5, 0), QPoint(34, 5), QPoint(5, 140)}) {
        a.simulatePress(5, 5);
        EXPECT_TRUE(a.Arbdowm);
        a.simulateRelease(p.x(), p.y());
        EXPECT_FALSE(a.Arbdowm);
    }
    EXPECT_EQ(action.count(), 0);
    a.simulatePress(5, 5);
    a.simulateRelease(17, 70);
    EXPECT_EQ(action.count(), 1);
}
