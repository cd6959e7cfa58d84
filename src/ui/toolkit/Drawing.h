#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

class QPainter;

// Small drawing helpers shared by the drawn controls.
namespace toolkit {

// Text sizes are given in points of a 72-dpi screen, so one point is one pixel and
// baselines land where the layouts put them on every screen.
QFont font(const QString& family, int size, bool bold = false);

// Draws text on one line with its baseline's left end at (x, y). Empty text or a
// size below 1 draws nothing.
void drawText(QPainter& g, const QString& text, double x, double y);
int textWidth(const QFont& f, const QString& text);

// The absolute brightness change of the picture functions: adds delta to each
// colour channel (clamped), leaving transparency alone.
void brightness(QImage& img, int delta);

// 24-bit RGB value to a colour.
inline QColor rgb(unsigned v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// Marks "not in a control array" for controls that report their index.
constexpr int64_t kNoIndex = -2147483648LL;

}  // namespace toolkit
