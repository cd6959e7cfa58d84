#pragma once

namespace KeyRepeat {

// Asks the window system to repeat a held key with presses alone. X repeats it as
// release/press pairs unless a client asks otherwise, which an X server with the
// keyboard extension allows (per connection). True when every key release the
// application gets from now on is a real one; false where the pairs may still come
// (an X server without the extension) and wherever it is not X, which needs no asking.
bool repeatWithPressesOnly();

}  // namespace KeyRepeat
