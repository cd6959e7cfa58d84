// The editor's own artwork, drawn in code: a dark hardware panel, brushed-metal
// buttons and warm LED colours. Every picture is drawn at the size listed in the
// picture table; tools/draw_pictures writes them out as files for a look.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/MappedMemory.h"
#include "ui/toolkit/Pictures.h"

namespace toolkit::pictures {
namespace {

// Palette shared by every picture.
const QColor kPanel(0x1d, 0x20, 0x25);
const QColor kPanelDeep(0x15, 0x17, 0x1b);
const QColor kPanelEdge(0x33, 0x37, 0x3e);
const QColor kMetalHi(0xdc, 0xde, 0xe0);
const QColor kMetalLo(0x9c, 0xa1, 0xa8);
const QColor kGraphiteHi(0x6a, 0x6f, 0x78);
const QColor kGraphiteLo(0x2c, 0x2f, 0x35);
const QColor kAmber(0xff, 0xae, 0x2e);
const QColor kAmberDeep(0xe0, 0x6a, 0x10);
const QColor kLedOff(0x3a, 0x26, 0x18);
const QColor kRed(0xff, 0x4a, 0x2a);

// Small deterministic noise so the art is the same on every run.
uint32_t hash(uint32_t x) {
    // Mixes every input bit into every output bit, so neighbouring inputs give unrelated outputs,
    // and the same input always gives the same output.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Folds the seed and the two coordinates into one hash, then maps it onto -amp..amp: the remainder
// by 2*amp+1 gives 0..2*amp. With amp 3 the result is -3..3; with amp 0 it is always 0.
int noise(uint32_t seed, int a, int b, int amp) {
    return static_cast<int>(hash(seed * 73856093U ^ static_cast<uint32_t>(a) * 19349663U ^
                                 static_cast<uint32_t>(b) * 83492791U) %
                            static_cast<uint32_t>(2 * amp + 1)) -
           amp;
}

// Clamping to 254 keeps every shaded colour off pure white, which whiteKeyed and the stored
// pictures use to mean "not drawn".
QColor shade(const QColor& c, int d) {
    auto cl = [](int v) { return std::clamp(v, 0, 254); };  // never pure white
    return QColor(cl(c.red() + d), cl(c.green() + d), cl(c.blue() + d), c.alpha());
}

QImage blank(int w, int h, const QColor& fill = Qt::transparent, QImage::Format format = QImage::Format_ARGB32) {
    QImage img = MappedMemory::image(w, h, format);
    // A fill of fully transparent black is skipped. Any other colour, including white for masks,
    // is written over the whole picture.
    if (fill.rgba() != 0) img.fill(fill);  // it starts transparent
    return img;
}

// Horizontal streaks over a vertical gradient: the brushed look. Streaks depend on
// the row only, so two pieces drawn with the same seed join without a seam.
// The panel sheets are a million pixels each: plain integer work per pixel, with the
// grain computed once for each run of 7 pixels that shares it. The picture may hold
// only a piece of r: its pixel (0, 0) is the point `origin` of r's coordinates; only
// the part of r inside `only` is drawn.
void brushed(QImage& img, const QRect& r, const QColor& top, const QColor& bottom, int amp,
             uint32_t seed, QPoint origin = QPoint(), const QRect& only = QRect(0, 0, INT_MAX, INT_MAX)) {
    auto cl = [](int v) { return std::clamp(v, 0, 254); };  // as shade(): never pure white
    // The area is worked out in r's coordinates: the picture's own rectangle is moved by origin
    // first. Rows and columns outside the picture or outside `only` are never visited.
    const QRect area = r & img.rect().translated(origin) & only;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // t runs from 0 on r's top row to 1 on its bottom row, in r's coordinates, so a piece
        // shades exactly like the whole. For a 900-row sheet, row 450 gives t = 450/899, about
        // 0.5. A one-row r uses 0 to avoid dividing by zero.
        const double t = r.height() > 1 ? double(y - r.top()) / (r.height() - 1) : 0.0;
        const int red = int(top.red() + (bottom.red() - top.red()) * t);
        const int green = int(top.green() + (bottom.green() - top.green()) * t);
        const int blue = int(top.blue() + (bottom.blue() - top.blue()) * t);
        // One shift for the whole row makes the streaks. Because it depends only on seed and y,
        // every piece drawn with the same seed gets the same shift on the same row.
        const int rowShift = noise(seed, 0, y, amp);
        // The row is stored at y - origin.y() in the picture; the same shift is applied to x
        // below.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y - origin.y()));
        for (int x = area.left(); x <= area.right();) {
            // The finer grain is the noise of the 7-pixel column block, halved. With amp 3 the
            // grain noise spans -2..2 and halves to -1..1, so d lies in -4..4.
            const int d = rowShift + noise(seed, x / 7, y, amp / 2 + 1) / 2;
            const QRgb pixel = qRgba(cl(red + d), cl(green + d), cl(blue + d), 255);
            // Runs end on multiples of 7 in r's coordinates, so a piece that starts mid-block
            // still matches the whole. From x = 10 the first run ends at 13, then 14..20, and so
            // on; from x = 0 it is 0..6.
            const int end = std::min(area.right(), x / 7 * 7 + 6);
            for (; x <= end; ++x) line[x - origin.x()] = pixel;
        }
    }
}

// A panel sheet of `size`, or the piece of it that `img` holds from `origin` on; only
// its part inside `only` when given.
void panelSheet(QImage& img, uint32_t seed, QSize size = QSize(), QPoint origin = QPoint(),
                const QRect& only = QRect(0, 0, INT_MAX, INT_MAX)) {
    // With no size given the sheet is the picture itself. drawArtPiece and drawSheetRows pass
    // kPanelSheetSize so that the shading spreads over the full sheet.
    const QRect sheet(QPoint(), size.isValid() ? size : img.size());
    brushed(img, sheet, shade(kPanel, 4), shade(kPanel, -3), 3, seed, origin, only);
}

// Only these two pictures go through the piecewise sheet drawing in drawArtPiece and
// drawSheetRows.
bool isPanelSheet(const QString& name) { return name == QLatin1String("ParGBack") || name == QLatin1String("da1_back"); }
// Each sheet keeps one fixed seed, so a piece and the whole sheet drawn with the same name produce
// the same pixels.
uint32_t sheetSeed(const QString& name) { return name == QLatin1String("ParGBack") ? 1 : 2; }
// The panel sheets' shading runs over this whole size; a smaller sheet is its top left.
constexpr QSize kPanelSheetSize(1280, 900);

// Rounded outline clip helper: paints outside a rounded rect transparent.
void roundOff(QImage& img, const QRectF& r, double radius) {
    // The mask starts fully transparent, so after the rounded rectangle is painted black its alpha
    // is 0 outside the shape, full inside and partial on the antialiased edge.
    QImage mask = blank(img.width(), img.height());
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawRoundedRect(r, radius, radius);
    }
    QPainter p(&img);
    // DestinationIn keeps the picture's pixels only where the mask is opaque. The corners outside
    // the rounded rectangle become transparent, and the edge pixels are faded by the mask's alpha.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
}

// A button face: brushed metal with a dark rim. left/right say which ends are
// rounded, so a long left part and a short right end make one button.
QImage buttonFace(int w, int h, const QColor& hi, const QColor& lo, bool left, bool right,
                  uint32_t seed, const QColor& rim) {
    QImage img = blank(w, h);
    // The whole face gets the brushed gradient with amplitude 4, before the light and rim lines
    // are drawn over it.
    brushed(img, img.rect(), hi, lo, 4, seed);
    {
        QPainter p(&img);
        p.setPen(shade(hi, 20));
        // The highlight and shadow lines stop 2 pixels short of a rounded end, so they stay inside
        // the curve of the corner.
        p.drawLine(left ? 2 : 0, 1, right ? w - 3 : w - 1, 1);  // top light
        p.setPen(shade(lo, -25));
        p.drawLine(left ? 2 : 0, h - 2, right ? w - 3 : w - 1, h - 2);  // bottom shadow
        p.setPen(rim);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, h - 1, w - 1, h - 1);
        if (left) p.drawLine(0, 0, 0, h - 1);
        if (right) p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    const double ext = 6.0;
    // A straight end is pushed 6 pixels past the picture's edge, so its rounded corners fall
    // outside the picture and the edge stays square. With w = 100, left rounded and right
    // straight, r is (0, 0, 106, h).
    QRectF r(left ? 0 : -ext, 0, w + (left ? 0 : ext) + (right ? 0 : ext), h);
    roundOff(img, r, 3.0);
    return img;
}

void led(QPainter& p, const QPointF& c, double r, bool on, const QColor& hue = kAmber) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0b, 0x0b, 0x0c), 1.0));
    p.setBrush(QColor(0x0b, 0x0b, 0x0c));
    // A near-black ring 0.8 pixels wider than the lamp is drawn first, as its bezel.
    p.drawEllipse(c, r + 0.8, r + 0.8);
    // The gradient's centre is moved up and left of the lamp's centre, so the bright spot sits
    // like a reflection and the far edge darkens.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.3);
    if (on) {
        g.setColorAt(0.0, QColor(0xff, 0xf0, 0xc0));
        g.setColorAt(0.35, hue);
        // A lit lamp runs from a pale centre through the hue to the hue darkened by 110, which
        // clamps toward black.
        g.setColorAt(1.0, shade(hue, -110));
    } else {
        g.setColorAt(0.0, shade(kLedOff, 40));
        g.setColorAt(1.0, shade(kLedOff, -25));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Transparent pictures are stored with white for "not drawn": flatten the alpha.
QImage whiteKeyed(const QImage& src) {
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // Faint pixels, with alpha under 110, become opaque white, the stored mark for "not
            // drawn". Every other pixel is made opaque.
            if (qAlpha(c) < 110) {
                line[x] = 0xFFFFFFFF;
            } else {
                const int a = qAlpha(c);
                // blend the edge against the dark panel, never against white
                auto mix = [a](int v, int bg) { return std::min(254, (v * a + bg * (255 - a)) / 255); };
                line[x] = qRgb(mix(qRed(c), kPanel.red()), mix(qGreen(c), kPanel.green()),
                               mix(qBlue(c), kPanel.blue()));
            }
        }
    }
    return out;
}

