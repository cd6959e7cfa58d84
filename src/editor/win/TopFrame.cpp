/*
 * Builds the strip across the top of the editor with the display, the page bar, four hidden group
 * panels (17, 18, 19, 15) and the sequencer switch, at design positions. open() later opens and
 * shows the panels once, side by side from x 270, and moves the switch over panel 18; ScaleMe
 * forwards only a changed factor to the display.
 */
#include "editor/win/TopFrame.h"

#include <QPainter>
#include <algorithm>

#include "editor/win/ParBar.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/Group_Class.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Switches.h"

namespace {
constexpr int kTopFramePanelsFrom = 270, kTopFramePanelTop = 14;
constexpr int kTopFrameLogoLeastLeft = 670, kTopFrameLogoWidth = 276;
}  // namespace

TopFrame::TopFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DSPL"));
    setGeometry(6, 0, 992, 112);
    m_oled = new OLEDClass(this);
    m_oled->setObjectName(QStringLiteral("OLED"));
    m_oled->setGeometry(20, 21, 240, 70);
    m_bar = new ParBar(this);
    const struct {
        int64_t group;
        QRect design;
    } panels[] = {{17, {341, 14, 40, 98}}, {18, {393, 14, 120, 98}}, {19, {486, 14, 40, 98}}};
    for (const auto& p : panels) {
        auto* g = new Group_Class(p.group, this);
        g->setGeometry(p.design);
        g->hide();
        m_panels.insert(p.group, g);
    }
    m_seqSwitch = new SeqSwitchClass(this);
    m_seqSwitch->setObjectName(QStringLiteral("SeqSwitch"));
    m_seqSwitch->setGeometry(575, 47, 42, 25);
    auto* misc = new Group_Class(15, this);
    misc->setGeometry(534, 14, 40, 98);
    misc->hide();
    m_panels.insert(15, misc);
    // Above the frame's top edge: never seen, paints nothing.
    m_logo = new QWidget(this);
    m_logo->setObjectName(QStringLiteral("Logo"));
    m_logo->setGeometry(647, -53, kTopFrameLogoWidth, 50);
}

void TopFrame::open() {
    if (m_opened) return;
    m_opened = true;
    m_bar->open();
    int64_t x = kTopFramePanelsFrom;
    // In the order 17, 19, 18, x stops growing at 18, so after the loop x is 18's left edge, which
    // the switch is centred from; 18's width is added only afterwards.
    for (int64_t g : {17, 19, 18}) {
        Group_Class* p = m_panels.value(g);
        p->runOpen();
        p->ShowMe();
        p->setPosition(x, kTopFramePanelTop);
        if (g != 18) x += Zuruzov_DA1_Module::GrpWIDTH[size_t(g)];
    }
    // Centred over the sequencer panel (120 wide in the design), 7 to the left.
    m_seqSwitch->move(int((120.0 - m_seqSwitch->width()) / 2.0 + double(x) - 7.0), m_seqSwitch->y());
    // With the 42-wide switch and x at 400, the move gives (120 − 42) / 2 + 400 − 7 = 432; raised
    // so it lies above the panel it sits on.
    m_seqSwitch->raise();
    x += Zuruzov_DA1_Module::GrpWIDTH[18];
    Group_Class* misc = m_panels.value(15);
    misc->runOpen();
    misc->ShowMe();
    misc->setPosition(x, kTopFramePanelTop);
    m_oled->raise();
    m_oled->runOpen();
    // ScaleWN starts at 0, so this first call with 1.0 reaches the display.
    ScaleMe(1.0f);
}

void TopFrame::ScaleMe(float factor) {
    // An exact float comparison: repeating a factor skips the display's rescale.
    if (factor == ScaleWN) return;
    ScaleWN = factor;
    m_oled->ScaleMe(factor);
}

void TopFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the sheet's top left corner shows here: drawn alone, for the first frame.
    const QImage& back = toolkit::pictures::piece(QStringLiteral("ParGBack"), QRect(0, 0, 885, 120));
    p.drawImage(QPoint(0, 0), back, QRect(0, 0, 270, 120));
    p.drawImage(QPoint(230, 0), back, QRect(0, 0, 885, 15));
}

void TopFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the logo 20 pixels in from the right edge but never left of x 670: a width of 992
    // gives max(670, 992 − 276 − 20) = 696.
    m_logo->move(std::max(kTopFrameLogoLeastLeft, width() - m_logo->width() - 20), m_logo->y());
}
