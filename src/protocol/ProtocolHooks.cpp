#include "protocol/ProtocolHooks.h"

namespace ProtocolHooks {

Seam<void(bool)> showOnline{"ProtocolHooks::showOnline"};
Seam<BankViews*> bankViews{"ProtocolHooks::bankViews"};
Seam<LibrarianViews*> librarianViews{"ProtocolHooks::librarianViews"};
Seam<void(const QString&)> messageBox{"ProtocolHooks::messageBox"};
Seam<int(const QString&, bool, bool, bool)> askMOK{"ProtocolHooks::askMOK"};
Seam<bool(const QString&)> askYesNo{"ProtocolHooks::askYesNo"};

void updateBanks(int bank) {
    bankViews->updateBank(bank);
    librarianViews->updateBank(bank);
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
