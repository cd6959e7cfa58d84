#include "core/win/WindowHelpers.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "core/Declaration_Module.h"
#include "ui/toolkit/Pictures.h"

namespace Declaration_Module {

void CenterWithSize(QWidget* window, const QWidget* onScreenOf) {
    if (!window) return;
    QScreen* screen = onScreenOf ? onScreenOf->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int x = (area.width() - window->width()) / 2;
    const int y = (area.height() - window->height()) / 2;
    // Placed before it is shown: a window shown first goes out with no place of its own,
    // and a window manager places it by its own rule, which may win over a move that
    // follows (at the top left of the screen).
    window->move(area.left() + static_cast<int>(AssertSize(x, 0, area.width())),
                 area.top() + static_cast<int>(AssertSize(y, 0, area.height())));
    window->show();
}

namespace {
constexpr int kTile = 100;
const QImage& backgroundTile() {
    static const QImage tile = [] {
        QImage t = toolkit::pictures::piece(QStringLiteral("ParGBack"), QRect(0, 0, kTile, kTile));
        if (t.width() < kTile || t.height() < kTile) {
            t = QImage(kTile, kTile, QImage::Format_RGB32);
            t.fill(QColor(0x2b, 0x2b, 0x2e));
        }
        return t;
    }();
    return tile;
}
}  // namespace

void MakeBackGround(QPainter& g, int width, int height) {
    for (int x = 0; x <= width; x += kTile)
        for (int y = 0; y <= height; y += kTile) g.drawImage(QPoint(x, y), backgroundTile());
}

void MakeBackGround(QImage& img) {
    if (img.depth() != 32) {
        QPainter g(&img);
        MakeBackGround(g, img.width(), img.height());
        return;
    }
    const QImage tile = backgroundTile().convertToFormat(img.format());
    for (int y = 0; y < img.height(); ++y) {
        const uchar* from = tile.constScanLine(y % kTile);
        uchar* to = img.scanLine(y);
        for (int x = 0; x < img.width(); x += kTile)
            std::memcpy(to + 4 * x, from, size_t(4 * std::min(kTile, img.width() - x)));
    }
}

}  // namespace Declaration_Module
