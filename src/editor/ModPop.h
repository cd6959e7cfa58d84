#pragma once
#include <QString>
#include <cstdint>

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

// Program actions by code (see ProgramActions.h).
void ProgramListMenu(int code, int bank, int slot);
bool ProgramActionsAvailable();

// Pops up the 26 categories at the pointer: the chosen one 0-25, or -1 when dismissed.
int64_t SetCategory();

// The drawn buttons' command codes: 70 "Send", 71 "Receive", 99 "Banks", 104 "Write",
// 106 "Global", 200 "Piano", 991 "Seq"; 503, 505, 508 and 800 the tools; 1000-1020
// the voice page's views 0-20. Other codes do nothing.
void CommandCode(int code, int a, int b);

}  // namespace ModPop
