#pragma once
#include <QByteArray>
#include <QString>
#include <array>

#include "core/TRZ_program.h"
#include "platform/Seam.h"

// Phantom banks: up to 99 editor-side banks of 99 programs, each kept in a SysEx file
// of its own. A slot may hold a program without valid data (no 1024-byte block).
namespace Phantom_Module {

constexpr int kBanks = 99;
constexpr int kSlots = 99;

extern std::array<std::array<TRZ_program, kSlots>, kBanks> PHANP;
extern int PhantomBank;                        // the selected phantom bank
extern std::array<bool, kBanks> PhantomBankChg;  // changes that no file holds
extern std::array<QString, kBanks> PhantomPath;  // the file each bank is kept in ("" none)

// Every invalid slot of the selected bank gets the init program and its row is shown
// anew; the bank is marked changed when any slot was filled.
void InstertInitialPrograms();

// Records the file kept for a phantom bank and shows it in the bank list.
void LogPhantomPath(const QString& path, int bank);

// Loads a phantom bank from a bank file by position: data under 100 bytes is replaced
// by the file at path. Fewer than 99 program messages change nothing; otherwise the
// first 99 fill slots 0..98 in order. The path is recorded when a program was taken;
// the selected bank's changed flag is then cleared.
void Load_Phantom_Bank(int bank, const QByteArray& data, const QString& path);

// Empties a phantom bank and blanks its row of the bank list.
void ClearPhantomBank(int bank);

void Clear();  // tests: every bank empty, nothing selected, no paths

// What the phantom banks window shows. Unset, nothing is shown.
class PhantomView {
public:
    virtual ~PhantomView() = default;
    virtual void programRow(int slot) {}  // the selected bank's program list
    virtual void bankRow(int bank) {}     // name and path columns of the bank list
    virtual void setProgramListVisible(bool visible) {}
};
extern Seam<PhantomView*()> phantomView;

}  // namespace Phantom_Module