QImage lampSwitch(int w, int h, bool on, const QColor& hue, int kind) {
    // kind 0: rocker with lamp, 1: square push key with lamp, 2: lamp only,
    // 3: play key, 4: record key, 5: large key unlit
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The body sits on half-pixel coordinates so its 1-pixel outline falls on whole pixels instead
    // of being smeared over two.
    const QRectF body(0.5, 0.5, w - 1.0, h - 1.0);
    if (kind != 2) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, on ? kGraphiteHi : shade(kGraphiteHi, -12));
        g.setColorAt(1, kGraphiteLo);
        p.setPen(QPen(QColor(0x0c, 0x0c, 0x0e), 1));
        p.setBrush(g);
        p.drawRoundedRect(body, 4, 4);
        p.setPen(QPen(shade(kGraphiteHi, 25), 1));
        p.drawLine(QPointF(4, 1.5), QPointF(w - 4, 1.5));
    }
    // The lamp radius follows the shorter side: 0.2 of it on a switch, 0.36 for a bare lamp. For a
    // 40 x 20 switch, r is 4.
    const double r = std::min(w, h) * (kind == 2 ? 0.36 : 0.2);
    if (kind == 0) {
        // rocker: lamp on the left, a slot on the right side showing the position
        led(p, QPointF(r + 5, h / 2.0), r, on, hue);
        QRectF slot(w * 0.5, h * 0.3, w * 0.4, h * 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0e, 0x0f, 0x11));
        p.drawRoundedRect(slot, 3, 3);
        // The knob is a square as tall as the slot. It sits at the slot's right end when on and at
        // its left end when off.
        QRectF knob(on ? slot.right() - slot.height() : slot.left(), slot.top(), slot.height(), slot.height());
        QLinearGradient kg(knob.topLeft(), knob.bottomLeft());
        kg.setColorAt(0, kMetalHi);
        kg.setColorAt(1, kMetalLo);
        p.setBrush(kg);
        p.drawRoundedRect(knob, 2, 2);
    } else if (kind == 1) {
        led(p, QPointF(w / 2.0, h / 2.0), r, on, hue);
    } else if (kind == 2) {
        // A bare lit lamp gets a soft halo in its own hue, from alpha 140 at the centre to 0 at
        // the picture's half width.
        QRadialGradient halo(QPointF(w / 2.0, h / 2.0), w / 2.0);
        if (on) {
            halo.setColorAt(0, QColor(hue.red(), hue.green(), hue.blue(), 140));
            halo.setColorAt(1, QColor(hue.red(), hue.green(), hue.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(QRectF(0, 0, w, h));
        }
        led(p, QPointF(w / 2.0, h / 2.0), r, on, hue);
    } else {
        // The play key turns amber when on and grey otherwise. The record key is always red. The
        // large key's brush is replaced below with its own fixed colour.
        const QColor ink = (kind == 4 || on) ? (kind == 4 ? kRed : kAmber) : QColor(0x8a, 0x8d, 0x92);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const double cx = w / 2.0, cy = h / 2.0;
        if (kind == 3) {
            QPainterPath tri;
            tri.moveTo(cx - 5, cy - 6);
            tri.lineTo(cx + 6, cy);
            tri.lineTo(cx - 5, cy + 6);
            tri.closeSubpath();
            p.drawPath(tri);
        } else if (kind == 4) {
            led(p, QPointF(cx, cy), 6, true, kRed);
        } else {
            p.setBrush(QColor(0x55, 0x30, 0x2a));
            p.drawEllipse(QPointF(cx, cy), 6, 6);
        }
    }
    p.end();
    // Flattening turns the transparent corners outside the rounded body into the white "not drawn"
    // colour.
    return whiteKeyed(img);
}

// A fixed 28 x 31 round metal button. The triangle points left or right around the centre (14,
// 15.5); its tip lies 6 pixels out and its base 4 pixels back.
QImage arrowButton(bool left) {
    QImage img = blank(28, 31);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(11, 10), 18);
    g.setColorAt(0, kMetalHi);
    g.setColorAt(1, kMetalLo);
    p.setPen(QPen(QColor(0x15, 0x16, 0x18), 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 3, 25, 25));
    QPainterPath tri;
    const double cx = 14, cy = 15.5;
    if (left) {
        tri.moveTo(cx - 6, cy);
        tri.lineTo(cx + 4, cy - 7);
        tri.lineTo(cx + 4, cy + 7);
    } else {
        tri.moveTo(cx + 6, cy);
        tri.lineTo(cx - 4, cy - 7);
        tri.lineTo(cx - 4, cy + 7);
    }
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x28, 0x2c));
    p.drawPath(tri);
    p.end();
    return whiteKeyed(img);
}

