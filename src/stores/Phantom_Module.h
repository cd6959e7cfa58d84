#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

#include "core/TRZ_program.h"
#include "platform/Seam.h"

// Phantom banks: up to 99 editor-side banks of 99 programs, each kept in a SysEx file
// of its own. A slot may hold a program without valid data (no 1024-byte block).
// The store also keeps the texts of the bank list (file name and path of each bank:
// the only place the paths live) and answers the program grid's texts; the window
// only renders them.
namespace Phantom_Module {

constexpr int kBanks = 99;
constexpr int kSlots = 99;

extern std::array<std::array<TRZ_program, kSlots>, kBanks> PHANP;
extern int PhantomBank;                          // the selected phantom bank
extern int mPhantomBank;                         // the bank on show; -1 before the first
extern int PhantomProg;                          // the current slot (last clicked row)
extern std::array<bool, kBanks> PhantomBankChg;  // changes that no file holds
extern std::array<QString, kBanks> PhantomPath;  // "Path" of each bank-list row ("" none)
extern std::array<QString, kBanks> PhantomFile;  // "File" of each bank-list row

// Texts of the program grid's row for a slot of the selected bank (empty when the
// slot holds no valid program).
QString rowName(int slot);
QString rowCategory(int slot);
// Shows the name and category of a slot again (the selected bank's row).
void PhanList(int bank, int slot);

// Selects a bank: asks whether to save a changed bank on show (Yes, No, Cancel), then
// reads the new bank from its file.
void ChangePhanBank(int bank);
// Shows the selected bank from its file, or clears it when it has none.
void Display_Phantom(int bank);

// Every invalid slot of the selected bank gets the init program and its row is shown
// anew; the bank is marked changed when any slot was filled.
void InstertInitialPrograms();

// Records the file kept for a phantom bank and shows it in the bank list.
void LogPhantomPath(const QString& path, int bank);

// Loads a phantom bank from a bank file by position: data under 100 bytes is replaced
// by the file at path. Fewer than 99 messages change nothing; otherwise the first 99
// fill slots 0..98 in order (program dumps only; other messages leave their slot).
// The path is recorded when a program was taken; the bank's changed flag is cleared.
// True when a slot was filled.
bool Load_Phantom_Bank(int bank, const QByteArray& data, const QString& path);

// The bank's file: 99 program dumps (bank 0, slot as program), empty slots first
// given the init program; empty after "Nothing to save." when no slot is valid.
QByteArray Save_Phantom_Bank(int bank);

// Empties a phantom bank and blanks its row of the bank list.
void ClearPhantomBank(int bank);

// Copies an instrument bank (0..9 of the bank store) into a phantom bank's slots
// (File_Manager::LoadFromBankToPhantom then has it saved to a new file).
void CopyBankToPhantom(int sourceBank, int phantomBank);
// Queues the phantom bank's 99 programs for an instrument bank (0..9) and opens the
// bank transmit window. A bank with an empty slot changes and sends nothing: false.
bool DumpPhantomBank(int targetBank, int phantomBank);

// The bank list file "da1phan.ini": "R" reads it into the bank list, "W" writes the
// paths of the bank list. False when "W" could not write.
bool ReadWritePHAN(const QString& mode);
QString listFilePath();

// Commands of the phantom banks window on the selected bank.
void AddCurrentProgram();                             // edit buffer into the current slot
bool SetSlotCategory(int slot, int category);         // false: no valid program there
void RenameInPlace(int slot, const QString& text);    // 16 characters, as typed
bool CopySlots(const QList<int>& selectedRows);       // to the program clipboard
bool PasteSlots();                                    // clipboard from the current slot on
void InitSlot();                                      // init program into the current slot
bool DropProgram(const TRZ_program& source);          // replaces the current slot
// "Genetics Top OffSpring": kept offspring from the current slot on; false and
// "Nothing to paste!" when the mutator has none.
bool LoadTopOffspring();

void Clear();  // tests: every bank empty, nothing selected, no paths

// What the phantom banks window shows. Unset, nothing is shown.
class PhantomView {
public:
    virtual ~PhantomView() = default;
    virtual void programRow(int slot) {}  // the selected bank's program list
    // Every row of the program list at once (a bank shown or loaded).
    virtual void allProgramRows() {
        for (int s = 0; s < kSlots; ++s) programRow(s);
    }
    virtual void bankRow(int bank) {}     // name and path columns of the bank list
    virtual void setProgramListVisible(bool visible) {}
    virtual void selectBankRow(int bank) {}  // the bank list's selection put back
};
extern Seam<PhantomView*()> phantomView;

}  // namespace Phantom_Module
