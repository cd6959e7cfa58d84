#pragma once
#include <optional>

namespace KeyRepeat {

// Asks the window system to repeat a held key with presses alone. X repeats it as
// release/press pairs unless a client asks otherwise, which an X server with the
// keyboard extension allows (per connection). True when every key release the
// application gets from now on is a real one; false where the pairs may still come
// (an X server without the extension) and wherever it is not X, which needs no asking.
bool repeatWithPressesOnly();

// Whether Return (Qt::Key_Return) or the keypad's Enter (Qt::Key_Enter) is held down
// now, as the window system knows it, whichever application it went down in; nothing
// for another key or where it cannot be asked (not X).
std::optional<bool> isDown(int qtKey);

// The longest a held key goes without a repeat, in milliseconds of the events' time:
// the delay before its first repeat or the interval between two, whichever is longer;
// nothing where it cannot be asked (not X).
std::optional<int> longestRepeatGapMs();

// The delay before a held key's first repeat, in milliseconds of the events' time: no
// repeat comes sooner after the key went down; nothing where it cannot be asked (not X).
std::optional<int> repeatDelayMs();

}  // namespace KeyRepeat
