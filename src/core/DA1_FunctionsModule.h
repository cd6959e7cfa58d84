#pragma once
#include <cstdint>
#include <vector>

// The group clipboards: one list of record byte values per parameter group. Each
// starts with one value 0, which counts as "never filled" for a paste.
namespace DA1_FunctionsModule {

using Clip = std::vector<int64_t>;
extern Clip Copy_OSC1, Copy_OSC2, Copy_VCA, Copy_Mix, Copy_DIST, Copy_fx, Copy_LFO, Copy_pres,
    Copy_Poly, Copy_FLT_HP, Copy_FLT_LP, Copy_FLT_EV, Copy_GLID, Copy_MISC, Copy_Slider, Copy_SeqA,
    Copy_ARP, Copy_ARPNOTE;

// The clipboard of a group, or nullptr for a group without one (17 and unknown groups).
// The two effect groups 6 and 13 share one.
Clip* clipboardFor(int group);

}  // namespace DA1_FunctionsModule
