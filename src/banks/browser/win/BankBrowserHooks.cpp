/*
 * Defines the three seams the bank page calls to reach windows above it, each named by its
 * qualified name.
 */
#include "banks/browser/win/BankBrowserHooks.h"

namespace BankBrowserHooks {

Seam<void(const QString&, int64_t, int64_t)> programMenu{"BankBrowserHooks::programMenu"};
Seam<void()> showLibrarian{"BankBrowserHooks::showLibrarian"};
Seam<void()> showPhantom{"BankBrowserHooks::showPhantom"};

}  // namespace BankBrowserHooks
