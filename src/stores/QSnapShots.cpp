#include "stores/QSnapShots.h"

namespace QSnapShots {

std::vector<TRZ_program> SnapPrg;
int SnapPrgCount = 0;
Seam<SnapshotView*()> snapshotView{"QSnapShots::snapshotView"};

void AddSnapShot(const TRZ_program& program) {
    TRZ_program copy;
    copy.SetData(program.Data);
    SnapPrg.push_back(std::move(copy));
    SnapPrgCount = int(SnapPrg.size());
    if (SnapshotView* v = snapshotView()) v->rowAdded(SnapPrgCount - 1);
}

void Clear() {
    SnapPrg.clear();
    SnapPrgCount = 0;
}

}  // namespace QSnapShots
