/*
 * Keeps a linear undo history in parallel vectors indexed by entry: kind, target, saved value and
 * menu text, with program snapshots held in DATA. Add and AddData push an entry above Count, or
 * drop it when it repeats the newest kind and target. Undo and Redo dispatch on kind, swap the
 * saved value with the target's present one, move Count and refresh the menu items through
 * DA1_Module. Parameters go through undoTargets, step edits through stepLanes, and program writes
 * restore a whole snapshot to their bank slot.
 */
#include "editor/UndoClass.h"

#include "core/TRZ_program.h"
#include "editor/DA1_Module.h"

namespace {
void undoText(const QString& t) {
    DA1_Module::SetMenu_Undo(t);
}
void redoText(const QString& t) {
    DA1_Module::SetMenu_Redo(t);
}
}  // namespace

// Unlike ResetTotal, this leaves the menu texts alone.
void UndoClass::Constructor() { Reset(); }

void UndoClass::Reset() {
    Count = -1;
    Action.clear();
    ActionType.clear();
    Value.clear();
    Description.clear();
    DATA = QByteArray();
    DataLen = 0;
}

void UndoClass::ResetTotal() {
    Reset();
    undoText(QStringLiteral("Can't Undo "));
    redoText(QStringLiteral("Can't Redo "));
}

// Merging keeps the oldest state of a run. Editing parameter 42 from 10 to 20, 30 and 40 records
// 10 once and drops the later Adds, so one undo returns to 10. The check is against the entry at
// Count, which after an undo is the one below the undone entries.
bool UndoClass::mergesWithNewest(int64_t kind, int64_t action) const {
    return Count >= 0 && Count < ActionType.size() && ActionType[Count] == kind &&
           Action[Count] == action;
}

void UndoClass::Add(int64_t kind, int64_t action, int64_t value, const QString& description) {
    if (mergesWithNewest(kind, action)) return;
    ++Count;
    if (Action.size() <= Count) {
        Action.append(action);
        ActionType.append(kind);
        Value.append(value);
        Description.append(description);
    } else {
        Action[Count] = action;
        ActionType[Count] = kind;
        // Value may be shorter when snapshot entries sit below in the same history.
        while (Value.size() <= Count) Value.append(0);
        Value[Count] = value;
        Description[Count] = description;
    }
    undoText(QStringLiteral("Undo ") + description);
}

void UndoClass::AddData(int64_t kind, int64_t action, const QByteArray& snapshot,
                        const QString& description) {
    if (mergesWithNewest(kind, action)) return;
    ++Count;
    if (Action.size() <= Count) {
        Action.append(action);
        ActionType.append(kind);
        Description.append(description);
    } else {
        Action[Count] = action;
        ActionType[Count] = kind;
        Description[Count] = description;
    }
    // The snapshot is appended, not placed at Count. Undo_Write reads entry n at n *
    // TRZ_program::kSize, so it finds its own snapshot only while every entry below it also
    // appended exactly one snapshot of that size.
    DATA.append(snapshot);
    undoText(QStringLiteral("Restore ") + description);
}

void UndoClass::Undo() {
    // An empty history or an unknown kind does nothing and leaves Count unchanged.
    if (Count < 0 || Count >= ActionType.size()) return;
    switch (ActionType[Count]) {
        case kParam: Undo_Par(); break;
        case kProgWrite: Undo_Write(); break;
        case kStepNote: Undo_Key(); break;
        case kStepVel:
        case kNoteDelete:
        case kNoteInsert: Undo_Vel(); break;
        case kStepSlew: Undo_Slew(); break;
        case kStepTie: Undo_Tie(); break;
        default: break;
    }
}

void UndoClass::Redo() {
    const int64_t n = Count + 1;
    if (n < 0 || n >= ActionType.size()) return;
    switch (ActionType[n]) {
        case kParam: Redo_Par(); break;
        case kProgWrite: Redo_Write(); break;
        case kStepNote:
        case kStepVel:
        case kStepSlew:
        case kStepTie:
        case kNoteDelete:
        case kNoteInsert: redoStep(ActionType[n]); break;
        default: return;
    }
}

