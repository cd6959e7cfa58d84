#include "performance/CaptionModule.h"

namespace CaptionModule {

QString KeyListCol(int64_t value) {
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Floor division so a negative value still picks a name instead of reading outside the list.
    int64_t octave = value / 12;
    int64_t note = value % 12;
    if (note < 0) {
        note += 12;
        octave -= 1;
    }
    return QString::fromLatin1(names[note]) + QString::number(octave);
}

}  // namespace CaptionModule
