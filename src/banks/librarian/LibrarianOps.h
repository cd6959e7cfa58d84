#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TRZ_program;

// What the librarian window does with the bank store, the library and the clipboard,
// given the rows the user selected. No widgets: the window reads its lists and calls
// these, and the library store redraws the window through its view.
namespace Librarian {

// ---- texts
// A program's 20 name characters as stored; "" for a record too short to hold a name.
QString NameOf(const TRZ_program& program);
// "U-1 P 06  <name>" for one slot; two slots joined by " and "; more by "... to ".
QString String_ProgramRange(int firstBank, int firstProgram, int lastBank, int lastProgram);
// The clipboard's programs: first name, " and " second, or first " ... " last.
QString String_CopyRange(bool all);
// The question before programs are written into slots s..t of a bank (drops, pastes).
QString WriteQuestion(int bank, int first, int last);

// ---- status window of a write loop (the window supplies it; empty: none)
struct WriteStatus {
    std::function<void(const QString&)> show;  // creates the window when needed
    std::function<void()> close;
};

// ---- moves (bank rows are slots 0..98; positions are in the current category)
void MoveFromBankToLib(int bank, const std::vector<int>& chosen);
// Moves the programs to another category; those the target refused stay where they
// are. Answers how many moved.
int MoveFromLibToLib(const std::vector<int>& positions, int target);
void MoveFromLibToBank(int bank, int firstSlot, const std::vector<int>& positions);
// Library rows dropped on a bank row (firstSlot -1: no bank row chosen).
void Drop_FromLibToBank(int bank, int firstSlot, const std::vector<int>& positions, const WriteStatus& status);
// The clipboard into slots from firstSlot on (-1: nothing happens).
void PasteTo_Bank(int bank, int firstSlot, const WriteStatus& status);

// ---- clipboard and library commands
void CopyFromBank(int bank, const std::vector<int>& chosen);
void CopyFromLib(const std::vector<int>& positions);  // empty: clipboard unchanged
void DeleteFromLib(const std::vector<int>& positions);
void PasteToLib();
// Every dragged program (drag list entries) into a category, each given it.
void AddDragged(int category);
// The sound mutator's kept offspring into the current category; false when there are none.
bool CopyFromTopToLib(bool mutatorOpened, int topRows);
// A whole bank into the library, sorted or into the current category, after asking.
void LoadBankIntoLibrary(int bank);
// Offers to save, then empties the library. Answers whether it was emptied.
bool NewLibrary();
// Offers to save the bank, then fills it with the init program. Answers whether it did.
bool NewBank(int bank);
// The init program into one slot, stored and sent.
void InitializeProgram(int bank, int slot);

// ---- autosave "da1lib.ini" in the application folder
QString AutosavePath();
// Reads the autosave into the library. A file that exists but cannot be read, or whose
// records the reader cannot take whole, is kept aside. A load that full categories cut
// short keeps a copy of the file as it was ("da1lib.ini.bad", named in the message);
// when no copy can be made the file is held, never written over in this run. Answers
// the message to show once the librarian is up ("" for none).
QString PreLoad_Lib();
// Writes categories 0..25; an empty library writes nothing. False when the file could
// not be written (the old file stays whole).
bool PreSave_Lib();

// ---- bank names listing
QString PrintBank(int bank, bool numbers, bool categories);
// Five banks from the first, each followed by two line endings.
QString PrintBanks(int firstBank, bool numbers, bool categories);

}  // namespace Librarian
