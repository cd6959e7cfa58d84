#include "stores/win/StoreRowsLinks.h"

#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"
#include "stores/win/SNAP.h"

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
