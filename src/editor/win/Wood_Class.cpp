#include "editor/win/Wood_Class.h"

#include <QLinearGradient>
#include <QPainter>

#include "core/Declaration_Module.h"

Wood_Class::Wood_Class(QWidget* parent) : QWidget(parent) {}

void Wood_Class::ScaleMe(int windowWidth, int windowHeight) {
    const int w = Declaration_Module::Wood_Width;
    setGeometry(woodType == 0 ? 0 : windowWidth - w, 0, w, std::max(1, windowHeight));
    Declaration_Module::EditTop = 0;
}

void Wood_Class::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    const QColor dark(0x3a, 0x26, 0x18), light(0x6b, 0x46, 0x2b);
    g.setColorAt(0, woodType == 0 ? dark : light);
    g.setColorAt(1, woodType == 0 ? light : dark);
    p.fillRect(rect(), g);
    // Grain: a few thin darker lines down the strip.
    p.setPen(QColor(0x2a, 0x1a, 0x10, 120));
    for (int x = 4; x < width(); x += 6) p.drawLine(x, 0, x, height());
}
