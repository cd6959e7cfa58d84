/*
 * Helpers for the drawn controls: fonts sized in pixels, single-line text drawing and measuring,
 * and a brightness shift over a picture's colour channels.
 */
#include "ui/toolkit/Drawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace toolkit {

QFont font(const QString& family, int size, bool bold) {
    QFont f(family);
    // A size of 0 or below leaves the family's default point size, so pixelSize() reports -1 and
    // drawText draws nothing with this font.
    if (size > 0) f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

void drawText(QPainter& g, const QString& text, double x, double y) {
    if (text.isEmpty() || g.font().pixelSize() < 1) return;
    g.drawText(QPointF(x, y), text);
}

int textWidth(const QFont& f, const QString& text) {
    if (text.isEmpty()) return 0;
    return QFontMetrics(f).horizontalAdvance(text);
}

// The picture is first converted to straight ARGB32, so each pixel is one QRgb word. With delta
// 40, a channel of 230 becomes 255 and one of 10 becomes 50; alpha is kept.
void brightness(QImage& img, int delta) {
    if (img.isNull() || delta == 0) return;
    if (img.format() != QImage::Format_ARGB32) img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            auto ch = [delta](int v) { return std::clamp(v + delta, 0, 255); };
            line[x] = qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), qAlpha(c));
        }
    }
}

}  // namespace toolkit
