#include "ui/params/ParamServices.h"

#include <QHash>
#include <QPainter>

#include "core/Declarations.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/ParamArtwork.h"
#include "ui/params/ParamControls.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/KnobFilm.h"

namespace ParamServices {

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
QImage standIn() {
    QImage img(1200, 720, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x1E, 0x22, 0x26));
    return img;
}

// Stores, shows and sends with the parameter model's value menu and the MIDI senders.
void localSendParamChange(int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value, bool send) {
    if (kind == 99) {
        value = Zuruzov_DA1_Module::Menu_Parameter(param, 0, 0, index);
        if (value < 0) return;
    }
    if (!ParamControls::valid(index)) return;
    if (index == 91 && value > 0) Zuruzov_DA1_Module::Set_Sequencer_OnOff(0, false);
    ParamControls::StoreAndShow(index, value);
    if (send && !Declarations::GONOT) MIDI_Module::Send_NRPN(int(nrpn), int(value));
}

QImage bundlePicture(const QString& name) {
    // By the picture's name; a file name that is not its picture's name (the three
    // lamps) by the file.
    const int dot = name.lastIndexOf('.');
    QString pictureName = dot > 0 ? name.left(dot) : name;
    if (!toolkit::pictures::info(pictureName))
        if (const auto* byFile = toolkit::pictures::infoByFile(name)) pictureName = byFile->name;
    // The panel artwork carries the printed legend of the sections, drawn over the
    // plain sheet itself: the plain one is not kept beside it.
    if (name == QLatin1String("da1_back.bmp")) {
        QImage sheet = toolkit::pictures::taken(pictureName);
        if (sheet.isNull()) return sheet;
        return ParamArtwork::withLegend(std::move(sheet), toolkit::pictures::picture(QStringLiteral("FiltLED_0")));
    }
    return toolkit::pictures::picture(pictureName);
}

QImage loadedKnobFilm() {
    if (Additions_Module::KnobFilmImage.isNull()) ::KnobFilm::Load();
    return Additions_Module::KnobFilmImage;
}

}  // namespace

Seam<void(int64_t, int64_t, int64_t, int64_t, int64_t, bool)> SendParamChange{"ParamServices::SendParamChange",
                                                                              localSendParamChange};
Seam<QString(int64_t, int64_t)> SndValDes{"ParamServices::SndValDes", Zuruzov_DA1_Module::SndValDes};
Seam<QImage(const QString&)> Picture{"ParamServices::Picture", bundlePicture};
Seam<QImage()> KnobFilm{"ParamServices::KnobFilm", loadedKnobFilm};

void sendParamChange(int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value, bool send) {
    SendParamChange(kind, index, param, nrpn, value, send);
}

QString sndValDes(int64_t kind, int64_t value) { return SndValDes(kind, value); }

const QImage& picture(const QString& name) {
    auto it = cache().find(name);
    if (it != cache().end()) return *it;
    const QImage img = Picture(name);
    if (img.isNull()) {
        // Not cached, so a provider set later is asked again.
        static const QImage fallback = standIn();
        return fallback;
    }
    return *cache().insert(name, img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

const QImage& knobFilm() {
    QImage& film = filmCache();
    if (film.isNull()) film = KnobFilm().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return film;
}

void clearPictureCache() {
    cache().clear();
    filmCache() = QImage();
}

}  // namespace ParamServices
