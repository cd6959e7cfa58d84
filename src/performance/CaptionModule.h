#pragma once
#include <QString>
#include <cstdint>

namespace CaptionModule {

// Note name of a MIDI note value: "C0" for 0, "C5" for 60, "C#5" for 61.
QString KeyListCol(int64_t value);

}  // namespace CaptionModule
