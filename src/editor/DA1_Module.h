#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "editor/UndoClass.h"

class TRZ_program;

// The editor's three undo histories and the services they call on other parts of
// the editor. Each service is a hook: unset, it does nothing (or reads 0), which is
// how the histories run in tests and before the editor window exists.
namespace DA1_Module {

extern std::unique_ptr<UndoClass> UNDO_PAR;   // parameter changes (kind 1)
extern std::unique_ptr<UndoClass> UNDO_DATA;  // programs written into bank slots (kind 5)
extern std::unique_ptr<UndoClass> UNDO_SEQ;   // step edits (kinds 2, 6-10)

// Creates the three histories, in this order, once at start-up (again: fresh ones).
void CreateUndoHistories();

// Texts of the editor window's Undo and Redo menu items.
extern std::function<void(const QString&)> SetMenu_Undo;
extern std::function<void(const QString&)> SetMenu_Redo;

// A parameter's shown value, and showing one with send (the control's setValue(v, true)).
extern std::function<int64_t(int64_t index)> ParamValue;
extern std::function<void(int64_t index, int64_t value)> ParamSetValueSend;

// Writes a program into a bank slot of the instrument and the bank store.
extern std::function<void(const TRZ_program&, int64_t bank, int64_t slot)> Send_Write_Program;

// Step lanes of the sequencer page: the step's present value of an entry kind
// (2 note, 6/9/10 velocity, 7 slew, 8 tie) and its setter with send.
extern std::function<int64_t(int64_t kind, int64_t step)> StepValue;
extern std::function<void(int64_t kind, int64_t step, int64_t value)> StepSetValueSend;

}  // namespace DA1_Module
