#pragma once
#include <optional>

namespace apptest {

// Whether the X server sends this program the repeats of a held key as presses alone
// (XKB's detectable auto-repeat, set per connection), as the server holds it for Qt's
// own connection; nothing when the program does not run on X.
std::optional<bool> xRepeatsWithPressesOnly();

}  // namespace apptest
