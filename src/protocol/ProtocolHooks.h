#pragma once
#include <QByteArray>
#include <QString>

#include "platform/Seam.h"

// Seams through which the protocol reaches the windows and the other subsystems. The
// model never includes widget code: whoever owns the other side is wired in src/app.
// An unset seam does nothing (model tests run so).
namespace ProtocolHooks {

// ON-LINE / OFF-LINE on the imitation display.
extern Seam<void(bool connected)> showOnline;

// Where received and written programs show on the bank page's grids. Implemented
// by the bank page.
class BankViews {
public:
    virtual ~BankViews() = default;
    virtual int selectedRow(int bank) { return -1; }   // selected row of a bank grid, -1 none
    virtual void listIndex(int bank, int row) {}        // select a row (-1 clears)
    virtual void redraw(int bank) {}                    // redraw one bank grid when visible
};
extern Seam<BankViews*> bankViews;

// The same for the librarian window's bank list. Implemented by the librarian window.
class LibrarianViews {
public:
    virtual ~LibrarianViews() = default;
    virtual void row(int bank, int program) {}   // a slot changed: rewritten when its bank is listed
    virtual void blockRefresh() {}               // MBANK.BlockMe = true when it is open
};
extern Seam<LibrarianViews*> librarianViews;

// Redraws one bank (0-9) wherever it is shown: its grid on the bank page and, when
// the librarian lists that bank, every row of its bank list.
void updateBanks(int bank);

// Messages and questions.
extern Seam<void(const QString&)> messageBox;      // modal message
extern Seam<int(const QString&, bool cancel, bool ok, bool no)> askMOK;  // 0 Cancel, 1 OK, 2 NO
extern Seam<bool(const QString&)> askYesNo;        // true = Yes

// Clears every seam (tests).
void reset();

}  // namespace ProtocolHooks
