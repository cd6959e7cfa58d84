/*
 * Owns the three undo histories and their seams, and sends undo and redo to the history of the
 * page in DA1_FunctionsModule::Display_Type. Until CreateUndoHistories() runs, the pointers are
 * null and undo and redo do nothing.
 */
#include "editor/DA1_Module.h"

#include "editor/PageSwitch.h"

namespace DA1_Module {

std::unique_ptr<UndoClass> UNDO_PAR;
std::unique_ptr<UndoClass> UNDO_DATA;
std::unique_ptr<UndoClass> UNDO_SEQ;

Seam<void(const QString&)> SetMenu_Undo{"DA1_Module::SetMenu_Undo"};
Seam<void(const QString&)> SetMenu_Redo{"DA1_Module::SetMenu_Redo"};
Seam<UndoTargets*> undoTargets{"DA1_Module::undoTargets"};
Seam<StepLanes*> stepLanes{"DA1_Module::stepLanes"};

void CreateUndoHistories() {
    UNDO_PAR = std::make_unique<UndoClass>();
    UNDO_DATA = std::make_unique<UndoClass>();
    UNDO_SEQ = std::make_unique<UndoClass>();
}

namespace {
// Pages other than voice, banks and sequencer have no history: the null result makes the caller do
// nothing.
UndoClass* historyOfShownPage() {
    switch (DA1_FunctionsModule::Display_Type) {
        case EditorPages::Voice: return UNDO_PAR.get();
        case EditorPages::Banks: return UNDO_DATA.get();
        case EditorPages::Sequencer: return UNDO_SEQ.get();
        default: return nullptr;
    }
}
}  // namespace

void UnDo_Function() {
    if (UndoClass* h = historyOfShownPage()) h->Undo();
}

void ReDo_Function() {
    if (UndoClass* h = historyOfShownPage()) h->Redo();
}

}  // namespace DA1_Module
