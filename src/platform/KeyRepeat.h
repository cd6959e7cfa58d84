#pragma once
#include <QtGlobal>
#include <functional>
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

// Starts keeping the window system's own record of keys going down, for pressWentDown:
// on X, XInput 2's raw key events, read over a connection of its own. The server sends
// them for each key going down or up whatever window has the keyboard, a grab's
// included, and none for the repeats it makes of a held key. Once per application
// object, before any window takes keys; nothing where it cannot be kept.
void recordKeyPresses();

// Whether the press of a key that the window system stamped `time` was the key going
// down (true) or a repeat of a held key (false), by that record. `nativeKey` is the
// event's native scan code (X's key code; 0 matches any key). Nothing where no record
// is kept (not X, an X server without XInput 2.1) or the press is older than it holds.
std::optional<bool> pressWentDown(quint32 nativeKey, quint64 time);

// When the key last went down at or before `time`, by that record: 0 where the record
// holds no such press; nothing where no record is kept or `time` is older than it holds.
// Tells the release of a key whose press reached no window of ours.
std::optional<quint64> lastWentDown(quint32 nativeKey, quint64 time);

// Hands Return and Enter that the window system delivers to a window of ours blocked by
// an application-modal window to that modal window, which Qt gives the keyboard to
// anyway once the window system tells it so: Qt would drop them. They come while the
// keyboard is on its way to a window just opened (a second question opened by the
// answer to the first), to whatever window the window system falls back on. On X;
// once per application object; nothing elsewhere.
void passBlockedReturnToModalWindow();

// Tests stand in for the window system's record with their own, answering as
// lastWentDown does; an empty one puts the window system's back.
using PressRecord = std::function<std::optional<quint64>(quint32 nativeKey, quint64 time)>;
void setPressRecord(PressRecord record);

}  // namespace KeyRepeat
