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

// Drags a desktop file over a widget and drops it, as the window system does; the
// action the drop ended with goes to *taken.
bool dropDesktopFile(QWidget* target, const QString& path, Qt::DropActions offered = Qt::CopyAction,
                     Qt::DropAction* taken = nullptr) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (taken) *taken = drop.dropAction();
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
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(1024, '\0'));
    // A move would have the desktop delete the file: only a copy is taken.
    const QString program = write("p.vorn_prg", dump);
    EXPECT_FALSE(dropDesktopFile(&editPage, program, Qt::MoveAction));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(1024, '\0'));
    Qt::DropAction taken = Qt::IgnoreAction;
    ASSERT_TRUE(dropDesktopFile(&editPage, program, Qt::MoveAction | Qt::CopyAction, &taken));
    EXPECT_EQ(taken, Qt::CopyAction);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec(3));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, dump);

    // The second kind on the same widget: the all-banks document asks its question.
    answer = 2;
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

    shown = 8;
    ASSERT_TRUE(dropDesktopFile(list.viewport(), file));
    EXPECT_EQ(Declaration_Module::EVL_PROG[8][0].Data, rec(100));
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][0].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(redrawn, QList<int>{8});
}
