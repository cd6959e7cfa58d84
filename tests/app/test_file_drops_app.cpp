#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>

#include "RunningApp.h"
#include "core/Declaration_Module.h"
#include "platform/FileIO.h"
#include "protocol/ProtocolHooks.h"
#include "editor/win/EditACon.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "support/OpenWatch.h"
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
    while (!w->EdP()->voicePage() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(w->EdP()->voicePage(), nullptr);
    // The window asks for the instrument's edit buffer whenever it is activated, which
    // on a loaded machine can come after the drop: the last message must be the drop's.
    EditX::RequestEditBuffer = [] {};

    QTemporaryDir dir;
    const QByteArray record = da1test::VirtualDA1::testRecord(41, "Dropped Lead");
    const QString path = dir.filePath("lead.vorn_prg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(da1test::VirtualDA1::editDump(record));
    }
    QWidget* page = w->EdP();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(page->width() / 2, page->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    t.restart();
    // The shown panels may store back what their controls clamp (an effect knob
    // relabelled by its type), so the edit buffer is known by its name; the dump sent
    // is the file's record byte for byte.
    while (!Declaration_Module::EVL_EDIT.Name().startsWith(QStringLiteral("Dropped Lead")) && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.Name().startsWith(QStringLiteral("Dropped Lead")));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, da1test::VirtualDA1::editDump(record));

    // A file of no program size changes nothing; of two files only the first loads.
    auto dropFiles = [&](const QList<QPair<QString, QByteArray>>& files) {
        QList<QUrl> urls;
        for (const auto& [name, bytes] : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(bytes);
            urls << QUrl::fromLocalFile(dir.filePath(name));
        }
        QMimeData more;
        more.setUrls(urls);
        QDragEnterEvent entering(at, Qt::CopyAction, &more, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &entering);
        QDropEvent again(QPointF(at), Qt::CopyAction, &more, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &again);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return true;
    };
    const QByteArray loaded = Declaration_Module::EVL_EDIT.Data;
    ASSERT_TRUE(dropFiles({{"short.vorn_prg", QByteArray(1000, '\x11')}}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, loaded);
    const QByteArray first = da1test::VirtualDA1::testRecord(51, "First Of Two");
    const QByteArray second = da1test::VirtualDA1::testRecord(52, "Second Of Two");
    ASSERT_TRUE(dropFiles({{"one.vorn_prg", da1test::VirtualDA1::editDump(first)},
                           {"two.vorn_prg", da1test::VirtualDA1::editDump(second)}}));
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.Name().startsWith(QStringLiteral("First Of Two")));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, da1test::VirtualDA1::editDump(first));

    // A file that cannot be read, or one far larger than any program file, is named
    // and changes nothing; neither is opened (a FIFO would block the editor).
    QStringList said;
    ProtocolHooks::messageBox = [&](const QString& text) { said << text; };
    ASSERT_EQ(mkfifo(dir.filePath("pipe.vorn_prg").toLocal8Bit().constData(), 0600), 0);
    {
        QFile huge(dir.filePath("huge.vorn_prg"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(1) << 30));  // 1 GB, sparse
    }
    da1test::OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.watching());
    for (const char* name : {"pipe.vorn_prg", "huge.vorn_prg"}) {
        QMimeData unreadable;
        unreadable.setUrls({QUrl::fromLocalFile(dir.filePath(name))});
        QDragEnterEvent entering(at, Qt::CopyAction, &unreadable, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &entering);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &unreadable, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &dropped);
    }
    t.restart();  // the drop is read once it has ended
    while (said.size() < 2 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(said, QStringList({"Could not read pipe.vorn_prg.", "Could not read huge.vorn_prg."}));
    EXPECT_FALSE(watch.opened().contains("pipe.vorn_prg"));
    EXPECT_FALSE(watch.opened().contains("huge.vorn_prg"));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, da1test::VirtualDA1::editDump(first));
    ProtocolHooks::messageBox.reset();

    // Showing a value on a control record with send off stores and sends nothing.
    const uint8_t sustain = Declaration_Module::EVL_EDIT.byteAt(40);
    w->EdP()->Par_SetValue(40, 100, false);
    EXPECT_EQ(ParamControls::ParV(40).xValue, 100);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(40), sustain);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, da1test::VirtualDA1::editDump(first));

    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_EQ(running.app.exec(), 0);
}
