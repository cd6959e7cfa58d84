/*
 * Draws a key zone as a bright strip over a dark keyboard picture of the 128 notes and hands the
 * result to a host painter. Set_KeyZone clamps and stores the zone, MakeZones rebuilds the private
 * 269 by 18 picture from it, and that picture is then scaled onto the host's painter; Paint
 * repeats this with the stored keys. keyLeft and keyRight turn a note into a pixel offset: 25 per
 * octave plus an entry of the twelve-step tables.
 */
#include "ui/params/ZoneKeyClass_V.h"

#include <algorithm>

#include "ui/params/ParamServices.h"

namespace {
constexpr int64_t kLeftEdge[12] = {0, 3, 5, 8, 9, 10, 13, 15, 19, 21, 22, 25};
constexpr int64_t kRightEdge[12] = {0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26};
int64_t clampKey(int64_t k) { return std::clamp<int64_t>(k, 0, 127); }
}  // namespace

int64_t ZoneKeyClass_V::keyLeft(int64_t key) {
    key = clampKey(key);
    // For key 13, octave 1 gives 25 and step 1 adds kLeftEdge[1] = 3, so 28. The highest note,
    // 127, ends at keyRight 10 * 25 + 16 = 266, inside the 269-pixel width.
    return (key / 12) * 25 + kLeftEdge[key % 12];
}

int64_t ZoneKeyClass_V::keyRight(int64_t key) {
    key = clampKey(key);
    return (key / 12) * 25 + kRightEdge[key % 12];
}

// The width and height arguments are ignored; the picture is always 269 by 18.
void ZoneKeyClass_V::Constructor(int64_t left, int64_t top, int64_t, int64_t, bool visible) {
    Left = left;
    Top = top;
    Width = 269;
    Height = 18;
    Visible = visible;
    ImageX = QImage(int(Width), int(Height), QImage::Format_ARGB32_Premultiplied);
    ImageX.fill(Qt::transparent);
}

void ZoneKeyClass_V::MakeZones() {
    if (ImageX.isNull()) return;
    // Keys outside the 128 MIDI notes would index past the key table.
    const int64_t l = clampKey(KeyL), r = clampKey(KeyR);
    const int64_t x0 = keyLeft(l);
    // Keys 12 to 14 give x0 = 25 and w = 31 - 25 = 6.
    const int64_t w = keyRight(r) - x0;
    QPainter p(&ImageX);
    // The dark keyboard is drawn before the empty-zone test, so a zone with KeyR below KeyL still
    // shows a whole dark keyboard.
    p.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("uOct127drk.bmp")));
    if (r < l || w < 1) return;
    QImage part(int(w), 18, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    {
        QPainter q(&part);
        // The bright picture is shifted left by x0 into a strip only w wide, so only the zone's
        // columns of it land at x0.
        q.drawImage(QPoint(int(-x0), 0), ParamServices::picture(QStringLiteral("uOct127.bmp")));
    }
    p.drawImage(QPoint(int(x0), 0), part);
}

void ZoneKeyClass_V::Set_KeyZone(int64_t low, int64_t high, QPainter* g, float scale) {
    KeyL = clampKey(low);
    KeyR = clampKey(high);
    mValueL = KeyL;
    mValueR = KeyR;
    if (!Visible) return;
    MakeZones();
    if (ImageX.isNull() || !g) return;
    // Position and size are both multiplied by the same scale.
    const QImage scaled = ImageX.scaled(int(Width * scale), int(Height * scale),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    g->drawImage(QPointF(double(Left) * scale, double(Top) * scale), scaled);
}

void ZoneKeyClass_V::Paint(QPainter* g, float scale) {
    if (Visible) Set_KeyZone(KeyL, KeyR, g, scale);
}

bool ZoneKeyClass_V::IsMe(int64_t x, int64_t y) const {
    // The comparisons are strict: a point on the border is outside, and a hidden zone is never
    // hit.
    return Visible && Left < x && x < Left + Width && Top < y && y < Top + Height;
}
