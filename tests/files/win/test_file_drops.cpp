/*
 * Drops desktop files onto FileDrops targets by sending drag-enter and drop events directly. Each
 * test then checks where the file's data ended up in Declaration_Module and in the outgoing MIDI
 * buffer. A target takes only its own file types. A bank target asks its callback for the bank at
 * the moment of the drop.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "../FilesFixture.h"
#include "files/win/FileDrops.h"
#include "ui/toolkit/ListBox.h"

using da1test::VirtualDA1;

namespace {

// Drags a desktop file over a widget and drops it, as the window system does.
bool dropDesktopFile(QWidget* target, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drop is only sent after the enter event is accepted. A false return marks a file type the
    // target refused.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();  // the file is read once the drop has ended
    return drop.isAccepted();
}

}  // namespace

using FileDropTargets = FilesTest;

TEST_F(FileDropTargets, EachPlaceTakesItsOwnKindOfFile) {
    QWidget editPage;
    editPage.resize(200, 100);
    FileDrops::acceptPrograms(&editPage);
    FileDrops::acceptAllData(&editPage);

    const QByteArray dump = VirtualDA1::editDump(rec(3));
    EXPECT_FALSE(dropDesktopFile(&editPage, write("p.syx", dump)));  // not a program file type
    // A refused file leaves the edit buffer all zero.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(1024, '\0'));
    ASSERT_TRUE(dropDesktopFile(&editPage, write("p.vorn_prg", dump)));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec(3));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, dump);

    // The second kind on the same widget: the all-banks document asks its question.
    answer = 2;
    // 495 records are five banks of 99, so record 494 lands in the last slot of the fifth bank (4
    // × 99 + 98).
    ASSERT_TRUE(dropDesktopFile(&editPage, write("a.vorn_synth", tagged(VEZ_FileL_Module::kBankStartTag, records(495),
                                                                        VEZ_FileL_Module::kBankEndTag))));
    EXPECT_EQ(questions, QStringList{"Send User Program Banks to Vavede DA-1?"});
    EXPECT_EQ(Declaration_Module::EVL_PROG[4][98].Data, rec(494));
}

TEST_F(FileDropTargets, ABankFileGoesToTheBankTheListShowsWhenDropped) {
    toolkit::ListBox list;
    list.resize(300, 200);
    int shown = 2;
    FileDrops::acceptBankFiles(&list, [&] { return shown; });
    QByteArray bank;
    for (int p = 0; p < 99; ++p) bank += VirtualDA1::programDump(0, p, rec(100 + p));
    const QString file = write("b.vorn_bank", bank);

    // This changes after registration. The drop must use the bank shown now, 8, not the 2 shown
    // when the target was set up.
    shown = 8;
    ASSERT_TRUE(dropDesktopFile(list.viewport(), file));
    EXPECT_EQ(Declaration_Module::EVL_PROG[8][0].Data, rec(100));
    // Bank 2 stays empty, and only bank 8 is redrawn.
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][0].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(redrawn, QList<int>{8});
}
