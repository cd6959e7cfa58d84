/*
 * Keeps the snapshot list as a vector that only grows, with SnapPrgCount set to its size after
 * each change. AddSnapShot and ClearList tell the snapshot view; Clear resets without telling it.
 */
#include "stores/QSnapShots.h"

namespace QSnapShots {

std::vector<TRZ_program> SnapPrg;
int SnapPrgCount = 0;
Seam<SnapshotView*()> snapshotView{"QSnapShots::snapshotView"};

void AddSnapShot(const TRZ_program& program) {
    if (program.Data.size() != TRZ_program::kSize) return;
    TRZ_program copy;
    copy.SetData(program.Data);
    SnapPrg.push_back(std::move(copy));
    SnapPrgCount = int(SnapPrg.size());
    // rowAdded gets the zero-based index of the new snapshot.
    if (SnapshotView* v = snapshotView()) v->rowAdded(SnapPrgCount - 1);
}

void ClearList() {
    SnapPrg.clear();
    SnapPrgCount = 0;
    if (SnapshotView* v = snapshotView()) v->cleared();
}

void Clear() {
    SnapPrg.clear();
    SnapPrgCount = 0;
}

}  // namespace QSnapShots
