#include "editor/DA1_Module.h"

namespace DA1_Module {

std::unique_ptr<UndoClass> UNDO_PAR;
std::unique_ptr<UndoClass> UNDO_DATA;
std::unique_ptr<UndoClass> UNDO_SEQ;

std::function<void(const QString&)> SetMenu_Undo;
std::function<void(const QString&)> SetMenu_Redo;
std::function<int64_t(int64_t)> ParamValue;
std::function<void(int64_t, int64_t)> ParamSetValueSend;
std::function<void(const TRZ_program&, int64_t, int64_t)> Send_Write_Program;
std::function<int64_t(int64_t, int64_t)> StepValue;
std::function<void(int64_t, int64_t, int64_t)> StepSetValueSend;

void CreateUndoHistories() {
    UNDO_PAR = std::make_unique<UndoClass>();
    UNDO_DATA = std::make_unique<UndoClass>();
    UNDO_SEQ = std::make_unique<UndoClass>();
}

}  // namespace DA1_Module
