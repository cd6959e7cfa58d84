#include "ui/toolkit/KnobFilm.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QtEndian>
#include <QFile>
#include <QResource>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

#include "platform/HelperThreads.h"
#include "platform/MappedMemory.h"

namespace Additions_Module {
QImage KnobFilmImage;
}

namespace KnobFilm {

namespace {
// The knob painters place a frame 40 pixels narrower than the control, shifted by half
// of that, and print the value text at baseline 52: only a knob in the top left 40 x 40
// of the frame is whole, centred in the control, and clear of the text.
constexpr double kKnobX = 20, kKnobY = 20, kKnobRadius = 16;
}  // namespace

QImage drawFrame(int n) {
    QImage img(kFrame, kFrame, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kKnobX, kKnobY);
    // Body: a dark knob with a soft top light.
    QRadialGradient body(c - QPointF(5, 6), 24);
    body.setColorAt(0, QColor(0x5a, 0x5a, 0x5e));
    body.setColorAt(1, QColor(0x1c, 0x1c, 0x1f));
    p.setPen(QPen(QColor(0x0a, 0x0a, 0x0a), 1.5));
    p.setBrush(body);
    p.drawEllipse(c, kKnobRadius, kKnobRadius);
    // Pointer: frame 0 at 7 o'clock, frame 60 at 5 o'clock, 300 degrees of travel.
    const double angle = qDegreesToRadians(240.0 - 300.0 * std::clamp(n, 0, kFrames - 1) / (kFrames - 1));
    const double tipAt = kKnobRadius - 3.5, baseAt = kKnobRadius * 0.35;
    const QPointF tip(c.x() + tipAt * std::cos(angle), c.y() - tipAt * std::sin(angle));
    const QPointF base(c.x() + baseAt * std::cos(angle), c.y() - baseAt * std::sin(angle));
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x28), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, tip);
    return img;
}

QImage drawFilm() {
    QImage film(kStride * kFrames, kFrame, QImage::Format_ARGB32_Premultiplied);
    film.fill(Qt::transparent);
    QPainter p(&film);
    for (int n = 0; n < kFrames; ++n) p.drawImage(kStride * n, 0, drawFrame(n));
    return film;
}

QImage maskOf(const QImage& film) {
    QImage mask(film.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < film.height(); ++y)
        for (int x = 0; x < film.width(); ++x)
            mask.setPixel(x, y, qRgb(255 - qAlpha(film.pixel(x, y)), 255 - qAlpha(film.pixel(x, y)),
                                     255 - qAlpha(film.pixel(x, y))));
    return mask;
}

namespace {

QByteArrayView pieceAt(const QByteArray& content, int offset) {
    return QByteArrayView(content.constData() + offset, kPieceLength);
}

// A picture file inside the content; its own signature names the format, which spares
// the decoder a probe of every format it knows.
QImage decodePiece(QByteArrayView piece) {
    const char* format = piece.startsWith("BM") ? "BMP" : piece.startsWith("\x89PNG") ? "PNG" : nullptr;
    return QImage::fromData(piece, format);
}

// An uncompressed BMP file, as the film and its mask are stored: 24-bit colour or
// 8-bit with a palette. Read here directly, as the film is cut while the editor starts:
// a read through the image readers first loads every image plug-in there is.
struct Bmp {
    int width = 0, height = 0, bits = 0;
    bool bottomUp = true;
    const uchar* pixels = nullptr;
    qsizetype stride = 0;
    const uchar* palette = nullptr;  // 4 bytes per entry, blue first
    int colours = 0;
    const uchar* row(int y) const { return pixels + stride * (bottomUp ? height - 1 - y : y); }
};

std::optional<Bmp> bmpIn(QByteArrayView piece) {
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(piece.data() + at); };
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(piece.data() + at); };
    if (piece.size() < 54 || !piece.startsWith("BM")) return std::nullopt;
    const quint32 offset = u32(10), header = u32(14), compression = u32(30);
    const qint32 width = qint32(u32(18)), height = qint32(u32(22));
    Bmp b;
    b.bits = u16(28);
    if (header < 40 || compression != 0 || u16(26) != 1 || (b.bits != 24 && b.bits != 8)) return std::nullopt;
    if (width <= 0 || width > 1 << 15 || height == 0 || height < -(1 << 15) || height > 1 << 15) return std::nullopt;
    b.width = width;
    b.height = height < 0 ? -height : height;
    b.bottomUp = height > 0;
    b.stride = (qsizetype(b.width) * b.bits + 31) / 32 * 4;
    if (b.bits == 8) {
        const quint32 used = u32(46);
        b.colours = used == 0 ? 256 : int(std::min<quint32>(used, 256));
        if (14 + qsizetype(header) + 4 * b.colours > piece.size()) return std::nullopt;
        b.palette = reinterpret_cast<const uchar*>(piece.data()) + 14 + header;
    }
    if (offset > quint32(piece.size()) || qsizetype(offset) + b.stride * b.height > piece.size()) return std::nullopt;
    b.pixels = reinterpret_cast<const uchar*>(piece.data()) + offset;
    return b;
}

