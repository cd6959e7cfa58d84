/*
 * Drives the snapshots window built over QSnapShots, with the rig's pop-up menu seam and edit-dump
 * hooks on a direct (not queued) link. Snapshots added through QSnapShots become rows even while
 * the window is hidden. File menu action 3 clears the list and restarts the numbering. The context
 * menu copies through the program clipboard and pastes as appended rows, and the Send cell makes a
 * snapshot the edit buffer. The last test checks where the window opens and that the grid is
 * striped below its rows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "core/win/CellPainters.h"
#include "midi/MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "stores/QSnapShots.h"
#include "stores/win/SNAP.h"
#include "stores/win/StoreWindowRig.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"

using da1test::VirtualDA1;

namespace {

// Every test starts from an empty snapshot list, with Win_Open_SN at 0 and EVL_EDIT holding a
// record named "First".
class SnapshotsWindow : public ::testing::Test, protected storetest::StoreWindowRig {
protected:
    void SetUp() override {
        AppModel::InitCat();
        QSnapShots::Clear();
        Declaration_Module::Win_Open_SN = 0;
        StoreWindowRig::setUp(false);
        QSnapShots::snapshotView = [] { return static_cast<QSnapShots::SnapshotView*>(SNAP::existing()); };
        Declaration_Module::EVL_EDIT.SetData(VirtualDA1::testRecord(1, "First"));
    }
    void TearDown() override {
        delete SNAP::existing();
        QSnapShots::snapshotView.reset();
        QSnapShots::Clear();
        Declaration_Module::Win_Open_SN = 0;
        StoreWindowRig::tearDown();
    }
};

}  // namespace

TEST_F(SnapshotsWindow, RowsFollowTheListAndNumberingRestartsAfterClear) {
    for (int i = 0; i < 3; ++i) {
        Declaration_Module::EVL_EDIT.SetData(VirtualDA1::testRecord(10 + i));
        QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT);
    }
    // An empty program is refused, so the count stays at 3.
    QSnapShots::AddSnapShot(TRZ_program());  // no program: nothing added
    EXPECT_EQ(QSnapShots::SnapPrgCount, 3);
    SNAP* w = SNAP::SNAP_();
    toolkit::ListBox* g = w->SnGrid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->cell(0, 0), "1");
    EXPECT_EQ(g->cell(2, 0), "3");
    EXPECT_EQ(g->cell(2, 1), Declaration_Module::EVL_EDIT.Name());
    // -1 means no current snapshot; opening the window selects none.
    EXPECT_EQ(w->CurSnap, -1);

    w->hide();
    QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT);
    EXPECT_EQ(g->rowCount(), 4) << "a hidden window still gets its row";

    // Clearing leaves no rows and no current snapshot, and the context menu items lose their
    // labels.
    w->FileMenuAction(3);  // "Clear the list"
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(w->CurSnap, -1);
    EXPECT_EQ(w->contextMenuTexts(), QStringList({"Copy", "Paste", "Rename"}));
    // With nothing current, these three calls run against an empty list.
    w->SendOne();
    w->mnuCopy();
    w->mnuRename();
    QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT);
    // The first snapshot after a clear is numbered 1 again.
    EXPECT_EQ(g->cell(0, 0), "1");
    w->show();
    w->resize(387, 312);
    // A 387 x 312 window gives a grid 271 high.
    EXPECT_EQ(g->height(), 271);
}

TEST_F(SnapshotsWindow, ContextMenuCopyPasteAndSend) {
    for (int i = 0; i < 3; ++i) QSnapShots::AddSnapShot(TRZ_program(Declaration_Module::EVL_EDIT));
    QSnapShots::SnapPrg[2].SetNameA("Third");
    SNAP* w = SNAP::SNAP_();
    w->show();
    toolkit::ListBox* g = w->SnGrid();
    w->SnapList(2);
    // A contextual click on the row numbered 3.
    EXPECT_TRUE(w->SnGrid_CellClick(2, 1, true));
    EXPECT_EQ(w->CurSnap, 2);
    const QString label = "02 Third               ";
    EXPECT_EQ(w->contextMenuTexts(), QStringList({"Copy " + label, "Paste", "Rename " + label}));

    g->setListIndex(2);
    w->mnuCopy();
    ASSERT_EQ(Declaration_Module::COPY_PROG_COUNT, 1);
    // Once the clipboard holds one program, Paste is labelled with that program's name.
    EXPECT_EQ(w->contextMenuTexts()[1], "Paste Third               ");
    w->mnuPaste();
    w->mnuPaste();
    // Each paste appends a row: 3 + 2 gives 5 rows, and the last is numbered 5.
    ASSERT_EQ(QSnapShots::SnapPrgCount, 5);
    EXPECT_EQ(g->cell(4, 0), "5");
    QSnapShots::SnapPrg[3].SetNameA("Changed");
    // Renaming the first pasted copy leaves the second as it was; names are padded to 20
    // characters.
    EXPECT_EQ(QSnapShots::SnapPrg[4].Name(), "Third               ") << "independent copies";

    // The Send cell: one edit dump, then all notes off, and the notice for a second.
    link->sent.clear();
    EXPECT_FALSE(w->SnGrid_CellClick(2, 3, false));
    EXPECT_EQ(w->Stat()->text(), "Sent: Third               ");
    EXPECT_TRUE(w->TimerStat().isActive());
    ASSERT_TRUE(waitFor([&] { return link->sent.size() >= 17; }));
    EXPECT_EQ(link->sent[0].size(), 1182);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(link->sent[1 + ch], QByteArray() + char(0xB0 + ch) + char(123) + char(0));
    // Sending makes the snapshot the edit buffer, as its name there shows.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Name(), "Third               ");
    ASSERT_TRUE(waitFor([&] { return w->Stat()->text().isEmpty(); }, 3000));
    if (const QByteArray dir = qgetenv("DA1_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/snapshots.png");

    // A selection that clears leaves no current snapshot.
    g->setListIndex(-1);
    EXPECT_EQ(w->CurSnap, -1);
}

// The grid is striped down to its bottom, below the last snapshot and in an empty list;
// the window opens in the middle of the screen.
TEST_F(SnapshotsWindow, StripedBelowTheLastRowAndOpenedCentred) {
    QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT);
    SNAP* w = SNAP::SNAP_();
    EXPECT_TRUE(w->isVisible());
    const QRect area = w->screen()->availableGeometry();
    // Centres may differ by up to 8 pixels to allow for the window frame.
    EXPECT_LE((w->geometry().center() - area.center()).manhattanLength(), 8)  // the frame aside
        << w->geometry().center().x() << "," << w->geometry().center().y();

    toolkit::ListBox* g = w->SnGrid();
    const bool dark = Additions_Module::isDarkAppearance();
    constexpr int kRow = 20;
    auto rowColour = [&](const QImage& shot, int row) {
        // Samples 20 pixels in from the viewport's left edge, at the middle of a 20-pixel row.
        const int y = g->viewport()->y() + row * kRow + kRow / 2;
        return shot.pixelColor(g->viewport()->x() + 20, y).rgb() & 0xFFFFFF;
    };
    for (int rows : {1, 0}) {
        ASSERT_EQ(g->rowCount(), rows);
        const QImage shot = g->grab().toImage();
        if (const QByteArray dir = qgetenv("DA1_SCREENSHOTS"); !dir.isEmpty())
            shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/snapshots_rows_%1.png").arg(rows));
        // Rows from the first empty one down to row 5 alternate between 0x353535 on even rows and
        // 0x242424 on odd rows; under a dark appearance no colours are checked.
        for (int row = rows; row < 6 && !dark; ++row)  // dark: the list's own look
            EXPECT_EQ(rowColour(shot, row), row % 2 == 0 ? 0x353535u : 0x242424u) << rows << " rows, row " << row;
        // Clearing here makes the second pass see 0 rows.
        w->FileMenuAction(3);  // "Clear the list"
    }
}