// After a redo both items follow the history, so the Undo item never says there is
// nothing to undo while there is.
void UndoClass::setTextsAfterRedo() {
    if (Count >= 0 && Count < Description.size()) undoText(QStringLiteral("Undo ") + Description[Count]);
    const int64_t next = Count + 1;
    // A program write cannot be redone, so an upcoming write shows Can't Redo.
    if (next < ActionType.size() && ActionType[next] != kProgWrite)
        redoText(QStringLiteral("Redo ") + Description[next]);
    else
        redoText(QStringLiteral("Can't Redo"));
}

void UndoClass::setUndoTextAfterUndo(const QString& prefix) {
    if (Count < 0) undoText(QStringLiteral("Can't Undo"));
    else undoText(prefix + Description[Count]);
}

void UndoClass::Undo_Par() {
    if (Count < 0 || Count >= Value.size()) return;
    const int64_t n = Count;
    const int64_t index = Action[n];
    // This swaps rather than restores: the entry takes the value present before the undo, so
    // Redo_Par can put it back. If the entry holds 10 and the parameter is 40, undo sends 10 and
    // stores 40; redo then sends 40 and stores 10.
    const int64_t present = DA1_Module::undoTargets->paramValue(index);
    DA1_Module::undoTargets->paramSetValueSend(index, Value[n]);
    // The Redo text is taken from this entry before Count moves below it.
    redoText(QStringLiteral("Redo ") + Description[n]);
    Value[n] = present;
    --Count;
    setUndoTextAfterUndo(QStringLiteral("Undo "));
}

void UndoClass::Redo_Par() {
    const int64_t n = Count + 1;
    if (n >= Value.size() || n >= ActionType.size() || ActionType[n] != kParam) return;
    const int64_t index = Action[n];
    const int64_t present = DA1_Module::undoTargets->paramValue(index);
    DA1_Module::undoTargets->paramSetValueSend(index, Value[n]);
    Value[n] = present;
    Count = n;
    setTextsAfterRedo();
}

void UndoClass::Undo_Write() {
    if (Count < 0) return;
    const int64_t n = Count;
    // A target of 3047 gives bank 3, slot 47.
    const int64_t bank = Action[n] / 1000;
    const int64_t slot = Action[n] - bank * 1000;
    const QByteArray data = DATA.mid(n * TRZ_program::kSize, TRZ_program::kSize);
    if (data.size() == TRZ_program::kSize) {
        // Truncating drops this snapshot and any above it. A short or missing snapshot writes
        // nothing, but Count still moves down.
        DATA.truncate(n * TRZ_program::kSize);
        TRZ_program program;
        program.SetData(data);
        DA1_Module::undoTargets->writeProgram(program, bank, slot);
    }
    --Count;
    setUndoTextAfterUndo(QStringLiteral("Restore "));
}

// A program write keeps nothing of the slot from before its undo, so it cannot be redone.
void UndoClass::Redo_Write() {}

void UndoClass::undoStep(int64_t kind) {
    if (Count < 0 || Count >= Value.size()) return;
    const int64_t n = Count;
    const int64_t step = Action[n];
    const int64_t present = DA1_Module::stepLanes->value(kind, step);
    DA1_Module::stepLanes->setValueSend(kind, step, Value[n]);
    redoText(QStringLiteral("Redo ") + Description[n]);
    Value[n] = present;
    --Count;
    setUndoTextAfterUndo(QStringLiteral("Undo "));
}

// Step edits redo through the same lane setters as their undo.
void UndoClass::redoStep(int64_t kind) {
    const int64_t n = Count + 1;
    if (n >= Value.size()) return;
    const int64_t step = Action[n];
    const int64_t present = DA1_Module::stepLanes->value(kind, step);
    DA1_Module::stepLanes->setValueSend(kind, step, Value[n]);
    Value[n] = present;
    Count = n;
    setTextsAfterRedo();
}

void UndoClass::Undo_Key() { undoStep(kStepNote); }
// Passes the entry's own kind, so note deletes and inserts reach their own lane rather than
// velocity.
void UndoClass::Undo_Vel() { undoStep(ActionType.value(Count, kStepVel)); }
void UndoClass::Undo_Slew() { undoStep(kStepSlew); }
void UndoClass::Undo_Tie() { undoStep(kStepTie); }
