#include "ui/toolkit/ToolkitHooks.h"

namespace ToolkitHooks {

std::function<void(int64_t, int64_t, int64_t, int64_t)> SendCommandMessage;
std::function<void(int64_t bank, int64_t program)> ExchangeSetSourceA;
std::function<void(int64_t bank, int64_t program)> ExchangeSetSourceB;
std::function<void()> ExchangeExecute;
std::function<void(int64_t mode, int64_t index)> ProgSelectShowMe;
std::function<void(const TRZ_program&, int64_t bank, int64_t slot)> SetPrgUndo;
std::function<TRZ_program*(int64_t category, int64_t position)> LibraryProgram;
std::function<int64_t()> LibraryCurCat;
std::function<int64_t()> LibrarySelectedRow;
std::function<void(int64_t row, const QString& name)> LibrarySetRowName;
std::function<TRZ_program*(int64_t bank, int64_t program)> PhantomProgram;
std::function<void(int64_t bank, int64_t program)> PhanList;
std::function<TRZ_program*(int64_t index)> SnapshotProgram;
std::function<void(int64_t index)> SnapList;

void reset() {
    SendCommandMessage = nullptr;
    ExchangeSetSourceA = nullptr;
    ExchangeSetSourceB = nullptr;
    ExchangeExecute = nullptr;
    ProgSelectShowMe = nullptr;
    SetPrgUndo = nullptr;
    LibraryProgram = nullptr;
    LibraryCurCat = nullptr;
    LibrarySelectedRow = nullptr;
    LibrarySetRowName = nullptr;
    PhantomProgram = nullptr;
    PhanList = nullptr;
    SnapshotProgram = nullptr;
    SnapList = nullptr;
}

}  // namespace ToolkitHooks
