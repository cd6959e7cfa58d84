/*
 * Computes where each voice-page group panel goes for an arrangement index. Left edges come from
 * Zuruzov_DA1_Module::GrpLEFT minus the index's offset, and tops from a fixed row table plus a
 * vertical offset. A panel is visible when its left edge lands on the page.
 */
#include "editor/VoiceArrangement.h"

#include "params/Zuruzov_DA1_Module.h"

namespace VoiceArrangement {

namespace {
int64_t groupLeft(int64_t group) {
    const auto& t = Zuruzov_DA1_Module::GrpLEFT;
    // A group outside GrpLEFT gets a left edge of 0.
    return group >= 0 && group < int64_t(t.size()) ? t[size_t(group)] : 0;
}
}  // namespace

const std::vector<int64_t>& groups() {
    static const std::vector<int64_t> arranged = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    return arranged;
}

int64_t offsetOf(int64_t index) {
    switch (index) {
    case 1: return groupLeft(8);
    case 2: return groupLeft(12);
    case 3:
    case 7: return groupLeft(0);
    case 4: return groupLeft(9);
    case 100: return -10000;
    default: return 0;
    }
}

int64_t rowOf(int64_t group) {
    switch (group) {
    case 1: case 4: case 10: return 0;
    case 2: case 11: return 100;
    case 12: case 9: return 200;
    case 3: case 8: return 300;
    case 6: case 13: case 16: return 400;
    case 7: case 14: return 500;
    default: return 0;
    }
}

std::vector<Place> of(int64_t index, int64_t verticalOffset, int64_t pageWidth) {
    const int64_t b = offsetOf(index);
    std::vector<Place> places;
    places.reserve(groups().size());
    for (int64_t g : groups()) {
        Place p;
        p.group = g;
        p.left = groupLeft(g) - b;
        // The distortion panel has no row: its top stays where it was (0).
        p.top = g == 5 ? 0 : verticalOffset + rowOf(g);
        // A group at 700 under an offset of 500 lands at 200, and it shows on any page at least
        // 200 wide.
        p.shown = p.left >= 0 && p.left <= pageWidth;
        places.push_back(p);
    }
    return places;
}

}  // namespace VoiceArrangement
