#include "editor/win/TopFrame.h"

#include "ui/toolkit/Displays.h"

TopFrame::TopFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DSPL"));
    setGeometry(6, 0, 992, 112);
    m_oled = new OLEDClass(this);
    m_oled->setObjectName(QStringLiteral("OLED"));
    m_oled->setGeometry(20, 21, 240, 70);
}

void TopFrame::open() {
    if (m_panels) return;
    // The header panels' own background spans the frame; the display stays on top.
    m_panels = new ParamTopFrame(this);
    m_panels->setGeometry(0, 0, 1124, 112);
    m_panels->show();
    m_panels->arrange();
    m_oled->raise();
    m_oled->runOpen();
    ScaleMe(1.0f);
}

void TopFrame::ScaleMe(float factor) {
    if (factor == ScaleWN) return;
    ScaleWN = factor;
    m_oled->ScaleMe(factor);
}
