#include "editor/DA1_Module.h"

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

}  // namespace DA1_Module
