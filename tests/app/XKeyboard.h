#pragma once
#include <QString>
#include <optional>

namespace apptest {

// Whether the X server sends this program the repeats of a held key as presses alone
// (XKB's detectable auto-repeat, set per connection), as the server holds it for Qt's
// own connection; nothing when the program does not run on X.
std::optional<bool> xRepeatsWithPressesOnly();

// Sets it for this program's connection; false when the program does not run on X or
// the server can't.
bool setXRepeatsWithPressesOnly(bool pressesOnly);

// The Return key pressed or released through the X server itself (XTest), on the given
// display, as a keyboard does it: a press held long enough is auto-repeated by the
// server. False when it could not be sent.
bool xReturnKey(const QString& display, bool press);

// Two taps of Return through the X server (XTest), timed by the server itself: down,
// up 12 ms later, down again `gapMs` after the first went down, up 12 ms later. The
// first tap's release goes to a keyboard grab of this program's, so that it reaches no
// window of the editor, as when it comes while the focus moves between two windows;
// with `andTheSecondPress`, the second tap's press too. False when they could not be
// sent or the keyboard could not be grabbed.
bool xReturnTapsLosingTheFirstRelease(const QString& display, int gapMs, bool andTheSecondPress = false);

// One tap of Return through the X server (XTest): down, up 12 ms later, the half it
// loses taken by a keyboard grab of this program's (reaching no window of the editor),
// the other going where the keyboard is. False as above.
enum class XTapLoses { Press, Release };
bool xReturnTap(const QString& display, XTapLoses loses);

// Gives the keyboard to the top-level window of that title on the given display, as a
// window manager may while the editor's question is in front. False when there is none.
bool xFocusWindow(const QString& display, const QString& title);

// The X server's time now on the given display (the time it stamps events with, in
// milliseconds); nothing when it could not be asked.
std::optional<unsigned long> xServerTime(const QString& display);

}  // namespace apptest
