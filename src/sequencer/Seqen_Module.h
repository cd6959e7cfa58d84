#pragma once
#include <array>
#include <cstdint>

// Step sequencer: the 64 steps of a program (notes 128.., velocities 192..,
// slews 256..) as rows of the parameter table.
namespace Seqen_Module {

constexpr int kSteps = 64;
constexpr int64_t kMaxSeqLength = 63;  // byte 95 holds the index of the last step

// Steps of the range selected in the velocity lane (entries 0..63; 64 is spare).
extern std::array<bool, kSteps + 1> step_Selected;

// Makes the step rows 128..319 and the placeholders 320..1023 of the parameter table.
void ConstructSeq();

// A sequence length as it may be stored: 0..63, since a longer one would mark
// steps past the 64 velocity bytes, in the slew bytes.
int64_t ClampSeqLength(int64_t length);

}  // namespace Seqen_Module
