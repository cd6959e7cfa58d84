#pragma once
#include <QByteArray>
#include <QString>
#include <functional>


// Seams through which the protocol reaches the MIDI output, the windows and the
// other subsystems. The model never includes widget code: whoever owns the other
// side sets the hook at start-up. An unset hook does nothing (model tests run so).
namespace ProtocolHooks {


extern std::function<void(bool connected)> showOnline;       // ON-LINE / OFF-LINE on the imitation display


// Global settings: a received global dump with its first 6 bytes dropped.
extern std::function<void(const QByteArray& trimmed)> globalDump;


// Bank views.
extern std::function<int(int bank)> gridSelectedRow;        // selected row of a bank grid, -1 none
extern std::function<void(int bank, int row)> gridListIndex; // select a row (-1 clears)
extern std::function<void(int bank)> gridRedraw;            // redraw one bank grid when visible
extern std::function<void(int bank, int program)> librarianRow;  // rewrite one row of its bank list
extern std::function<void(int bank)> updateBanks;           // redraw one bank wherever it is shown

// Messages and questions.
extern std::function<void(const QString&)> messageBox;      // modal message
extern std::function<int(const QString&, bool cancel, bool ok, bool no)> askMOK;  // 0 Cancel, 1 OK, 2 NO
extern std::function<bool(const QString&)> askYesNo;        // true = Yes
extern std::function<void()> blockLibrarianRefresh;         // MBANK.BlockMe = true when it is open

// Clears every hook (tests).
void reset();

}  // namespace ProtocolHooks
