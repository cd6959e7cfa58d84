#pragma once
#include <vector>

#include "core/TRZ_program.h"
#include "platform/Seam.h"

// The snapshot list: copies of programs in the order they were taken, without limit.
namespace QSnapShots {

extern std::vector<TRZ_program> SnapPrg;
extern int SnapPrgCount;  // always SnapPrg.size()

// Appends a copy of the program and gives the snapshot window a row for it.
void AddSnapShot(const TRZ_program& program);

void Clear();  // tests

// What the snapshot window shows. Unset, nothing is shown.
class SnapshotView {
public:
    virtual ~SnapshotView() = default;
    virtual void rowAdded(int index) {}
};
extern Seam<SnapshotView*()> snapshotView;

}  // namespace QSnapShots
