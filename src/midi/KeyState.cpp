/*
 * Keeps one flag per code 0..255 in a static array; codes outside that range are ignored when set
 * and always read as released.
 */
#include "midi/KeyState.h"

#include <array>

namespace KeyState {

namespace {
std::array<bool, 256> held{};
}

void setDown(int code, bool down) {
    if (code >= 0 && code < static_cast<int>(held.size())) held[code] = down;
}

bool isDown(int code) { return code >= 0 && code < static_cast<int>(held.size()) && held[code]; }

void releaseAll() { held.fill(false); }

}  // namespace KeyState
