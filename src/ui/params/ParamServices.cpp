#include "ui/params/ParamServices.h"

#include <QHash>
#include <QPainter>

#include "core/Declarations.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/ParamArtwork.h"
#include "ui/params/ParamControls.h"
#include "ui/toolkit/Pictures.h"
#include "core/win/KnobFilm.h"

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

}  // namespace

void sendParamChange(int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value,
                     bool send) {
    if (SendParamChange) {
        SendParamChange(kind, index, param, nrpn, value, send);
        return;
    }
    if (kind == 99) {
        value = Zuruzov_DA1_Module::Menu_Parameter(param, 0, 0, index);
        if (value < 0) return;
    }
    if (!ParamControls::valid(index)) return;
    if (index == 91 && value > 0) Zuruzov_DA1_Module::Set_Sequencer_OnOff(0, false);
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
        // By the picture's name; a file name that is not its picture's name (the
        // three lamps) by the file.
        const int dot = name.lastIndexOf('.');
        QString pictureName = dot > 0 ? name.left(dot) : name;
        if (!toolkit::pictures::info(pictureName))
            if (const auto* byFile = toolkit::pictures::infoByFile(name)) pictureName = byFile->name;
        img = toolkit::pictures::picture(pictureName);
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
        if (Additions_Module::KnobFilmImage.isNull()) ::KnobFilm::Load();
        film = Additions_Module::KnobFilmImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return film;
}

void clearPictureCache() {
    cache().clear();
    filmCache() = QImage();
}

}  // namespace ParamServices
