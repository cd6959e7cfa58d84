/*
 * Draws three custom widgets by hand and turns mouse presses into their signals. MSButton paints
 * left and right cap pictures for styles 16 and 18, darkened while Down, plus a centred caption,
 * and emits Changed only when the release lands inside it. msCheckClass draws a rounded box with a
 * tick and flips its value on each press. MChannelClass shows its caption beside a small arrow
 * and, on a press, opens a 17-entry menu through toolkit::popUpMenu, emitting Changed before it
 * updates the caption.
 */
#include "midi/win/MIDI_IO_Controls.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

namespace midi_io {

namespace {
// Returns an ARGB32 copy with red, green and blue each lowered by 30 and floored at 0, alpha
// unchanged; a pixel (100, 20, 255) becomes (70, 0, 225). The conversion first makes every
// scanline a row of 32-bit QRgb words, which the cast below relies on.
QImage darker(const QImage& in) {
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(qMax(0, qRed(c) - 30), qMax(0, qGreen(c) - 30), qMax(0, qBlue(c) - 30), qAlpha(c));
        }
    }
    return out;
}
}  // namespace

// ------------------------------------------------------------------ MSButton

MSButton::MSButton(QWidget* parent) : QWidget(parent) {}

void MSButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Any other Style skips the pictures and draws the caption alone; style 16 and style 18 differ
    // only in which picture pair they use.
    if (Style == 16 || Style == 18) {
        const QImage& left = Style == 16 ? _x_msButtSlvL::msButtSlvL() : _x_msButtSlvL18::msButtSlvL18();
        const QImage& right = Style == 16 ? _x_msButtSlvR::msButtSlvR() : _x_msButtSlvR18::msButtSlvR18();
        p.drawImage(0, 0, Down ? darker(left) : left);
        p.drawImage(width() - 10, 0, Down ? darker(right) : right);
    }
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(ForeColor);
    const int w = p.fontMetrics().horizontalAdvance(Caption);
    // Centred horizontally by advance width; y is the baseline, so with topOffset 0 and FontSize
    // 12 the text sits on y = 12, while the font itself stays at 11 pixels.
    p.drawText((width() - w) / 2, topOffset + FontSize, Caption);
}

void MSButton::mousePressEvent(QMouseEvent*) {
    Down = true;
    update();
}

void MSButton::mouseReleaseEvent(QMouseEvent* e) {
    Down = false;
    update();
    // Releasing outside the widget restores the look without emitting, so a press can be cancelled
    // by dragging off.
    if (rect().contains(e->position().toPoint())) emit Changed();
}

// ------------------------------------------------------------------ msCheckClass

msCheckClass::msCheckClass(QWidget* parent) : QWidget(parent) { resize(20, 20); }

void msCheckClass::SetValue(bool value) {
    mValue = value;
    update();
}

void msCheckClass::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xD2, 0xD2, 0xFF));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 3, 3);
    if (mValue) {
        QPen pen(QColor(0xCD, 0xE2, 0xFC), 2.2);
        p.setPen(pen);
        p.drawLine(QPointF(6, 10.5), QPointF(9, 14));
        p.drawLine(QPointF(9, 14), QPointF(14.5, 6));
    }
}

void msCheckClass::mousePressEvent(QMouseEvent*) {
    // The value flips before Clicked, so a connected slot reads the new state.
    SetValue(!mValue);
    emit Clicked();
}

// ------------------------------------------------------------------ MChannelClass

MChannelClass::MChannelClass(QWidget* parent) : QWidget(parent) { resize(110, 18); }

void MChannelClass::SetChannel(int n) {
    // Any non-zero n is shown as given without a range check; 5 shows "Channel 5".
    Cap = n == 0 ? QStringLiteral("All Channels") : QStringLiteral("Channel ") + QString::number(n);
    update();
}

void MChannelClass::popUp(const QPoint& globalPos) {
    QList<toolkit::MenuEntry> entries;
    entries.append({QStringLiteral("All Channels"), 0, false});
    for (int n = 1; n <= 16; ++n) entries.append({QStringLiteral("Channel ") + QString::number(n), n, false});
    const std::optional<int> chosen = toolkit::popUpMenu(entries, globalPos);
    // A closed menu or a tag outside 0..16 changes nothing and emits nothing.
    if (!chosen || *chosen < 0 || *chosen > 16) return;
    // Changed fires before SetChannel, so a slot still sees the old Cap.
    emit Changed(*chosen);
    SetChannel(*chosen);
}

void MChannelClass::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(0xCD, 0xE2, 0xFC));
    p.drawText(rect().adjusted(6, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft, Cap);
    // A small arrow tells that a menu opens here.
    const int x = width() - 11;
    // On the 110 x 18 default size the arrow is a 7-wide, 4-tall downward triangle starting at x =
    // 99, y = 7.
    const int y = height() / 2 - 2;
    p.setBrush(QColor(0xCD, 0xE2, 0xFC));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 7, y), QPoint(x + 3, y + 4)}));
}

void MChannelClass::mousePressEvent(QMouseEvent* e) { popUp(e->globalPosition().toPoint()); }

}  // namespace midi_io
