/*
 * Drives toolkit::DrawnControl through Probe, a subclass that logs every hook the base calls, and
 * compares each log with the expected sequence. Presses, drags, releases and hovers arrive through
 * the simulate helpers or through sent Qt events. Painting is triggered with grab(), and opening
 * with toolkit::openTree. The last test swaps the popup and modal runners for scoped replacements
 * and checks that calls reach them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QWheelEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/Seams.h"

namespace {

// Records what the base delivers.
class Probe : public toolkit::DrawnControl {
public:
    using DrawnControl::DrawnControl;
    // Returned by mouseDownAt. False leaves the press unclaimed, so the base delivers no drag or
    // release for it.
    bool claim = true;
    QStringList log;
    // Shared by a whole tree of probes. Each probe appends its tag when opened, so the string
    // records the opening order. When null, nothing is recorded.
    QString* order = nullptr;
    QString tag;

protected:
    void openMe() override {
        if (order) *order += tag;
        // The base's own open step still runs; the probe only records when it happened.
        DrawnControl::openMe();
    }
    void paintMe(QPainter& g) override {
        // Reads the top-left pixel before this paint draws. A previous paint left it red, so
        // "clear" means the base wiped the picture in between.
        log << QStringLiteral("paint %1").arg(image().pixel(0, 0) == 0 ? "clear" : "dirty");
        // Marks the corner so that the next paint can tell whether the picture was kept.
        g.fillRect(0, 0, 4, 4, Qt::red);
    }
    bool mouseDownAt(int x, int y) override {
        log << QStringLiteral("down %1,%2").arg(x).arg(y);
        return claim;
    }
    void mouseDragAt(int x, int y) override { log << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void mouseUpAt(int x, int y) override { log << QStringLiteral("up %1,%2").arg(x).arg(y); }
    void mouseMoveAt(int x, int y) override { log << QStringLiteral("move %1,%2").arg(x).arg(y); }
    bool mouseWheelAt(int, int, int dx, int dy) override {
        log << QStringLiteral("wheel %1,%2").arg(dx).arg(dy);
        return true;
    }
    void pressLost() override { log << QStringLiteral("lost"); }
};

}  // namespace

TEST(DrawnControl, DragAndReleaseOnlyFollowAClaimedPress) {
    Probe p;
    p.resize(20, 20);
    p.claim = false;
    // simulatePress returns what mouseDownAt answered. Because it answered false, the drag and
    // release below must not reach the probe.
    EXPECT_FALSE(p.simulatePress(3, 4));
    p.simulateMove(5, 5, Qt::LeftButton);
    p.simulateRelease(5, 5);
    EXPECT_EQ(p.log, QStringList({"down 3,4"}));

    p.log.clear();
    p.claim = true;
    EXPECT_TRUE(p.simulatePress(1, 2));
    p.simulateMove(30, -4, Qt::LeftButton);  // outside the control still drags
    p.simulateRelease(30, -4);
    p.simulateRelease(1, 1);  // a second release has no press to pair with
    // With no button held, the move counts as hovering, which is logged as "move" and not as
    // "drag".
    p.simulateMove(2, 2, Qt::NoButton);
    EXPECT_EQ(p.log, QStringList({"down 1,2", "drag 30,-4", "up 30,-4", "move 2,2"}));
}

// A drag ends when the button is no longer held or the control loses the mouse;
// the release that never came is not made up, and later hovering drags nothing.
TEST(DrawnControl, APressWhoseReleaseNeverComesEndsWithoutIt) {
    // Each entry is a label, shown through SCOPED_TRACE, and one way of cutting off a held press.
    struct Way {
        const char* name;
        std::function<void(Probe&)> interrupt;
    };
    const Way ways[] = {
        {"pointer moves with no button", [](Probe& p) { p.simulateMove(4, 4, Qt::NoButton); }},
        {"mouse ungrabbed",
         [](Probe& p) {
             QEvent e(QEvent::UngrabMouse);
             QCoreApplication::sendEvent(&p, &e);
         }},
        {"hidden",
         [](Probe& p) {
             p.hide();
             p.show();
         }},
        {"modal window opens",
         [](Probe& p) {
             QDialog box;
             // Starts true, so the check passes only if the timer really ran and read false.
             bool claimedWhileOpen = true;
             // A zero-delay timer fires once exec's event loop is running, which is while the
             // dialog is open. It reads the claim, then accepts the dialog so that exec returns.
             QTimer::singleShot(0, &box, [&] {
                 claimedWhileOpen = p.pressClaimed();
                 box.accept();
             });
             box.exec();
             EXPECT_FALSE(claimedWhileOpen);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way gets a fresh, shown window and probe, so no press or log carries over from the
        // previous way.
        QWidget window;
        auto* p = new Probe(&window);
        p->resize(20, 20);
        window.show();
        ASSERT_TRUE(p->simulatePress(1, 1));
        p->simulateMove(3, 3, Qt::LeftButton);
        way.interrupt(*p);
        EXPECT_FALSE(p->pressClaimed());
        p->simulateMove(6, 6, Qt::NoButton);
        p->simulateRelease(6, 6);
        // pressLost fires exactly once, and the later move and release do not fire it again.
        EXPECT_EQ(p->log.count("lost"), 1);
        EXPECT_FALSE(p->log.contains("up 6,6"));
        EXPECT_EQ(p->log.mid(0, 3), QStringList({"down 1,1", "drag 3,3", "lost"}));
        EXPECT_EQ(p->log.last(), "move 6,6");
    }
}

TEST(DrawnControl, WheelStepsArePositiveWhenScrollingDown) {
    Probe p;
    p.resize(20, 20);
    // An angleDelta of -120 on y is one notch toward the user. It must arrive as a step of +1.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&p, &down);
    // a touchpad's small deltas add up to one step
    for (int k = 0; k < 4; ++k) {
        QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 30), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&p, &up);
    }
    EXPECT_EQ(p.log, QStringList({"wheel 0,1", "wheel 0,-1"}));
}

TEST(DrawnControl, NewPicturesAreFilledAndPaintClearsByDefault) {
    // Every pixel of a new picture is 0. A 0 by 0 request gives a null image.
    const QImage img = toolkit::DrawnControl::newPicture(7, 5);
    ASSERT_EQ(img.size(), QSize(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(img.pixel(x, y), 0u);
    EXPECT_TRUE(toolkit::DrawnControl::newPicture(0, 0).isNull());

    Probe p;
    p.resize(10, 10);
    // Auto-clear is on by default, so both paints find the red corner of the previous paint wiped.
    p.grab();
    p.grab();
    EXPECT_EQ(p.log, QStringList({"paint clear", "paint clear"}));
    p.log.clear();
    p.setAutoClear(false);
    p.grab();
    EXPECT_EQ(p.log, QStringList({"paint dirty"}));  // the picture is kept between paints
    p.log.clear();
    // Requests a single clearing paint even though auto-clear is now off.
    p.reDraw(true);
    p.grab();
    EXPECT_EQ(p.log, QStringList({"paint clear"}));
}

TEST(DrawnControl, OpenRunsChildrenBeforeTheirParentAndOnlyOnce) {
    QString order;
    Probe parent;
    parent.order = &order;
    parent.tag = "P";
    auto* child = new Probe(&parent);
    child->order = &order;
    child->tag = "C";
    auto* grandchild = new Probe(child);
    grandchild->order = &order;
    grandchild->tag = "G";
    grandchild->hide();  // hidden controls open as well
    int opened = 0;
    QObject::connect(&parent, &toolkit::DrawnControl::OpenMe, [&] { ++opened; });
    toolkit::openTree(&parent);
    // A second openTree must not open anything again: the order stays "GCP" and OpenMe is counted
    // only once.
    toolkit::openTree(&parent);
    parent.show();
    // Depth first, with children before their parent: the grandchild, then the child, then the
    // parent.
    EXPECT_EQ(order, "GCP");
    EXPECT_EQ(opened, 1);
}

TEST(Seams, PopupAndModalRunnersAreReplaceable) {
    {
        // Stands in for the real menu: it answers with the second entry's tag, or nullopt when
        // there are fewer than two entries.
        toolkit::ScopedPopupRunner r([](const QList<toolkit::MenuEntry>& e, const QPoint&) -> std::optional<int> {
            return e.size() > 1 ? std::optional<int>(e[1].tag) : std::nullopt;
        });
        EXPECT_EQ(toolkit::popUpMenu({{"a", 1, false}, {"b", 7, true}}, QPoint()), 7);
        EXPECT_EQ(toolkit::popUpMenu({{"a", 1, false}}, QPoint()), std::nullopt);
    }
    QDialog d;
    bool ran = false;
    {
        // Takes the place of exec. It checks that it received that very dialog, then accepts it,
        // so result() reads Accepted with no event loop.
        toolkit::ScopedModalRunner r([&](QDialog& dlg) {
            ran = (&dlg == &d);
            dlg.accept();
        });
        toolkit::runModal(d);
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}
