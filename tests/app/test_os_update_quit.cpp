// A logout or kill while the instrument takes an OS update: the editor quits, and the
// instrument is never left inside a message, so that what the editor sends at its next
// start is understood.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <utility>

#include "Rig.h"
#include "banks/librarian/win/MBANK.h"
#include "midi/MIDI_OSX_Module.h"
#include "prefs/win/OSUpdate.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/Seams.h"

using apptest::Rig;

namespace {

// The SysEx messages in the bytes, in order. A message that another status byte
// interrupts, or that the bytes end inside, is reported.
QList<QByteArray> sysexMessages(const QByteArray& bytes) {
    QList<QByteArray> out;
    QByteArray open;
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0xF8) continue;  // real-time bytes may come anywhere
        if (!open.isEmpty()) {
            if (b >= 0x80 && b != 0xF7) {
                ADD_FAILURE() << "a message of " << open.size() << " bytes was left open";
                open.clear();
            } else {
                open += c;
                if (b == 0xF7) out << std::exchange(open, QByteArray());
                continue;
            }
        }
        if (b == 0xF0) open = QByteArray(1, c);
    }
    if (!open.isEmpty()) ADD_FAILURE() << "the bytes end inside a message of " << open.size() << " bytes";
    return out;
}

struct Unattended {
    ~Unattended() { toolkit::setUnattended(false); }
};

}  // namespace

// Librarian > Help > Updater, a file of 20 messages of 3000 bytes, Start, and SIGTERM
// while the second message is on the wire.
TEST(OSUpdateQuit, ASignalDuringTheUpdateLeavesNoMessageOpen) {
    Unattended restore;
    Rig rig;
    // The cable paced as real ports are: the output leaves from the sender thread.
    LoopbackMidi::Bus::instance().realTime = true;
    MIDI_OSX_Module::UseOutputQueue();

    QList<QByteArray> messages;
    QByteArray update;
    for (int m = 0; m < 20; ++m) {
        messages << char(0xF0) + QByteArray(3000, char(m + 1)) + char(0xF7);
        update += messages.last();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("da1os.syx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(update), update.size());
    }
    toolkit::ScopedFileChooser chooser([path](auto...) { return std::optional<QString>(path); });

    Rig::type(QKeySequence(Qt::CTRL | Qt::Key_L));
    ASSERT_TRUE(apptest::waitFor([] { return MBANK::exists() && MBANK::MBANK()->isVisible(); }));
    QWidget* librarian = MBANK::MBANK();
    Rig::activate(librarian);

    // The windows of the update are modal: each step is taken from the event loop, the
    // next one planned before a click that opens a window and waits in it.
    enum Step { PickFile, Start, Sending, Signalled };
    Step step = PickFile;
    qsizetype before = 0;
    QElapsedTimer cap;
    cap.start();
    std::function<void()> tick = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (cap.elapsed() > 60000) {
            ADD_FAILURE() << "the update did not get going; step " << step;
            std::raise(SIGTERM);
            return;
        }
        if (step == PickFile && qobject_cast<ADOSUP*>(modal)) {
            step = Start;
            QTimer::singleShot(20, tick);
            auto* up = static_cast<ADOSUP*>(modal);
            Rig::click(up->PushBut, up->PushBut->rect().center());
            return;
        }
        if (step == Start && qobject_cast<M_UP*>(modal)) {
            step = Sending;
            before = rig.instrument().wire().size();
            auto* transfer = static_cast<M_UP*>(modal);
            Rig::click(transfer->StartCom, transfer->StartCom->rect().center());
        } else if (step == Sending && rig.instrument().wire().size() > before + messages[0].size() * 3 / 2) {
            step = Signalled;
            std::raise(SIGTERM);
            return;
        }
        QTimer::singleShot(20, tick);
    };
    QTimer::singleShot(0, tick);
    QTimer::singleShot(0, librarian, [librarian] { Rig::chooseMenuItem(librarian, QStringLiteral("HelpZov208OSUpdate")); });
    QTimer::singleShot(120000, &rig.app(), [] { QCoreApplication::exit(7); });  // a quit that never came
    EXPECT_EQ(rig.runUntilQuit(), 0);
    ASSERT_EQ(step, Signalled);

    // The poll may have gone out between the window's opening and the start.
    const QList<QByteArray> sent = sysexMessages(rig.instrument().wire().mid(before));
    const qsizetype first = sent.indexOf(messages[0]);
    ASSERT_GE(first, 0) << "the first message arrived whole";
    qsizetype i = first, m = 0;
    while (i < sent.size() && m < messages.size() && sent[i] == messages[m]) ++i, ++m;
    ASSERT_LT(m, messages.size()) << "the quit did not wait for the whole update";
    // The message on the wire at the signal finished, or was closed at once with F7.
    if (i < sent.size() && messages[m].startsWith(sent[i].chopped(1))) ++i;
    for (; i < sent.size(); ++i)
        EXPECT_FALSE(update.contains(sent[i].mid(1, 20))) << "more of the update after the message on the wire";

    // The next start's first request reaches the instrument and is answered.
    QCoreApplication::sendPostedEvents();  // the bytes still on their way to the instrument
    da1test::VirtualDA1& da1 = rig.instrument().da1;
    const int requests = da1.editRequests;
    da1.receive(VEZ_MIDI_Module::BuildRequest(6, 0, 0));
    EXPECT_EQ(da1.editRequests, requests + 1);
}
