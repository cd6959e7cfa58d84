/*
 * Paints the panel legend onto the panel artwork. pieceOf maps a group to its rectangle of the
 * artwork. withLegend draws each group's frame and name there, then walks the 512 parameter
 * descriptors and, by control type, either centres a caption below the control or prints an LED
 * list through printStrip from the kStrips table. Font and pen are set again before each kind of
 * text, because printStrip leaves a smaller font behind.
 */
#include "ui/params/ParamArtwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "params/Zuruzov_DA1_Module.h"

namespace ParamArtwork {

namespace {

using Zuruzov_DA1_Module::GrpHEIGHT;
using Zuruzov_DA1_Module::GrpLEFT;
using Zuruzov_DA1_Module::GrpTOP;
using Zuruzov_DA1_Module::GrpWIDTH;

const QColor kLegend(0xD8, 0xD8, 0xD0);
const QColor kTitle(0xF0, 0xB0, 0x50);

QFont font(int px, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Centres horizontally on cx only; baseline is where the text sits, not its vertical middle.
void centred(QPainter& p, const QString& text, double cx, double baseline) {
    const int w = p.fontMetrics().horizontalAdvance(text);
    p.drawText(QPointF(cx - w / 2.0, baseline), text);
}

// Corner of an LED list's background and the place of the LED of value v.
struct Strip {
    int64_t type;
    QPoint corner;
    QPoint (*led)(int64_t v);
};
// One row per LED-list control type; a type with no row gets no LEDs or labels. Example: type 306
// with v 2 puts the LED at (306 + 3, 28 + 37), that is (309, 65).
const Strip kStrips[] = {
    {305, {380, 14}, [](int64_t v) { return QPoint(4, int(16 * v + 2)); }},
    {306, {306, 28}, [](int64_t v) { return QPoint(3, int(17 * v + 3)); }},
    {307, {764, 620}, [](int64_t v) { return QPoint(4, int(18 * v)); }},
    {308, {140, 616}, [](int64_t v) { return QPoint(4, int(16 * v + 2)); }},
    {309, {78, 14}, [](int64_t v) {
         // Type 309 has two columns: values below 5 at x 68 with labels on their left, the rest at
         // x 86 starting again from the top, so v 6 sits at (86, 18).
         return v < 5 ? QPoint(68, int(16 * v + 2)) : QPoint(86, int(16 * (v - 5) + 2));
     }},
};

void printStrip(QPainter& p, const ParamDescriptor& d, const Strip& s, const QImage& unlit) {
    // Every value from Min to Max inclusive gets an unlit 10-by-10 LED; a Min above Max prints
    // nothing.
    for (int64_t v = d.Min; v <= d.Max; ++v) p.drawImage(QRect(s.corner + s.led(v), QSize(10, 10)), unlit);
    p.setFont(font(9));
    p.setPen(kLegend);
    for (int64_t v = d.Min; v <= d.Max; ++v) {
        const QString text = Zuruzov_DA1_Module::SndValDes(d.Param, v).toUpper();
        const QPoint led = s.corner + s.led(v);
        if (s.type == 309 && v < 5) {
            const int w = p.fontMetrics().horizontalAdvance(text);
            // Left-column labels end 4 pixels before their LED; the +9 puts the baseline near the
            // bottom of the 10-pixel LED.
            p.drawText(QPoint(led.x() - 4 - w, led.y() + 9), text);
        } else {
            p.drawText(QPoint(led.x() + 14, led.y() + 9), text);
        }
    }
}

}  // namespace

QRect pieceOf(int64_t g) {
    // A group outside the table gives an empty rectangle, which withLegend skips.
    if (g < 0 || g >= int64_t(GrpLEFT.size())) return {};
    const auto at = [g](const auto& t) { return int(t[size_t(g)]); };
    QPoint origin(at(GrpLEFT), at(GrpTOP) + 100);
    // Group 15 and groups 17..19 come from the top rows without the 100-row shift; 17..19 are
    // moved left by group 17's own left, so group 17 starts at x 0.
    if (g == 15) origin = {856, at(GrpTOP)};
    else if (g == 17 || g == 18 || g == 19) origin = {at(GrpLEFT) - int(GrpLEFT[17]), at(GrpTOP)};
    return {origin, QSize(at(GrpWIDTH), at(GrpHEIGHT))};
}

QImage withLegend(QImage plain, const QImage& unlitLed) {
    // A null input stays null and is returned before any painting.
    QImage img = std::move(plain).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);

    for (int g = 1; g <= 19; ++g) {
        const QRect piece = pieceOf(g);
        if (piece.isEmpty()) continue;
        const QPoint o = piece.topLeft();
        const int w = piece.width(), h = piece.height();
        p.setPen(QPen(QColor(0x0A, 0x0B, 0x0C), 1));
        p.setBrush(Qt::NoBrush);
        // Two nested one-pixel rounded outlines, dark outside and lighter inside, offset by half a
        // pixel so each line covers whole pixels.
        p.drawRoundedRect(QRectF(o.x() + 1.5, o.y() + 1.5, w - 3, h - 3), 4, 4);
        p.setPen(QPen(QColor(0x4A, 0x4E, 0x54), 1));
        p.drawRoundedRect(QRectF(o.x() + 2.5, o.y() + 2.5, w - 5, h - 5), 4, 4);
        p.setFont(font(10, true));
        p.setPen(kTitle);
        p.drawText(QPoint(o.x() + 8, o.y() + 13), Zuruzov_DA1_Module::GrpName[size_t(g)]);
    }

    for (int i = 0; i < 512; ++i) {
        const ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(i)];
        const int g = int(d.Group);
        // Hidden, ungrouped or zero-sized descriptors have no place in a piece, so they get no
        // legend.
        if (!d.Visible || g < 1 || g > 19 || d.Width <= 0 || d.Height <= 0) continue;
        const QPoint o = pieceOf(g).topLeft();
        const double cx = o.x() + d.Left + d.Width / 2.0;
        const double below = o.y() + d.Top + d.Height + 10;
        p.setFont(font(10));
        p.setPen(kLegend);
        switch (d.CntType) {
            case 3:  // the tall effect knobs print their own, changing captions
                // Type-3 knobs of groups 6 and 13 that are 66 pixels or taller are skipped; every
                // other type-3 knob gets its caption.
                if ((g != 6 && g != 13) || d.Height < 66) centred(p, d.Caption, cx, below);
                break;
            case 0:
            case 102:  // its own caption falls below its picture
            case 101:
                centred(p, d.Caption, cx, below);
                break;
            default:
                for (const Strip& s : kStrips) {
                    if (s.type != d.CntType) continue;
                    printStrip(p, d, s, unlitLed);
                    p.setFont(font(10));
                    p.setPen(kLegend);
                    const QString cap = d.Caption;
                    const int cw = p.fontMetrics().horizontalAdvance(cap);
                    // The list's caption is right-aligned to the control's right edge, 2 pixels
                    // above its top.
                    const int right = int(o.x() + d.Left + d.Width);
                    p.drawText(QPoint(right - cw, int(o.y() + d.Top) - 2), cap);
                }
                break;
        }
    }
    return img;
}

}  // namespace ParamArtwork