QImage scrollEnd(int w, int h, int dir) {
    // dir 0 up, 1 down, 2 left, 3 right
    QImage img = blank(w, h);
    brushed(img, img.rect(), kGraphiteHi, kGraphiteLo, 3, 11);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x10, 0x11, 0x13));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    QPainterPath tri;
    const double cx = w / 2.0, cy = h / 2.0;
    // Any dir other than 0, 1 or 2 falls to the default and points right.
    switch (dir) {
    case 0: tri.moveTo(cx, cy - 3); tri.lineTo(cx + 4, cy + 2.5); tri.lineTo(cx - 4, cy + 2.5); break;
    case 1: tri.moveTo(cx, cy + 3); tri.lineTo(cx + 4, cy - 2.5); tri.lineTo(cx - 4, cy - 2.5); break;
    case 2: tri.moveTo(cx - 3, cy); tri.lineTo(cx + 2.5, cy - 4); tri.lineTo(cx + 2.5, cy + 4); break;
    default: tri.moveTo(cx + 3, cy); tri.lineTo(cx - 2.5, cy - 4); tri.lineTo(cx - 2.5, cy + 4); break;
    }
    tri.closeSubpath();
    p.drawPath(tri);
    p.end();
    return whiteKeyed(img);
}

QImage thumb(int w, int h, bool vertical) {
    QImage img = blank(w, h);
    if (vertical) {
        // streaks run along the thumb
        QImage t = blank(h, w);
        brushed(t, t.rect(), kMetalHi, kMetalLo, 4, 5);
        QTransform rot;
        rot.rotate(90);
        img = t.transformed(rot);
    } else {
        brushed(img, img.rect(), kMetalHi, kMetalLo, 4, 5);
    }
    QPainter p(&img);
    p.setPen(QColor(0x22, 0x24, 0x28));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QColor(0x5a, 0x5e, 0x64));
    for (int k = -1; k <= 1; ++k) {
        if (vertical)
            p.drawLine(4, h / 2 + 3 * k, w - 5, h / 2 + 3 * k);
        else
            p.drawLine(w / 2 + 3 * k, 4, w / 2 + 3 * k, h - 5);
    }
    return img;
}

