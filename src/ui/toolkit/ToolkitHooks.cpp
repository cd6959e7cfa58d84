/*
 * Defines the five hook seams the toolkit's controls and dialogs call, each named by a string, and
 * reset, which calls reset on each of the five for the toolkit's tests.
 */
#include "ui/toolkit/ToolkitHooks.h"

namespace ToolkitHooks {

Seam<BankExchange*> bankExchange{"ToolkitHooks::bankExchange"};
Seam<void(int64_t, int64_t)> ProgSelectShowMe{"ToolkitHooks::ProgSelectShowMe"};
Seam<void(const TRZ_program&, int64_t, int64_t)> SetPrgUndo{"ToolkitHooks::SetPrgUndo"};
Seam<LibraryRows*> libraryRows{"ToolkitHooks::libraryRows"};
Seam<StoreRows*> storeRows{"ToolkitHooks::storeRows"};

void reset() {
    bankExchange.reset();
    ProgSelectShowMe.reset();
    SetPrgUndo.reset();
    libraryRows.reset();
    storeRows.reset();
}

}  // namespace ToolkitHooks
