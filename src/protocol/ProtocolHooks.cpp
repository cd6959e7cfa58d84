#include "protocol/ProtocolHooks.h"

namespace ProtocolHooks {

std::function<void(bool)> showOnline;
std::function<void(const QByteArray&)> globalDump;
std::function<int(int)> gridSelectedRow;
std::function<void(int, int)> gridListIndex;
std::function<void(int)> gridRedraw;
std::function<void(int, int)> librarianRow;
std::function<void(int)> updateBanks;
std::function<void(const QString&)> messageBox;
std::function<int(const QString&, bool, bool, bool)> askMOK;
std::function<bool(const QString&)> askYesNo;
std::function<void()> blockLibrarianRefresh;

void reset() {
    showOnline = nullptr;
    globalDump = nullptr;
    gridSelectedRow = nullptr;
    gridListIndex = nullptr;
    gridRedraw = nullptr;
    librarianRow = nullptr;
    updateBanks = nullptr;
    messageBox = nullptr;
    askMOK = nullptr;
    askYesNo = nullptr;
    blockLibrarianRefresh = nullptr;
}

}  // namespace ProtocolHooks
