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

// The X server's time now on the given display (the time it stamps events with, in
// milliseconds); nothing when it could not be asked.
std::optional<unsigned long> xServerTime(const QString& display);

}  // namespace apptest
