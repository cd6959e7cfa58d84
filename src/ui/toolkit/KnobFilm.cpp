#include "ui/toolkit/KnobFilm.h"

#include <QBuffer>
#include <QFile>
#include <QResource>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdio>

namespace Additions_Module {
QImage KnobFilmImage;
}

namespace KnobFilm {

QImage drawFrame(int n) {
    QImage img(kFrame, kFrame, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kFrame / 2.0, kFrame / 2.0);
    // Body: a dark knob with a soft top light.
    QRadialGradient body(c - QPointF(6, 8), 30);
    body.setColorAt(0, QColor(0x5a, 0x5a, 0x5e));
    body.setColorAt(1, QColor(0x1c, 0x1c, 0x1f));
    p.setPen(QPen(QColor(0x0a, 0x0a, 0x0a), 1.5));
    p.setBrush(body);
    p.drawEllipse(c, 22, 22);
    // Pointer: frame 0 at 7 o'clock, frame 60 at 5 o'clock, 300 degrees of travel.
    const double angle = qDegreesToRadians(240.0 - 300.0 * std::clamp(n, 0, kFrames - 1) / (kFrames - 1));
    const QPointF tip(c.x() + 18 * std::cos(angle), c.y() - 18 * std::sin(angle));
    const QPointF base(c.x() + 7 * std::cos(angle), c.y() - 7 * std::sin(angle));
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
// A picture file inside the content; its own signature names the format, which spares
// the decoder a probe of every format it knows.
QImage decodePiece(const QByteArray& content, int offset) {
    const QByteArray piece = QByteArray::fromRawData(content.constData() + offset, kPieceLength);
    const char* format = piece.startsWith("BM") ? "BMP" : piece.startsWith("\x89PNG") ? "PNG" : nullptr;
    return QImage::fromData(piece, format);
}
}  // namespace

QImage decode(const QByteArray& content) {
    if (content.size() < kSkip + 2 * kPieceLength) return {};
    QImage a = decodePiece(content, kSkip);
    QImage b = decodePiece(content, kSkip + kPieceLength);
    if (a.isNull() || b.isNull()) return {};
    QImage out = a.convertToFormat(QImage::Format_ARGB32);
    // The mask is black where the film is opaque: its inverse is the alpha channel.
    QImage alpha = b.convertToFormat(QImage::Format_Grayscale8);
    alpha.invertPixels();
    out.setAlphaChannel(alpha.copy(0, 0, out.width(), out.height()));
    return out;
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

bool Load() {
    const QResource resource(QStringLiteral(":/basicrez.dat"));
    const QByteArray content = resource.isValid() ? resource.uncompressedData() : QByteArray();
    QImage film = decode(content);
    const bool fromBundle = !film.isNull() && film.width() >= kStride * (kFrames - 1) + kFrame &&
                            film.height() >= kFrame;
    if (!fromBundle) {
        std::fprintf(stderr, "da1editor: knob film missing or unreadable; drawing the knobs instead\n");
        film = drawFilm().convertToFormat(QImage::Format_ARGB32);
    }
    Additions_Module::KnobFilmImage = film;
    return fromBundle;
}

QImage frameAt(int n) {
    if (Additions_Module::KnobFilmImage.isNull()) Load();
    n = std::clamp(n, 0, kFrames - 1);
    return Additions_Module::KnobFilmImage.copy(kStride * n, 0, kFrame, kFrame);
}

}  // namespace KnobFilm