// Black-key places of each white key, for the key pictures: offsets of the
// octave's white and black keys in pixels.
QImage pianoKey(QChar name, bool down) {
    // 'S' is the black key: 11 x 63 and fully opaque, with a lighter patch near its bottom only
    // when it is up.
    if (name == QLatin1Char('S')) {
        QImage img = blank(11, 63);
        QPainter p(&img);
        QLinearGradient g(0, 0, 11, 0);
        g.setColorAt(0, down ? QColor(0x4a, 0x3a, 0x2c) : QColor(0x26, 0x27, 0x2a));
        g.setColorAt(0.5, down ? QColor(0x6a, 0x50, 0x38) : QColor(0x3a, 0x3c, 0x40));
        g.setColorAt(1, down ? QColor(0x3a, 0x2c, 0x22) : QColor(0x15, 0x16, 0x18));
        p.fillRect(img.rect(), g);
        p.setPen(QColor(0x05, 0x05, 0x06));
        p.drawRect(0, 0, 10, 62);
        if (!down) p.fillRect(2, 54, 7, 7, QColor(0x4c, 0x4f, 0x55));
        p.end();
        return img;  // black keys are fully opaque
    }
    static const char* whites = "CDEFGAB";
    static const int whiteOff[7] = {0, 18, 36, 54, 72, 90, 108};
    static const int blackOff[5] = {10, 32, 65, 84, 104};
    // The white key's letter is looked up in "CDEFGAB". A letter not found gives -1, and the key
    // is then cut like C.
    const int idx = int(QByteArray(whites).indexOf(char(name.toLatin1())));
    const int h = 92;
    QImage img = blank(18, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, down ? QColor(0xd8, 0xc4, 0xa4) : QColor(0xf2, 0xef, 0xe6));
    g.setColorAt(1, down ? QColor(0xc8, 0xaa, 0x80) : QColor(0xe2, 0xdd, 0xd0));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0x55, 0x55, 0x58));
    p.drawLine(17, 0, 17, h - 1);
    p.drawLine(0, h - 1, 17, h - 1);
    p.setPen(QColor(0xbb, 0xb8, 0xb0));
    p.drawLine(0, down ? h - 2 : h - 4, 16, down ? h - 2 : h - 4);
    p.end();
    // the black keys' places stay white (see-through)
    const int x0 = idx >= 0 ? whiteOff[idx] : 0;
    for (int b : blackOff) {
        for (int x = std::max(b, x0); x < std::min(b + 11, x0 + 18); ++x)
            for (int y = 0; y < 63; ++y) img.setPixel(x - x0, y, 0xFFFFFFFF);
    }
    return img;
}

QImage miniKeyboard(int w, int h, bool dark) {
    QImage img = blank(w, h, dark ? QColor(0x2a, 0x2b, 0x2e) : QColor(0xee, 0xea, 0xe0));
    QPainter p(&img);
    // Each octave is 25 pixels wide, with seven white-key lines at multiples of 25/7 and the
    // pattern repeated until it passes w.
    const double oct = 25.0;
    const QColor line = dark ? QColor(0x14, 0x14, 0x16) : QColor(0x60, 0x60, 0x64);
    const QColor black = dark ? QColor(0x0c, 0x0c, 0x0d) : QColor(0x22, 0x23, 0x26);
    for (double o = 0; o < w; o += oct) {
        for (int k = 0; k < 7; ++k) {
            const int x = int(o + k * oct / 7.0);
            p.setPen(line);
            p.drawLine(x, 0, x, h - 1);
        }
        for (double bx : {1.0, 2.0, 4.0, 5.0, 6.0}) {
            const double x = o + bx * oct / 7.0 - 1.1;
            p.fillRect(QRectF(x, 0, 2.2, h * 0.6), black);
        }
        if (!dark) {
            p.setPen(kAmberDeep);
            p.drawLine(int(o), h - 1, int(o + 2), h - 1);  // C marks
        }
    }
    p.setPen(line);
    p.drawLine(0, h - 1, w - 1, h - 1);
    return img;
}

QImage seqKeys() {
    // one octave stood on its side: 12 notes of 10 pixels, low notes at the bottom
    QImage img = blank(27, 120, QColor(0xec, 0xe8, 0xde));
    QPainter p(&img);
    static const bool isBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    for (int n = 0; n < 12; ++n) {
        // Note n takes the 10 rows starting at 120 - 10(n+1): note 0 is rows 110..119 and note 11
        // is rows 0..9.
        const int y = 120 - 10 * (n + 1);
        if (isBlack[n]) p.fillRect(0, y + 1, 16, 8, QColor(0x22, 0x23, 0x26));
        // The line at the top edge of note 4 and of note 11 marks the two places in the octave
        // with no black key between white keys.
        if (n == 4 || n == 11) {
            p.setPen(QColor(0x80, 0x80, 0x84));
            p.drawLine(0, y, 26, y);
        }
    }
    p.setPen(QColor(0x55, 0x55, 0x58));
    p.drawLine(26, 0, 26, 119);
    p.setPen(kAmberDeep);
    p.drawLine(19, 115, 25, 115);  // the C of each octave
    return img;
}

