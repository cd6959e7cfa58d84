#pragma once
#include <cstdint>
#include <vector>

// Where the voice page's group panels go for one arrangement: a grid of six rows
// 100 apart, in columns at the groups' left edges, shifted left by the arrangement's
// offset and down by the side strip's scroll offset. A panel whose left edge falls
// outside the page is hidden (only the left edge counts: a shown panel may be cut).
namespace VoiceArrangement {

struct Place {
    int64_t group = 0;
    int64_t left = 0;
    int64_t top = 0;
    bool shown = false;
};

// The arranged groups, in the order they are placed: 1 to 14, then 16.
const std::vector<int64_t>& groups();

// The horizontal offset of an arrangement index: 1 and 4 bring the right-hand column
// to the page's left edge, 100 moves everything out of sight, any other index none.
int64_t offsetOf(int64_t index);

// The row of a group before the vertical offset (the distortion panel has none: 0).
int64_t rowOf(int64_t group);

// Every arranged panel's place for an index, a vertical offset and a page width.
std::vector<Place> of(int64_t index, int64_t verticalOffset, int64_t pageWidth);

// The envelope editors stand inside their panels at this offset, this size.
constexpr int64_t kEnvelopeLeft = 438, kEnvelopeTop = 13, kEnvelopeWidth = 218, kEnvelopeHeight = 80;

}  // namespace VoiceArrangement
