/*
 * Defines the group clipboards and maps a parameter group number to its clipboard, so that copy
 * and paste within one group use the same storage.
 */
#include "core/DA1_FunctionsModule.h"

namespace DA1_FunctionsModule {

// Each list starts as the single value 0, the never-filled mark that a paste checks for.
Clip Copy_OSC1{0}, Copy_OSC2{0}, Copy_VCA{0}, Copy_Mix{0}, Copy_DIST{0}, Copy_fx{0}, Copy_LFO{0},
    Copy_pres{0}, Copy_Poly{0}, Copy_FLT_HP{0}, Copy_FLT_LP{0}, Copy_FLT_EV{0}, Copy_GLID{0},
    Copy_MISC{0}, Copy_Slider{0}, Copy_SeqA{0}, Copy_ARP{0}, Copy_ARPNOTE{0};

// Groups 0, 17, 20 to 24, negative numbers and anything above 25 fall through to nullptr, which
// callers must test.
Clip* clipboardFor(int group) {
    switch (group) {
        case 1: return &Copy_OSC1;
        case 2: return &Copy_OSC2;
        case 3: return &Copy_VCA;
        case 4: return &Copy_Mix;
        case 5: return &Copy_DIST;
        case 6: return &Copy_fx;
        case 7: return &Copy_LFO;
        case 8: return &Copy_pres;
        case 9: return &Copy_Poly;
        case 10: return &Copy_FLT_HP;
        case 11: return &Copy_FLT_LP;
        case 12: return &Copy_FLT_EV;
        // Group 13 answers the same list as group 6, so a copy made in one effect group can be
        // pasted into the other.
        case 13: return &Copy_fx;
        case 14: return &Copy_GLID;
        case 15: return &Copy_MISC;
        case 16: return &Copy_Slider;
        case 18: return &Copy_SeqA;
        case 19: return &Copy_ARP;
        case 25: return &Copy_ARPNOTE;
        default: return nullptr;
    }
}

}  // namespace DA1_FunctionsModule