// The two screens below are opaque: drawn premultiplied, the format a painter draws
// lines in many times faster, and handed out in the plain format with the same pixels.
QImage lcd(int w, int h) {
    // The picture is filled opaque at once, so the premultiplied pixels equal plain ones, and the
    // conversion at the end keeps them.
    QImage img = blank(w, h, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x1e, 0x12, 0x08));
    g.setColorAt(1, QColor(0x0e, 0x08, 0x04));
    p.fillRect(img.rect(), g);
    // faint pixel grid of a dot-matrix glass
    p.setPen(QColor(0x26, 0x18, 0x0c));
    // A line every third pixel, starting at 2, across and down, gives the dot-matrix grid.
    for (int x = 2; x < w; x += 3) p.drawLine(x, 0, x, h - 1);
    for (int y = 2; y < h; y += 3) p.drawLine(0, y, w - 1, y);
    // glass reflection
    QLinearGradient r(0, 0, 0, h / 2.0);
    r.setColorAt(0, QColor(255, 220, 170, 22));
    r.setColorAt(1, QColor(255, 220, 170, 0));
    p.fillRect(QRectF(0, 0, w, h / 2.0), r);
    p.setPen(QColor(0x05, 0x03, 0x02));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QColor(0x40, 0x2c, 0x1c));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage screenWithGrid(int w, int h, const QColor& top, const QColor& bottom, const QColor& grid, int step) {
    QImage img = blank(w, h, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.setPen(grid);
    // The grid starts one step in from each edge. The frame drawn afterwards covers the edges.
    for (int x = step; x < w; x += step) p.drawLine(x, 0, x, h - 1);
    for (int y = step; y < h; y += step) p.drawLine(0, y, w - 1, y);
    p.setPen(QColor(0x08, 0x09, 0x0a));
    p.drawRect(0, 0, w - 1, h - 1);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage walnut(int w, int h) {
    QImage img = blank(w, h);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Each column gets a sine grain that wavers with y and with a noise term that changes
            // every 9 rows. Per-pixel noise of up to 3 is added, and the sum shades a brown base
            // colour.
            const double grain = std::sin((x + 3.0 * std::sin(y / 23.0) + noise(3, x, y / 9, 1)) * 1.7);
            const int d = int(grain * 8) + noise(7, x, y, 3);
            line[x] = shade(QColor(0x3a, 0x24, 0x16), d).rgba();
        }
    }
    QPainter p(&img);
    p.setPen(QColor(0x14, 0x0c, 0x08));
    p.drawLine(0, 0, 0, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    return img;
}

QImage labelBox(int w, int h, bool rightEnd) {
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x0c, 0x0a, 0x08));
    g.setColorAt(1, QColor(0x1c, 0x16, 0x10));
    const double ext = 8;
    // The end that joins the other half is pushed 8 pixels out of the picture, so only the far end
    // shows rounded corners. For the right end, the rectangle starts at -8.
    QRectF r(rightEnd ? -ext : 0.5, 0.5, rightEnd ? w + ext - 0.5 : w + ext, h - 1);
    p.setPen(QPen(QColor(0x05, 0x05, 0x06), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QColor(0x3e, 0x40, 0x45));
    p.drawLine(QPointF(rightEnd ? 0 : 3, h - 0.5), QPointF(rightEnd ? w - 3 : w, h - 0.5));
    return img;
}

QImage knobBack(int w, int h, bool leftToRight) {
    QImage img = blank(w, h);
    panelSheet(img, 21);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A warm arc around the knob shows which way the filter sweeps. The picture is laid
    // behind the 54-pixel-wide cutoff knobs from its top left corner: the arc rings the
    // knob where the knob film puts it in those controls, 27 across and 20 down.
    const QPointF centre(27, 20);
    const double radius = 19;
    // The conical gradient starts at 225 degrees, the lower left. The arc below runs from -45
    // degrees counterclockwise through 270 degrees, in Qt's sixteenths of a degree, fading from a
    // to b along it.
    QConicalGradient g(centre, 225);
    const QColor a = leftToRight ? QColor(0x40, 0x2a, 0x14) : kAmberDeep;
    const QColor b = leftToRight ? kAmberDeep : QColor(0x40, 0x2a, 0x14);
    g.setColorAt(0, a);
    g.setColorAt(0.75, b);
    g.setColorAt(1, b);
    p.setPen(QPen(QBrush(g), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -45 * 16, 270 * 16);
    return img;
}

QImage ticks(int w, int h, bool asMask) {
    // tick rings for a row of knobs 64 pixels apart; as a mask black shows them
    QImage img = blank(w, h, asMask ? QColor(0xff, 0xff, 0xff) : QColor(0x8a, 0x8d, 0x92));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, !asMask);
    p.setPen(QPen(asMask ? Qt::black : QColor(0x8a, 0x8d, 0x92), 1.4));
    // A ring is drawn at x = 32 + 64k, y 34, while its centre lies inside the width. With w = 128,
    // rings at 32 and 96 are drawn; 160 stops the loop.
    for (int k = 0; k * 64 + 32 <= w; ++k) {
        const QPointF c(k * 64 + 32, 34);
        for (int t = 0; t <= 10; ++t) {
            // Eleven ticks step 27 degrees from 225 down to -45. The sine is negated because
            // screen y grows downward.
            const double ang = (225.0 - t * 27.0) * M_PI / 180.0;
            const QPointF u(std::cos(ang), -std::sin(ang));
            // Ticks 0, 5 and 10 reach out to radius 34; the others stop at 32.5. All of them start
            // at radius 30.
            p.drawLine(c + u * 30, c + u * (t % 5 == 0 ? 34 : 32.5));
        }
    }
    return img;
}

