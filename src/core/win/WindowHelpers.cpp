#include "core/win/WindowHelpers.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "core/Declaration_Module.h"
#include "ui/toolkit/Pictures.h"

namespace Declaration_Module {

void CenterWithSize(QWidget* window) {
    if (!window) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int x = (area.width() - window->width()) / 2;
    const int y = (area.height() - window->height()) / 2;
    window->show();
    window->move(area.left() + static_cast<int>(AssertSize(x, 0, area.width())),
                 area.top() + static_cast<int>(AssertSize(y, 0, area.height())));
}

void MakeBackGround(QPainter& g, int width, int height) {
    static const QImage tile = [] {
        QImage t = _x_ParGBack::ParGBack();
        if (t.isNull()) {
            t = QImage(100, 100, QImage::Format_RGB32);
            t.fill(QColor(0x2b, 0x2b, 0x2e));
        }
        return t;
    }();
    for (int x = 0; x <= width; x += 100)
        for (int y = 0; y <= height; y += 100) g.drawImage(QPoint(x, y), tile, QRect(0, 0, 100, 100));
}

}  // namespace Declaration_Module
