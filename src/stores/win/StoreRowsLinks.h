#pragma once
#include "ui/toolkit/ToolkitHooks.h"

// The phantom banks' and snapshots' programs for the rename dialog: a program by its
// place (null outside the store) and the row shown again after a rename.
class StoreRowsLinks final : public ToolkitHooks::StoreRows {
public:
    TRZ_program* phantomProgram(int64_t bank, int64_t program) override;
    void phanList(int64_t bank, int64_t program) override;
    TRZ_program* snapshotProgram(int64_t index) override;
    void snapList(int64_t index) override;
};

class QLabel;
class QTimer;
class TRZ_program;

// A list's Send cell: the program goes to the instrument's edit buffer, and the status
// line names it until its timer clears it.
void SendStoreProgram(const TRZ_program& program, QLabel* status, QTimer& statusTimer);
