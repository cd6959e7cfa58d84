/*
 * Connects the rename dialog's hooks to the phantom banks and the snapshot list, and sends a
 * stored program to the instrument. Lookups return null for any bank, slot or index outside the
 * store. Snapshot refreshes reach the window only when it exists.
 */
#include "stores/win/StoreRowsLinks.h"

#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"
#include "stores/win/SNAP.h"

#include <QLabel>
#include <QTimer>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "protocol/ZZZZZ.h"

TRZ_program* StoreRowsLinks::phantomProgram(int64_t bank, int64_t program) {
    if (bank < 0 || bank >= Phantom_Module::kBanks || program < 0 || program >= Phantom_Module::kSlots) return nullptr;
    return &Phantom_Module::PHANP[size_t(bank)][size_t(program)];
}

void StoreRowsLinks::phanList(int64_t bank, int64_t program) { Phantom_Module::PhanList(int(bank), int(program)); }

TRZ_program* StoreRowsLinks::snapshotProgram(int64_t index) {
    if (index < 0 || index >= QSnapShots::SnapPrgCount || index >= int64_t(QSnapShots::SnapPrg.size())) return nullptr;
    return &QSnapShots::SnapPrg[size_t(index)];
}

void StoreRowsLinks::snapList(int64_t index) {
    if (SNAP* w = SNAP::existing()) w->SnapList(int(index));
}

// GONOT stays true for the whole send, so the Snapshots grid ignores clicks until this returns.
// The timer clears the status text one second after it starts.
void SendStoreProgram(const TRZ_program& program, QLabel* status, QTimer& statusTimer) {
    Declarations::GONOT = true;
    statusTimer.start();
    status->setText(QStringLiteral("Sent: ") + program.Name());
    const TRZ_program copy = program;  // the send must not see the list change under it
    ZZZZZ::Send_Edit_Program(copy, Declaration_Module::LIVEEDIT);
    Declarations::GONOT = false;
}
