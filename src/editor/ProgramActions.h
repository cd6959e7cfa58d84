#pragma once
#include "platform/Seam.h"

// The program actions of the editor pages (copy, paste, rename, initialise, single
// program files), by action code: 1 copy bank program (bank, slot) to the clipboard,
// 2 copy the edit buffer, 3 paste into the current location and the edit buffer,
// 4 paste into a bank from slot on, 8 initialise the edit buffer, 9 rename a bank
// program, 12 save the edit buffer to a file, 15 load a file into the edit buffer.
// Unset, available() is false and the menu items that use it are disabled.
class ProgramActions {
public:
    virtual ~ProgramActions() = default;
    virtual bool available() const { return false; }
    virtual void ProgramListMenu(int code, int bank, int slot) {}
};

namespace EditorPrograms {
extern Seam<ProgramActions*> actions;
}
