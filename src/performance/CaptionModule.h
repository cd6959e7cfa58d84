#pragma once
#include <QString>
#include <cstdint>

namespace CaptionModule {

// Note name of a MIDI note: "C0" for 0, "C5" for 60, "G10" for 127, "C-1" for -12.
// A negative note that is not a whole octave has no name: "".
QString KeyListCol(int64_t note);

}  // namespace CaptionModule
