// Renders every control and dialog of the toolkit offscreen and saves the pictures
// under the build folder (tests/renders/), with one contact sheet, for a look.
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>

#include "ToolkitFixture.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Displays.h"
#include "ui/params/SingleParam.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Switches.h"
#include "ui/toolkit/VekGridCont.h"

namespace {

// Fixture that keeps every rendered control in shots, so that TearDown can lay them all out on one
// contact sheet and one zoomed sheet after the test body has finished.
class RenderTest : public ToolkitTest {
protected:
    // Output folder, renders beside the test executable; SetUp sets it before any shoot call uses
    // it.
    QString dir;
    // Name and image of each shot, in the order taken; both sheets place them in this order.
    QList<QPair<QString, QImage>> shots;
    void SetUp() override {
        ToolkitTest::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/renders");
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        QDir().mkpath(dir);
    }
    // Puts the widget on a panel of the editor's background and saves it.
    void shoot(const QString& name, QWidget& w, bool onPanel = true) {
        // Every shot opens the tree first, including widgets the test has already opened itself,
        // such as the grids and the OLED host.
        toolkit::openTree(&w);
        QImage img;
        if (onPanel) {
            // as a host shows it: the panel shows wherever the control paints nothing
            img = QImage(w.size() + QSize(16, 16), QImage::Format_ARGB32);
            QPainter p(&img);
            p.drawImage(0, 0, _x_ParGBack::ParGBack());
            // The painter must end before w.render paints into the same image, because only one
            // painter can be active on a device at a time.
            p.end();
            // An empty QRegion renders the whole widget, and leaving out DrawWindowBackground
            // keeps the widget's own background from covering the panel.
            w.render(&img, QPoint(8, 8), QRegion(), QWidget::DrawChildren);
        } else {
            // Dialogs are grabbed as they are, without the panel behind them.
            img = w.grab().toImage();
        }
        // An ASSERT inside this void helper returns only from shoot, so a null image is neither
        // saved nor added to shots.
        ASSERT_FALSE(img.isNull()) << qPrintable(name);
        EXPECT_TRUE(img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        shots.append({name, img});
    }
    void TearDown() override {
        // one sheet of everything
        QImage sheet(1100, 1400, QImage::Format_ARGB32);
        sheet.fill(QColor(0x55, 0x57, 0x5c));
        QPainter g(&sheet);
        // Shots are packed in rows: x advances by each width plus 10, and a new row begins 18 px
        // below the tallest image so there is room for the labels.
        int x = 6, y = 6, rowH = 0;
        for (const auto& [name, img] : shots) {
            // At x = 1000, a 120-wide image gives 1120 > 1100, so it wraps to x = 6; an image
            // wider than 1094 is still drawn at x = 6 and clipped.
            if (x + img.width() > sheet.width()) {
                x = 6;
                y += rowH + 18;
                rowH = 0;
            }
            g.drawImage(x, y, img);
            g.setPen(Qt::white);
            g.setFont(QFont(QStringLiteral("Arial"), 8));
            // The label sits 12 px below its image, inside the 18 px row gap.
            g.drawText(x, y + img.height() + 12, name);
            x += img.width() + 10;
            rowH = std::max(rowH, img.height());
        }
        g.end();
        sheet.save(dir + QStringLiteral("/_sheet.png"));
        // the small controls three times as large, pixel for pixel
        QImage zoom(1100, 900, QImage::Format_ARGB32);
        zoom.fill(QColor(0x55, 0x57, 0x5c));
        QPainter z(&zoom);
        x = 6, y = 6, rowH = 0;
        for (const auto& [name, img] : shots) {
            // Only shots up to 120 x 60 are enlarged, so each enlarged copy is at most 360 x 180.
            if (img.width() > 120 || img.height() > 60) continue;
            // A 20 x 12 lamp becomes 60 x 36.
            const QImage big = img.scaled(img.size() * 3);
            if (x + big.width() > zoom.width()) {
                x = 6;
                y += rowH + 8;
                rowH = 0;
            }
            z.drawImage(x, y, big);
            x += big.width() + 8;
            rowH = std::max(rowH, big.height());
        }
        z.end();
        zoom.save(dir + QStringLiteral("/_zoom.png"));
        // The base TearDown runs last, after both sheets have been drawn from the copies held in
        // shots.
        ToolkitTest::TearDown();
    }
};

}  // namespace

// The body makes 26 direct shoot calls, plus any dialog the modal runner catches, so the final
// check for at least 25 fails only if shots go missing.
TEST_F(RenderTest, EveryControlAndDialog) {
    // buttons in their looks
    for (int style : {201, 202, 203}) {
        VekBut b;
        // Style 201 is drawn 16 px tall and the other two styles 18 px.
        b.resize(90, style == 201 ? 16 : 18);
        // Caption and style are applied only when the button raises OpenMe.
        QObject::connect(&b, &VekBut::OpenMe, [&] { b.SetMe(QStringLiteral("Write"), 0, style); });
        shoot(QStringLiteral("VekBut_%1").arg(style), b);
        // The press renders the down look, and the release lands outside the button before the
        // next style's button is made.
        b.simulatePress(5, 5);
        shoot(QStringLiteral("VekBut_%1_down").arg(style), b);
        b.simulateRelease(-5, -5);
    }
    {
        VekBut b;
        b.resize(90, 18);
        // Style 0 has no OpenMe handler here, so its colours, font, offset and caption are set
        // directly.
        b.Style = 0;
        b.UpFrame = QColor(0x8a, 0x8d, 0x92);
        b.DnFrame = QColor(0x10, 0x10, 0x12);
        b.BackColor = QColor(0x35, 0x2E, 0x43);
        b.ForeColor = Qt::white;
        b.FontSize = 11;
        b.Justific = 1;
        b.topOffset = 2;
        b.Caption = QStringLiteral("Colour");
        shoot(QStringLiteral("VekBut_0"), b);
        // The second shot shows the lit state, with its own back and fore colours.
        b.SetValue(true, QColor(0xff, 0xae, 0x2e), Qt::black);
        shoot(QStringLiteral("VekBut_0_on"), b);
    }
    {
        MSButton m;
        m.resize(198, 16);
        m.Style = 16;
        m.Caption = QStringLiteral("MIDI Ports");
        shoot(QStringLiteral("MSButton_16"), m);
        ArrowButton a;
        a.resize(34, 140);
        a.Facing = 1;
        shoot(QStringLiteral("ArrowButton"), a);
    }
    // selectors and switches
    {
        MChannelClass c;
        c.SetChannel(10);
        shoot(QStringLiteral("MChannelClass"), c);
        LedCheckClassLb lb;
        lb.resize(130, 16);
        lb.Caption = QStringLiteral("Auto Audition");
        lb.tSize = 10;
        lb.SetValue(true);
        shoot(QStringLiteral("LedCheckClassLb"), lb);
        LedCheckClass l;
        l.resize(20, 12);
        l.SetValue(true);
        shoot(QStringLiteral("LedCheckClass"), l);
        msCheckClass m;
        m.SetValue(false);
        shoot(QStringLiteral("msCheckClass"), m);
        SeqSwitchClass s;
        s.resize(42, 25);
        shoot(QStringLiteral("SeqSwitchClass"), s);
        PM_lock_Class k;
        k.resize(12, 12);
        k.setON(true);
        shoot(QStringLiteral("PM_lock_Class"), k);
    }
    // grids
    {
        VekGridCont g;
        g.Style = 0;
        g.resize(250, 399);
        toolkit::openTree(&g);
        g.Rows = 99;
        QObject::connect(&g, &VekGridCont::GetCaption, [](int row, int col, QString& t) {
            // Column 0 is the row number padded to two digits, so row 4 shows "05"; col must be 0
            // to 5, and EVL_PROG[0] must hold at least 99 entries for Rows = 99.
            const QString texts[6] = {QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0')),
                                      Declaration_Module::EVL_PROG[0][size_t(row)].Name(), QStringLiteral("Bass"),
                                      QStringLiteral("U1"), row % 3 == 0 ? QStringLiteral(" (A)") : QString(),
                                      QString()};
            t = texts[col];
        });
        g.ResetTopIndex();
        g.ListIndex(2);
        g.SetPosition(1);
        shoot(QStringLiteral("VekGridCont_0"), g);
        VekGridCont h;
        h.Style = 1;
        h.resize(220, 222);
        toolkit::openTree(&h);
        h.Rows = 8;
        QObject::connect(&h, &VekGridCont::GetCaption, [](int row, int col, QString& t) {
            t = col == 0 ? QString::number(row + 1) : QStringLiteral("Kid %1").arg(row + 1);
        });
        h.ResetTopIndex();
        h.ListIndex(1);
        shoot(QStringLiteral("VekGridCont_1"), h);
    }
    // scroll bars
    {
        LscrollClass v;
        v.resize(16, 200);
        v.Value = 30;
        shoot(QStringLiteral("LscrollClass_v"), v);
        LscrollClass h;
        h.resize(280, 16);
        h.Orient = 1;
        h.Value = 40;
        // The caption is read from h.Value when it is painted, so this shot shows "40 %".
        QObject::connect(&h, &LscrollClass::GetCaption, [&](QString& t) { t = QStringLiteral("%1 %").arg(h.Value); });
        shoot(QStringLiteral("LscrollClass_h"), h);
        HorScrollClass s;
        s.resize(209, 15);
        s.Orient = 1;
        s.Max = 7;
        s.Value = 3;
        // With Max 7 and Value 3 the caption reads "Page 4".
        QObject::connect(&s, &HorScrollClass::GetCaption, [&](QString& t) { t = QStringLiteral("Page %1").arg(s.Value + 1); });
        shoot(QStringLiteral("HorScrollClass"), s);
    }
    // displays
    {
        QWidget host;
        host.resize(280, 100);
        // The OLED is made a child of a host, and the host's tree is opened, but only the OLED
        // itself is shot.
        OLEDClass o(&host);
        toolkit::openTree(&host);
        o.setLCD(QStringLiteral("Warm Analog Pad"), QStringLiteral("Pads"), QStringLiteral("U-1 P 07"));
        o.setONLINE(true);
        shoot(QStringLiteral("OLEDClass"), o);
        GroupPrgClass gp;
        gp.resize(240, 22);
        toolkit::openTree(&gp);
        gp.SelectItem(5, 6);
        shoot(QStringLiteral("GroupPrgClass"), gp);
        MorphScreenClass m;
        m.setBounds(0, 0, 300, 80);
        {
            // The painter lives in its own scope so it ends before shoot renders m; it draws a
            // line from (0, 70) to (300, 10) across the 300 x 80 bounds.
            QPainter p(&m.PPP);
            p.drawImage(0, 0, _x_morphpic::morphpic());
            p.setPen(QPen(QColor(0xff, 0xae, 0x2e), 2));
            p.drawLine(0, 70, 300, 10);
        }
        shoot(QStringLiteral("MorphScreenClass"), m);
    }
    // dialogs
    {
        // The write dialog is built under style 203, and the value is set back to 0 afterwards so
        // the dialogs that follow use style 0.
        Prefer_Module::ButStyle_app = 203;
        WriteProgramDialog* w = writesnd::writesnd();
        w->show();
        shoot(QStringLiteral("writesnd"), *w, false);
        w->close();
        Prefer_Module::ButStyle_app = 0;
        // The runner's callback shoots each dialog it is handed under its class name, then closes
        // it so the modal call can return.
        toolkit::ScopedModalRunner r([&](QDialog& d) {
            shoot(d.metaObject()->className(), d, false);
            d.close();
        });
        // The runner's callback shoots any dialog that these two calls run modally.
        renwin::Set_Rename(Declaration_Module::EVL_PROG[1][4], 1, 4, QStringLiteral("BN"));
        MesQ::MOKBox(QStringLiteral("Would you like to save changes to the library?"), true, true, true);
        StatWin::ShowStatus(QStringLiteral("Note Velocity: 105"));
        shoot(QStringLiteral("StatWin"), *StatWin::StatWin(), false);
        StatWin::StatWin()->close();
        // Objects queued with deleteLater are deleted here, before the fixture tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(shots.size(), 25);
}