// The splash picture of the intro panel and the About window. The left column stays
// plain: the version line (baseline 160 at x 60), the credits area (31, 169, 166 x 82),
// the intro's notice line (baseline 262) and the About window's support texts and
// button (y 315 and below) are drawn over it.
QImage splash(bool mask) {
    const int w = 626, h = 380;
    // The mask is white with a black rounded rectangle over the whole picture, with corners of
    // radius 14.
    if (mask) {
        QImage m = blank(w, h, Qt::white);
        QPainter p(&m);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(0, 0, w, h), 14, 14);
        return m;
    }
    QImage img = blank(w, h);
    panelSheet(img, 99);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kPanelEdge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, w - 12, h - 12), 10, 10);
    QFont f(QStringLiteral("Arial"), 54, QFont::Bold);
    p.setFont(f);
    p.setPen(kAmber);
    p.drawText(QRect(40, 40, 300, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DA-1"));
    QFont f2(QStringLiteral("Arial"), 17);
    p.setFont(f2);
    p.setPen(QColor(0xc8, 0xcb, 0xd0));
    p.drawText(QRect(44, 112, 360, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Editor & Librarian"));
    // a row of knobs and lamps on the right: the instrument's face in miniature
    for (int k = 0; k < 4; ++k) {
        const QPointF c(300 + k * 78, 205);
        QRadialGradient rg(c - QPointF(6, 8), 30);
        rg.setColorAt(0, kGraphiteHi);
        rg.setColorAt(1, kGraphiteLo);
        p.setPen(QPen(QColor(0x0a, 0x0b, 0x0d), 2));
        p.setBrush(rg);
        p.drawEllipse(c, 26, 26);
        // The pointers step 70 degrees from -135, so the four knobs point from lower left toward
        // the right. With sin for x and -cos for y, angle 0 points straight up.
        const double a = (-135 + k * 70) * 3.14159265358979 / 180.0;
        p.setPen(QPen(kAmber, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(20 * std::sin(a), -20 * std::cos(a)));
    }
    // Eight lamps 34 pixels apart: the first five lit, the fifth of them red, the last three dark.
    for (int k = 0; k < 8; ++k) led(p, QPointF(306 + k * 34, 282), 4, k < 5, k == 4 ? kRed : kAmber);
    return img;
}

QImage lock() {
    QImage img = blank(24, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Two 12-pixel halves side by side: the left one grey and unlocked, the right one amber and
    // locked.
    for (int s = 0; s < 2; ++s) {
        const bool on = s == 1;
        const double ox = s * 12;
        p.setPen(QPen(on ? kAmber : QColor(0x8a, 0x8d, 0x92), 1.4));
        p.setBrush(Qt::NoBrush);
        // shackle: closed when on, lifted to one side when off
        QRectF shackle(ox + 3, on ? 1 : 0, 6, 7);
        p.drawArc(shackle, 0, 180 * 16);
        p.drawLine(QPointF(ox + 3, on ? 4.5 : 3.5), QPointF(ox + 3, 6));
        if (on) p.drawLine(QPointF(ox + 9, 4.5), QPointF(ox + 9, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(on ? kAmber : QColor(0x8a, 0x8d, 0x92));
        p.drawRoundedRect(QRectF(ox + 1.5, 5.5, 9, 6), 1.2, 1.2);
        p.setBrush(QColor(0x1d, 0x20, 0x25));
        p.drawEllipse(QPointF(ox + 6, 8.5), 1, 1);
    }
    return img;
}

QImage sendIcon() {
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0c, 0x0c, 0x0e), 1));
    QRadialGradient g(QPointF(6, 5), 10);
    g.setColorAt(0, kAmber);
    g.setColorAt(1, kAmberDeep);
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath arrow;
    arrow.moveTo(8, 3.5);
    arrow.lineTo(12.5, 8);
    arrow.lineTo(9.5, 8);
    arrow.lineTo(9.5, 12.5);
    arrow.lineTo(6.5, 12.5);
    arrow.lineTo(6.5, 8);
    arrow.lineTo(3.5, 8);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x14, 0x08));
    p.drawPath(arrow);
    return img;
}

QImage smallArrow(int w, int h, const QColor& c) {
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath a;
    // A left-pointing arrow: the tip is at x 1 mid-height, the head reaches 55% of the width, and
    // the shaft spans 32%..68% of the height to the right edge.
    a.moveTo(1, h / 2.0);
    a.lineTo(w * 0.55, 1);
    a.lineTo(w * 0.55, h * 0.32);
    a.lineTo(w - 1, h * 0.32);
    a.lineTo(w - 1, h * 0.68);
    a.lineTo(w * 0.55, h * 0.68);
    a.lineTo(w * 0.55, h - 1);
    a.closeSubpath();
    p.setPen(QPen(shade(c, -90), 1));
    p.setBrush(c);
    p.drawPath(a);
    p.end();
    return whiteKeyed(img);
}

QImage rectLed(int w, int h, bool on) {
    // The near-black fill remains as a 1-pixel frame around the gradient drawn inside it.
    QImage img = blank(w, h, QColor(0x0b, 0x0b, 0x0c));
    QPainter p(&img);
    QLinearGradient g(0, 1, 0, h - 1);
    if (on) {
        g.setColorAt(0, QColor(0xff, 0xd8, 0x90));
        g.setColorAt(0.5, kAmber);
        g.setColorAt(1, kAmberDeep);
    } else {
        g.setColorAt(0, shade(kLedOff, 20));
        g.setColorAt(1, shade(kLedOff, -15));
    }
    p.fillRect(QRect(1, 1, w - 2, h - 2), g);
    return img;
}

QImage roundLed(int w, int h, bool on, bool pressed = false) {
    QImage img = blank(w, h);
    QPainter p(&img);
    // The radius leaves 1.2 pixels at the shorter side, enough for led's bezel, which is 0.8 wider
    // than the lamp.
    const double r = std::min(w, h) / 2.0 - 1.2;
    led(p, QPointF(w / 2.0, h / 2.0), r, on, pressed ? kAmberDeep : kAmber);
    // A pressed lamp is drawn in the deeper amber and dimmed by a translucent black disc over it.
    if (pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), r, r);
    }
    return img;
}

