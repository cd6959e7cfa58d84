#pragma once
#include <QImage>
#include <QString>
#include <cstdint>

#include "platform/Seam.h"

// What the parameter controls call on other parts of the editor. Each seam is set at
// start-up; an unset one falls back to the local behaviour described at each, which
// keeps the controls usable on their own.
namespace ParamServices {

// The parameter-change entry point: stores the value in the edit buffer, shows it on
// the parameter's control and panel, and sends the NRPN when send is true and the
// editor is not busy. Kind 99 asks for the value through the value menu first.
// Unset: the same done here with the parameter model's value menu and the MIDI senders.
extern Seam<void(int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value, bool send)>
    SendParamChange;

// Value text of a value-text kind. Unset: the parameter model's texts.
extern Seam<QString(int64_t kind, int64_t value)> SndValDes;

// A bundle picture by file name ("ParGBack.bmp"); a null image when unknown.
// Unset: the toolkit's bundle picture of that name.
extern Seam<QImage(const QString& name)> Picture;

// The knob film strip: 61 frames of 56 x 56 at x = 58 * n. Unset: the one read at start-up.
extern Seam<QImage()> KnobFilm;

// Calls the hook or the fallback.
void sendParamChange(int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value,
                     bool send);
QString sndValDes(int64_t kind, int64_t value);
// Pictures are cached after the first successful read.
const QImage& picture(const QString& name);
const QImage& knobFilm();
void clearPictureCache();

}  // namespace ParamServices
