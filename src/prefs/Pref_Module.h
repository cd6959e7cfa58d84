#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The user's editor-control choices, kept in "da1asrf.ini" in the application folder.
namespace Pref_Module {

// Entry 0: mouse-wheel step (+1 or -1); entry 1: knob motion (0 circular,
// 1 vertical, 2 vertical and horizontal); entry 2: transport; the rest are kept only.
// The controls read entries 0 and 1 afresh at every wheel or drag event.
extern std::array<int64_t, 21> Pref_Control;
// Six lines (entries 0..5) carried through the file byte for byte (one character a byte).
extern std::array<QString, 21> PrefColor;

// "R" reads the file, "W" writes its 27 lines, any other mode does nothing. A missing
// file changes nothing; one that exists but cannot be opened is kept aside. True when
// the file was read or written whole.
bool ReadWritePref(const QString& mode);
// The choices in use were not written: the last write failed (a full disk) and none
// succeeded since, nor was the file read again. The quit writes them then.
bool unsaved();

// Back to the values before any file is read: wheel step 1, everything else 0,
// nothing unsaved.
void resetToStart();

}  // namespace Pref_Module
