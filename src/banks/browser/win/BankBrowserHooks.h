#pragma once
#include <QString>
#include <cstdint>

#include "platform/Seam.h"

// What the bank page needs of windows above it. Each is set by src/app; unset, the
// button or menu does nothing.
namespace BankBrowserHooks {

// The context menu of one bank program (copy, paste, rename, save, load, initialise).
extern Seam<void(const QString& name, int64_t bank, int64_t program)> programMenu;
// Shows the librarian window.
extern Seam<void()> showLibrarian;
// Shows the phantom bank window.
extern Seam<void()> showPhantom;

}  // namespace BankBrowserHooks
