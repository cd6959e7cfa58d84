#pragma once
#include <array>
#include <cstdint>

// The user's editor-control choices.
namespace Pref_Module {

// Entry 0: mouse-wheel step (+1 or -1); entry 1: knob motion (0 circular,
// 1 vertical, 2 vertical and horizontal); the rest as the preferences window sets them.
extern std::array<int64_t, 21> Pref_Control;

}  // namespace Pref_Module
