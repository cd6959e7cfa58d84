#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "RunningApp.h"
#include "core/Declaration_Module.h"
#include "support/VirtualDA1.h"

// A program file dragged from the desktop onto the running editor loads into the edit
// buffer at once and goes to the instrument.
TEST(RunningEditor, AProgramFileDroppedOnTheEditPageLoadsAtOnce) {
    apptest::RunningApp running;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    w->show();
    QElapsedTimer t;
    t.start();
    while (!w->centralPanel() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(w->centralPanel(), nullptr);

    QTemporaryDir dir;
    const QByteArray record = da1test::VirtualDA1::testRecord(41, "Dropped Lead");
    const QString path = dir.filePath("lead.vorn_prg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(da1test::VirtualDA1::editDump(record));
    }
    QWidget* page = w->centralPanel();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(page->width() / 2, page->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    t.restart();
    while (Declaration_Module::EVL_EDIT.Data != record && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, record);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, da1test::VirtualDA1::editDump(record));

    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_EQ(running.app.exec(), 0);
}