// The slot of the pianos' wheels: a dark recess with a ribbed wheel face.
QImage wheelSlot(int w, int h) {
    QImage img = blank(w, h, QColor(0x29, 0x29, 0x29));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0a, 0x0a, 0x0b), 1));
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, QColor(0x16, 0x17, 0x1a));
    g.setColorAt(0.5, QColor(0x2e, 0x30, 0x35));
    g.setColorAt(1, QColor(0x12, 0x13, 0x15));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    p.setPen(QColor(0x3c, 0x3f, 0x45));
    // Ribs are drawn every 4 pixels from row 6 until 4 rows short of the bottom.
    for (int y = 6; y < h - 4; y += 4) p.drawLine(QPointF(3, y), QPointF(w - 3, y));
    return img;
}

// The wheels' thumb: a bright slab with an amber line across.
QImage wheelThumb(int w, int h) {
    QImage img = blank(w, h);
    brushed(img, img.rect(), kMetalHi, kMetalLo, 3, 11);
    QPainter p(&img);
    p.setPen(QColor(0x22, 0x24, 0x28));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QPen(kAmberDeep, 2));
    p.drawLine(1, h / 2, w - 2, h / 2);
    return img;
}

QImage listRow(int w, int h) {
    QImage img = blank(w, h);
    // A dark brushed strip with a lighter top line, so rows stacked one under another show a
    // divider.
    brushed(img, img.rect(), QColor(0x2b, 0x2e, 0x34), QColor(0x1f, 0x22, 0x27), 2, 41);
    QPainter p(&img);
    p.setPen(QColor(0x3c, 0x40, 0x47));
    p.drawLine(0, 0, w - 1, 0);
    return img;
}

QImage envArea(int w, int h) {
    return screenWithGrid(w, h, QColor(0x22, 0x3c, 0x3c), QColor(0x16, 0x28, 0x28), QColor(0x2e, 0x4c, 0x4a), 10);
}

}  // namespace

