#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "editor/UndoClass.h"
#include "platform/Seam.h"

class TRZ_program;

// The editor's three undo histories and the services they call on other parts of
// the editor. Each service is a seam: unset, it does nothing (or reads 0), which is
// how the histories run in tests and before the editor window exists.
namespace DA1_Module {

extern std::unique_ptr<UndoClass> UNDO_PAR;   // parameter changes (kind 1)
extern std::unique_ptr<UndoClass> UNDO_DATA;  // programs written into bank slots (kind 5)
extern std::unique_ptr<UndoClass> UNDO_SEQ;   // step edits (kinds 2, 6-10)

// Creates the three histories, in this order, once at start-up (again: fresh ones).
void CreateUndoHistories();

// Undo and redo one step on the history of the page shown: voice page parameters,
// bank page program writes, sequencer page step edits; nothing on other pages.
void UnDo_Function();
void ReDo_Function();

// Texts of the editor window's Undo and Redo menu items.
extern Seam<void(const QString&)> SetMenu_Undo;
extern Seam<void(const QString&)> SetMenu_Redo;

// What undo and redo of parameters and program writes put values back through: the
// parameter controls and the bank slots of the instrument (wired in src/app).
class UndoTargets {
public:
    virtual ~UndoTargets() = default;
    // A parameter's shown value, and showing one with send (the control's setValue(v, true)).
    virtual int64_t paramValue(int64_t index) { return 0; }
    virtual void paramSetValueSend(int64_t index, int64_t value) {}
    // Writes a program into a bank slot of the instrument and the bank store.
    virtual void writeProgram(const TRZ_program& program, int64_t bank, int64_t slot) {}
};
extern Seam<UndoTargets*> undoTargets;

// What undo and redo of step edits put values back through: the sequencer page's
// step lanes. Implemented by the sequencer page.
class StepLanes {
public:
    virtual ~StepLanes() = default;
    // The step's present value of an entry kind (2 note, 6/9/10 velocity, 7 slew,
    // 8 tie) and its setter with send.
    virtual int64_t value(int64_t kind, int64_t step) { return 0; }
    virtual void setValueSend(int64_t kind, int64_t step, int64_t value) {}
};
extern Seam<StepLanes*> stepLanes;

}  // namespace DA1_Module
