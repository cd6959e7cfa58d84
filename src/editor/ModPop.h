#pragma once
#include <QString>
#include <cstdint>

#include "platform/Seam.h"

// One way for the rest of the system to open the editor's pages and tool windows, to
// run the program actions and to pick a program category.
namespace ModPop {

// Editor actions by name: "Receive" requests the edit buffer, "Send" sends it,
// "Write" shows the write dialog, "Global", "Banks" and "Seq" show those pages,
// "Piano" the on-screen piano. Any other name does nothing.
void EditorsListMenu(const QString& name);
// True when what EditorsListMenu(name) reaches is there.
bool EditorsListAvailable(const QString& name);

// Tools by code: 501 librarian, 503 generator page, 505 morpher page, 506 snapshots,
// 508 phantom banks, 800 a snapshot of the edit buffer. Other codes do nothing; the
// two further arguments are not read.
void AccessPRO(int64_t code, int64_t = 0, int64_t = 0);
bool AccessAvailable(int64_t code);

// Whole-program actions by code, so the clipboard, the undo record of a slot write
// and the order of the instrument messages are decided in one place:
//  1 copy bank program (bank, slot) onto the clipboard (appends)
//  2 the clipboard becomes a copy of the edit buffer alone
//  3 paste clipboard entry 0 into the current location and the edit buffer
//  4 paste the whole clipboard into bank from slot on (slots past 98 dropped)
//  5 save bank program (bank, slot) to a file, as an edit-buffer dump
//  6, 15 load a single-program file into the edit buffer
//  7 initialise bank slot (bank, slot); 8 initialise the edit buffer
//  9 rename bank program (bank, slot)
//  11 send the program at the current location to the edit buffer (arguments ignored)
//  12 save the edit buffer to a file
//  13 copy phantom program (phantom bank, slot); 14 copy library (category, position)
// Other codes do nothing. Each slot write records an undo entry first.
void ProgramListMenu(int64_t code, int64_t bank, int64_t slot);
bool ProgramActionsAvailable();
// True when action 9 has its dialog.
bool RenameAvailable();

// The context menu of a bank program (name as stored, bank 0-9, program 0-98):
// Copy, Paste, Rename, Save, Load Program, Initialize; the choice runs its action.
void ProgBankMenu(const QString& name, int64_t bank, int64_t program);

// The rename dialog for a bank program (records the undo entry and writes the slot).
extern Seam<void(int64_t bank, int64_t slot)> RenameBankProgram;

// Pops up the 26 categories at the pointer: the chosen one 0-25, or -1 when dismissed.
int64_t SetCategory();

// The drawn buttons' command codes: 70 "Send", 71 "Receive", 99 "Banks", 104 "Write",
// 106 "Global", 200 "Piano", 991 "Seq"; 503, 505, 508 and 800 the tools; 1000-1020
// the voice page's views 0-20. Other codes do nothing.
void CommandCode(int code, int a, int b);

}  // namespace ModPop
