#include "performance/CaptionModule.h"

namespace CaptionModule {

QString KeyListCol(int64_t note) {
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Division toward zero: -1 lies in octave 0 with no name of its own.
    const int64_t octave = note / 12;
    const int64_t rest = note - 12 * octave;
    if (rest < 0) return QString();
    return QString::fromLatin1(names[rest]) + QString::number(octave);
}

}  // namespace CaptionModule
