#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class TRZ_program;

// What the drawn controls and common dialogs need of subsystems that the start-up
// wires in. An unset hook does nothing (and answers false, -1 or null), which is
// how the toolkit's tests run.
namespace ToolkitHooks {

// Replaces the command dispatcher of the drawn push buttons (index, command, a,
// b); unset, clicks go to ModuleNew::SendCommandMessage.
extern std::function<void(int64_t, int64_t, int64_t, int64_t)> SendCommandMessage;

// Bank-slot exchange of the bank browser (program drag between bank grids).
extern std::function<void(int64_t bank, int64_t program)> ExchangeSetSourceA;
extern std::function<void(int64_t bank, int64_t program)> ExchangeSetSourceB;
extern std::function<void()> ExchangeExecute;
// Program picker window, shown modally (mode, index).
extern std::function<void(int64_t mode, int64_t index)> ProgSelectShowMe;

// set, the dialogs pop the 26 names themselves through the menu seam.

// Undo entry of a program about to be overwritten in a bank slot.
extern std::function<void(const TRZ_program&, int64_t bank, int64_t slot)> SetPrgUndo;

// Rename targets outside the bank store and the edit buffer. The getters answer
// null for a position that holds no program.
extern std::function<TRZ_program*(int64_t category, int64_t position)> LibraryProgram;
extern std::function<int64_t()> LibraryCurCat;
extern std::function<int64_t()> LibrarySelectedRow;  // -1 when no row is selected
extern std::function<void(int64_t row, const QString& name)> LibrarySetRowName;
extern std::function<TRZ_program*(int64_t bank, int64_t program)> PhantomProgram;
extern std::function<void(int64_t bank, int64_t program)> PhanList;
extern std::function<TRZ_program*(int64_t index)> SnapshotProgram;
extern std::function<void(int64_t index)> SnapList;

// Clears every hook (tests).
void reset();

}  // namespace ToolkitHooks
