#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The user's editor-control choices, kept in "da1asrf.ini" in the application folder.
namespace Pref_Module {

// Entry 0: mouse-wheel step (+1 or -1); entry 1: knob motion (0 circular,
// 1 vertical, 2 vertical and horizontal); entry 2: transport; the rest are kept only.
extern std::array<int64_t, 21> Pref_Control;
// Six texts (entries 0..5) carried through the file unchanged.
extern std::array<QString, 21> PrefColor;

// "R" reads the file (a missing file changes nothing), "W" writes its 27 lines,
// any other mode does nothing. True when the file was read or written whole.
bool ReadWritePref(const QString& mode);

}  // namespace Pref_Module
