#pragma once

// Which keys of the computer keyboard are held down now, by the character code they
// type (lower-case letters for letter keys). Fed by the application's own key events
// (see midi/win/KeyStateFilter); every key counts as released when the application
// loses focus, since its release would never reach us.
namespace KeyState {

void setDown(int code, bool down);
bool isDown(int code);
void releaseAll();

}  // namespace KeyState
