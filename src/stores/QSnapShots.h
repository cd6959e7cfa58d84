#pragma once
#include <vector>

#include "core/TRZ_program.h"
#include "platform/Seam.h"

// The snapshot list: copies of programs in the order they were taken, without limit,
// for the length of one run.
namespace QSnapShots {

extern std::vector<TRZ_program> SnapPrg;
extern int SnapPrgCount;  // always SnapPrg.size()

// Appends a copy of a whole program and gives the snapshot window a row for it. A
// record without a whole 1024-byte block adds nothing.
void AddSnapShot(const TRZ_program& program);
// "Clear the list": no snapshots; the next one added is number 1.
void ClearList();

void Clear();  // tests

// What the snapshot window shows. Unset, nothing is shown.
class SnapshotView {
public:
    virtual ~SnapshotView() = default;
    virtual void rowAdded(int index) {}
    virtual void cleared() {}
};
extern Seam<SnapshotView*()> snapshotView;

}  // namespace QSnapShots
