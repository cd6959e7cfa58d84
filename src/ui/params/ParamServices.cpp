#include "ui/params/ParamServices.h"

#include <QHash>
#include <QPainter>
#include <cmath>

#include "core/Declarations.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/ParamArtwork.h"
#include "ui/params/ParamControls.h"
#include "ui/toolkit/Pictures.h"

namespace ParamServices {

std::function<void(int64_t, int64_t, int64_t, int64_t, int64_t, bool)> SendParamChange;
std::function<QString(int64_t, int64_t)> SndValDes;
std::function<QImage(const QString&)> Picture;
std::function<QImage()> KnobFilm;

namespace {
QHash<QString, QImage>& cache() {
    static QHash<QString, QImage> c;
    return c;
}
QImage& filmCache() {
    static QImage film;
    return film;
}

// A plain stand-in for a picture nobody provides: keeps every drawing call valid.
QImage standIn(const QString& name) {
    QImage img(1200, 720, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x1E, 0x22, 0x26));
    Q_UNUSED(name);
    return img;
}

QImage drawnFilm() {
    QImage film(58 * 61, 56, QImage::Format_ARGB32_Premultiplied);
    film.fill(Qt::transparent);
    QPainter p(&film);
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n <= 60; ++n) {
        const QPointF c(58 * n + 28, 28);
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        p.setBrush(QColor(0x3A, 0x3E, 0x44));
        p.drawEllipse(c, 20, 20);
        const double deg = 235.0 - 290.0 * n / 60.0;  // clockwise from lower left
        const double rad = deg * M_PI / 180.0;
        p.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::cos(rad) * 16, -std::sin(rad) * 16));
    }
    return film;
}
}  // namespace

void sendParamChange(int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value,
                     bool send) {
    if (SendParamChange) {
        SendParamChange(kind, index, param, nrpn, value, send);
        return;
    }
    if (kind == 99) return;  // no value menu without the protocol entry point
    ParamControls::StoreAndShow(index, value);
    if (send && !Declarations::GONOT) MIDI_Module::Send_NRPN(int(nrpn), int(value));
}

QString sndValDes(int64_t kind, int64_t value) {
    if (SndValDes) return SndValDes(kind, value);
    return Zuruzov_DA1_Module::SndValDes(kind, value);
}

const QImage& picture(const QString& name) {
    auto it = cache().find(name);
    if (it != cache().end()) return *it;
    QImage img;
    if (Picture) img = Picture(name);
    if (img.isNull() && !Picture) {
        const int dot = name.lastIndexOf('.');
        img = toolkit::pictures::picture(dot > 0 ? name.left(dot) : name);
        // The panel artwork carries the printed legend of the sections.
        if (!img.isNull() && name == QLatin1String("da1_back.bmp")) img = ParamArtwork::withLegend(img, toolkit::pictures::picture(QStringLiteral("FiltLED_0")));
    }
    if (img.isNull()) {
        // Not cached, so a provider set later is asked again.
        static QImage fallback = standIn(name);
        return fallback;
    }
    return *cache().insert(name, img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

const QImage& knobFilm() {
    QImage& film = filmCache();
    if (film.isNull() && KnobFilm) film = KnobFilm();
    if (film.isNull()) {
        static QImage drawn = drawnFilm();
        return drawn;
    }
    return film;
}

void clearPictureCache() {
    cache().clear();
    filmCache() = QImage();
}

}  // namespace ParamServices