// The film's colours with the mask's inverse as alpha (the mask is black where the
// film is opaque), premultiplied as the knobs are painted from it, in one pass.
QImage filmOf(const Bmp& film, const Bmp& mask) {
    QImage out = MappedMemory::image(film.width, film.height, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    for (int y = 0; y < film.height; ++y) {
        const uchar* colour = film.row(y);
        const uchar* grey = y < mask.height ? mask.row(y) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < film.width; ++x) {
            int alpha = 0;
            if (grey && x < mask.width) {
                const int entry = grey[x];
                alpha = entry < mask.colours ? 255 - qGray(mask.palette[4 * entry + 2], mask.palette[4 * entry + 1],
                                                           mask.palette[4 * entry])
                                             : 255;
            }
            line[x] = qPremultiply(qRgba(colour[3 * x + 2], colour[3 * x + 1], colour[3 * x], alpha));
        }
    }
    return out;
}

}  // namespace

QImage decode(const QByteArray& content) {
    if (content.size() < kSkip + 2 * kPieceLength) return {};
    const QByteArrayView a = pieceAt(content, kSkip), b = pieceAt(content, kSkip + kPieceLength);
    const std::optional<Bmp> film = bmpIn(a), mask = bmpIn(b);
    if (film && mask && film->bits == 24 && mask->bits == 8) return filmOf(*film, *mask);
    // Pictures of another kind: through the image readers.
    QImage colour = decodePiece(a);
    const QImage grey = decodePiece(b).convertToFormat(QImage::Format_Grayscale8);
    if (colour.isNull() || grey.isNull()) return {};
    QImage out = std::move(colour).convertToFormat(QImage::Format_ARGB32);
    QImage alpha = grey;
    alpha.invertPixels();
    out.setAlphaChannel(alpha.copy(0, 0, out.width(), out.height()));
    return std::move(out).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {
// Stored as BMP: it decodes several times faster than PNG and fits the fixed piece length.
QByteArray bmp(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}
}  // namespace

QByteArray encode(const QImage& film) {
    // The film is stored opaque on black; its transparency travels in the mask.
    QImage opaque(film.size(), QImage::Format_RGB888);
    opaque.fill(Qt::black);
    {
        QPainter p(&opaque);
        p.drawImage(0, 0, film);
    }
    const QByteArray a = bmp(opaque);
    const QByteArray b = bmp(maskOf(film));
    if (a.size() > kPieceLength || b.size() > kPieceLength) return {};
    QByteArray out(kSkip, '\0');
    out += a + QByteArray(kPieceLength - a.size(), '\0');
    out += b + QByteArray(kPieceLength - b.size(), '\0');
    return out;
}

namespace {
struct Film {
    QImage picture;
    bool fromBundle = false;
};

Film cut() {
    const QResource resource(QStringLiteral(":/basicrez.dat"));
    const QByteArray content = resource.isValid() ? resource.uncompressedData() : QByteArray();
    Film film{decode(content), false};
    film.fromBundle = !film.picture.isNull() && film.picture.width() >= kStride * (kFrames - 1) + kFrame &&
                      film.picture.height() >= kFrame;
    if (!film.fromBundle) {
        std::fprintf(stderr, "da1editor: knob film missing or unreadable; drawing the knobs instead\n");
        film.picture = drawFilm();
    }
    return film;
}

// The film cut by a helper thread, until Load() takes it.
std::future<Film>& cutting() {
    static std::future<Film> f;
    return f;
}
}  // namespace

void LoadAhead() {
    if (cutting().valid() || !Additions_Module::KnobFilmImage.isNull()) return;
    auto task = std::make_shared<std::packaged_task<Film()>>(cut);
    std::future<Film> film = task->get_future();
    // Not started (no thread to be had, or before the menu bar exists): Load() cuts it.
    if (HelperThreads::start([task] { (*task)(); })) cutting() = std::move(film);
}

bool Load() {
    const Film film = cutting().valid() ? cutting().get() : cut();
    Additions_Module::KnobFilmImage = film.picture;
    return film.fromBundle;
}

QImage frameAt(int n) {
    if (Additions_Module::KnobFilmImage.isNull()) Load();
    n = std::clamp(n, 0, kFrames - 1);
    return Additions_Module::KnobFilmImage.copy(kStride * n, 0, kFrame, kFrame);
}

}  // namespace KnobFilm
