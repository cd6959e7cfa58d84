/*
 * Defines the named seams that connect the protocol to windows and dialogs, a helper that redraws
 * one bank everywhere it shows, and a reset that clears every seam for tests.
 */
#include "protocol/ProtocolHooks.h"

#include "core/Declaration_Module.h"
#include "protocol/Program_Module.h"

namespace ProtocolHooks {

Seam<void(bool)> showOnline{"ProtocolHooks::showOnline"};
Seam<BankViews*> bankViews{"ProtocolHooks::bankViews"};
Seam<LibrarianViews*> librarianViews{"ProtocolHooks::librarianViews"};
Seam<void(const QString&)> messageBox{"ProtocolHooks::messageBox"};
Seam<int(const QString&, bool, bool, bool)> askMOK{"ProtocolHooks::askMOK"};
Seam<bool(const QString&)> askYesNo{"ProtocolHooks::askYesNo"};

void updateBanks(int bank) {
    if (bank < 0 || bank > 9) return;
    bankViews->redraw(bank);
    // The bank's 99 librarian rows are rewritten only while Win_Lib is positive.
    if (Declaration_Module::Win_Lib > 0)
        for (int i = 0; i < 99; ++i) librarianViews->row(bank, i);
}

void reset() {
    showOnline.reset();
    bankViews.reset();
    librarianViews.reset();
    messageBox.reset();
    askMOK.reset();
    askYesNo.reset();
}

}  // namespace ProtocolHooks