QImage drawArtPiece(const QString& file, const QRect& piece) {
    const PictureInfo* p = infoByFile(file);
    // Unknown files and pictures that are not panel sheets are drawn whole, and the piece is
    // copied out of them.
    if (!p || !isPanelSheet(p->name)) return drawArt(file).copy(piece);
    // Only the part of the piece inside the sheet's listed size is drawn; the rest of the piece
    // stays transparent.
    const QRect area = piece & QRect(0, 0, p->width, p->height);
    QImage img = blank(piece.width(), piece.height(), Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    // Passing piece.topLeft() as origin gives each pixel exactly the value it has at the same
    // place in the whole sheet. Shading over kPanelSheetSize makes a smaller sheet match the top
    // left of the large one.
    if (!area.isEmpty()) panelSheet(img, sheetSeed(p->name), kPanelSheetSize, piece.topLeft(), area);
    return img;
}

bool drawSheetRows(const QString& file, QImage& sheet, int first, int last) {
    const PictureInfo* p = infoByFile(file);
    // Refuses, and returns false, unless the file is a panel sheet and the given picture has
    // exactly the sheet's listed size.
    if (!p || !isPanelSheet(p->name) || sheet.size() != QSize(p->width, p->height)) return false;
    // Redraws rows first..last in place and leaves the other rows untouched. For first 100 and
    // last 149 the rectangle is (0, 100, width, 50).
    panelSheet(sheet, sheetSeed(p->name), kPanelSheetSize, QPoint(), QRect(0, first, sheet.width(), last - first + 1));
    return true;
}

QImage drawArt(const QString& file) {
    // The picture name is the file name up to its first dot; for example, "IledR0.bmp" gives
    // "IledR0".
    const QString base = file.section(QLatin1Char('.'), 0, 0);
    auto sized = [&](const QString& pictureName) -> QSize {
        const PictureInfo* p = info(pictureName);
        return p ? QSize(p->width, p->height) : QSize();
    };
    // the three lamp files are named without the last digit of the picture name
    QString name = base;
    // So "IledR0" is looked up as "IledR01", the name the lamp branches below test.
    if (base == QLatin1String("IledR0") || base == QLatin1String("IledR1") || base == QLatin1String("IledR2"))
        name = base + QLatin1Char('1');
    const PictureInfo* p = info(name);
    // The table's file must equal the requested file exactly. Any mismatch, or a name not in the
    // table, gives a null image.
    if (!p || p->file != file) return QImage();
    const int w = p->width, h = p->height;
    (void)sized;

    // Panel sheets are drawn whole here, at their listed size, but shaded over kPanelSheetSize
    // like the pieces.
    if (isPanelSheet(name)) {
        // Opaque: premultiplied is the same picture, and the format painters copy fastest.
        QImage img = blank(w, h, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
        panelSheet(img, sheetSeed(name), kPanelSheetSize);
        return img;
    }
    if (name == "side_img") return walnut(w, h);
    if (name == "EnvBkNew") return envArea(w, h);
    if (name == "EnvNew") return envArea(w, h);
    if (name == "Kticks") return ticks(w, h, false);
    if (name == "Kticks_m") return ticks(w, h, true);
    if (name == "morphpic")
        return screenWithGrid(w, h, QColor(0x1e, 0x14, 0x0c), QColor(0x10, 0x0a, 0x06), QColor(0x34, 0x24, 0x16), 20);
    if (name == "oLEDdj") return lcd(w, h);
    if (name == "Splash_Screen_Img") return splash(false);
    if (name == "Splash_Screen_Img_Mask") return splash(true);
    if (name == "libarr") return smallArrow(w, h, kAmber);
    if (name == "ArrowRedLeft") return smallArrow(w, h, kRed);
    if (name == "SeqKeyImg") return seqKeys();
    if (name == "uOct127") return miniKeyboard(w, h, false);
    if (name == "uOct127drk") return miniKeyboard(w, h, true);
    if (name == "Plistrow") return listRow(w, h);
    if (name == "SendPh_up") return sendIcon();
    // 201/202: bright brushed metal with black captions; 203: graphite with white ones
    if (name == "ButtSlvL" || name == "ButtSlvL18" || name == "msButtSlvL" || name == "msButtSlvL18")
        return buttonFace(w, h, kMetalHi, kMetalLo, true, false, h, QColor(0x2a, 0x2c, 0x30));
    if (name == "ButtSlvR" || name == "ButtSlvR18" || name == "msButtSlvR" || name == "msButtSlvR18")
        return buttonFace(w, h, kMetalHi, kMetalLo, false, true, h, QColor(0x2a, 0x2c, 0x30));
    if (name == "ButtDjL") return buttonFace(w, h, kGraphiteHi, kGraphiteLo, true, false, 77, QColor(0x0c, 0x0d, 0x0f));
    if (name == "ButtDjR") return buttonFace(w, h, kGraphiteHi, kGraphiteLo, false, true, 77, QColor(0x0c, 0x0d, 0x0f));
    if (name == "Arrowleft") return arrowButton(true);
    if (name == "Arrowright") return arrowButton(false);
    if (name == "lockBut") return lock();
    if (name == "IledR01") return roundLed(w, h, false);
    if (name == "IledR11") return roundLed(w, h, true);
    if (name == "IledR21") return roundLed(w, h, true, true);
    if (name == "LED_Rect0") return rectLed(w, h, false);
    if (name == "LED_Rect1") return rectLed(w, h, true);
    if (name == "FiltLED_0") return roundLed(w, h, false);
    if (name == "FiltLED_1") return roundLed(w, h, true);
    if (name == "LED_Ch0") return roundLed(w, h, false);
    if (name == "LED_Ch1") return roundLed(w, h, true);
    if (name == "OrvMidOff") return lampSwitch(w, h, false, kAmber, 0);
    if (name == "OrvMidOn") return lampSwitch(w, h, true, kAmber, 0);
    if (name == "OrvArp_off") return lampSwitch(w, h, false, kAmber, 1);
    if (name == "OrvArp_on") return lampSwitch(w, h, true, kAmber, 1);
    if (name == "OrvLed_Off") return lampSwitch(w, h, false, kAmber, 2);
    if (name == "OrvLed_on") return lampSwitch(w, h, true, kAmber, 2);
    if (name == "OrvPlay_off") return lampSwitch(w, h, false, kAmber, 3);
    if (name == "OrvPlay_on") return lampSwitch(w, h, true, kAmber, 3);
    if (name == "OrvRec_on") return lampSwitch(w, h, true, kRed, 4);
    if (name == "OrvLargeOff") return lampSwitch(w, h, false, kRed, 5);
    if (name == "LabelBoxL") return labelBox(w, h, false);
    if (name == "LabelBoxR") return labelBox(w, h, true);
    if (name == "kind_LR") return knobBack(w, h, true);
    if (name == "kind_RL") return knobBack(w, h, false);
    if (name == "Top_Ver") return scrollEnd(w, h, 0);
    if (name == "Bottom_Ver") return scrollEnd(w, h, 1);
    if (name == "Left_Hor") return scrollEnd(w, h, 2);
    if (name == "right_Hor") return scrollEnd(w, h, 3);
    if (name == "Thumb_Ver") return thumb(w, h, true);
    if (name == "Thumb_Hor") return thumb(w, h, false);
    if (name == "SliderVBlue") return wheelSlot(w, h);
    if (name == "ThumbBlue") return wheelThumb(w, h);
    // Six-character names starting with "key_": the fifth character is the key letter, and a sixth
    // of 'd' draws it down. "key_Sd" is the black key pressed.
    if (name.startsWith(QLatin1String("key_")) && name.size() == 6)
        return pianoKey(name.at(4), name.at(5) == QLatin1Char('d'));
    // A name that matches no branch gives a null image.
    return QImage();
}

}  // namespace toolkit::pictures
