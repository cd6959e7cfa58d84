#pragma once
#include <cstdint>

// Row makers of the parameter table: the sound parameters (rows 0..126) and the
// group panel rectangles.
namespace DA1_Module {

constexpr int kNameFirst = 107;  // name characters are bytes 107..126
constexpr int kNameLast = 126;
constexpr int64_t kNameCharMin = 32;   // printable ASCII
constexpr int64_t kNameCharMax = 126;

// Group, NRPN number and value range of sound byte `index` (0..106), read straight
// from the row table: the program record and the init program need them before (or
// without) the whole parameter table being built.
struct SoundRowLimits {
    int group;
    int nrpn;
    int min;
    int max;
};
constexpr int kSoundRowCount = 107;
SoundRowLimits SoundRowLimitsOf(int index);  // all zero outside 0..106

void Construct_Par();
void Set_Group_LTWH();

}  // namespace DA1_Module
