#pragma once
#include <QString>
#include <cstdint>

#include "platform/Seam.h"

class TRZ_program;

// What the drawn controls and common dialogs need of subsystems above the toolkit.
// Each is a seam that src/app sets at start-up; an unset one does nothing (and
// answers false, -1 or null), which is how the toolkit's tests run.
namespace ToolkitHooks {

// Bank-slot exchange of the bank browser (a program dragged from one bank grid onto
// another swaps the two slots). Implemented by the bank page.
class BankExchange {
public:
    virtual ~BankExchange() = default;
    virtual void setSourceA(int64_t bank, int64_t program) {}
    virtual void setSourceB(int64_t bank, int64_t program) {}
    virtual void execute() {}
};
extern Seam<BankExchange*> bankExchange;

// Program picker window, shown modally (mode, index). Implemented by the bank browser.
extern Seam<void(int64_t mode, int64_t index)> ProgSelectShowMe;

// Undo entry of a program about to be overwritten in a bank slot.
extern Seam<void(const TRZ_program&, int64_t bank, int64_t slot)> SetPrgUndo;

// Rename targets outside the bank store and the edit buffer. The getters answer null
// for a position that holds no program.
// Library rows: implemented by the librarian window.
class LibraryRows {
public:
    virtual ~LibraryRows() = default;
    virtual TRZ_program* program(int64_t category, int64_t position) { return nullptr; }
    virtual int64_t curCat() { return -1; }        // -1: no librarian window
    virtual int64_t selectedRow() { return -1; }   // -1: no row selected
    virtual void setRowName(int64_t row, const QString& name) {}
};
extern Seam<LibraryRows*> libraryRows;

// Phantom-bank and snapshot rows: implemented by the phantom banks and snapshots.
class StoreRows {
public:
    virtual ~StoreRows() = default;
    virtual TRZ_program* phantomProgram(int64_t bank, int64_t program) { return nullptr; }
    virtual void phanList(int64_t bank, int64_t program) {}
    virtual TRZ_program* snapshotProgram(int64_t index) { return nullptr; }
    virtual void snapList(int64_t index) {}
};
extern Seam<StoreRows*> storeRows;

// Clears every seam (tests).
void reset();

}  // namespace ToolkitHooks
