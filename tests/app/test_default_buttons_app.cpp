// Return and Escape in the running editor's windows, typed as the user types them:
// Return presses the window's default button whatever control has the focus (another
// button, a list, a field), and Escape leaves the windows that no key may close open
// and unchanged. The modal windows here run in their shipping exec() loop, answered
// from a timer inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "Rig.h"
#include "banks/librarian/win/MBANK.h"
#include "core/Declaration_Module.h"
#include "editor/EditorPage.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "files/win/PstLoader.h"
#include "midi/win/MIDI_IO.h"
#include "prefs/win/OSUpdate.h"
#include "protocol/BankTransmit.h"
#include "protocol/win/BankWindows.h"
#include "sequencer/tools/win/SeqFun.h"
#include "sequencer/win/SeqEditCon.h"
#include "stores/win/SNAP.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/ListBox.h"

using apptest::Rig;
using da1test::VirtualDA1;

namespace {

using Window = std::function<void(QWidget&)>;  // acts on a window while it is in front

// Runs `open`, which shows modal dialogs one after another and waits in each until it
// closes. From inside each wait the next answer gets the dialog, in front. A dialog
// that its answer leaves open, or that no answer was given for, is closed as a failure
// so that the test goes on.
void withModals(const std::function<void()>& open, const QList<std::function<void(QDialog&)>>& answers) {
    QTimer poll;
    poll.setInterval(10);
    qsizetype next = 0;
    bool busy = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (busy || !d || !d->isVisible()) return;
        busy = true;
        const QPointer<QDialog> dialog(d);
        if (next < answers.size()) {
            Rig::activate(d);
            answers[next++](*d);
        } else {
            ADD_FAILURE() << "an unexpected dialog: " << d->windowTitle().toStdString();
        }
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open: " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
        busy = false;
    });
    poll.start();
    open();
    EXPECT_EQ(next, answers.size()) << "not every dialog came";
}

// Tab until `target` has the focus, as the user does, never through a list (whose Tab
// handling is not what is tested here).
bool tabTo(QWidget* target) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i) {
        if (qobject_cast<QAbstractItemView*>(QApplication::focusWidget())) break;
        Rig::type(Qt::Key_Tab);
    }
    if (QApplication::focusWidget() == target) return true;
    ADD_FAILURE() << "Tab did not reach the control";
    return false;
}

void clickRow(toolkit::ListBox* list, int row, int column) {
    Rig::click(list->viewport(), list->visualRect(list->model()->index(row, column)).center());
}

void clickButton(QPushButton* b) { Rig::click(b, b->rect().center()); }

bool isWrite(const QByteArray& m) { return m.size() > 11 && m.startsWith(VirtualDA1::header()) && m[9] == 0x02; }
bool isEditDump(const QByteArray& m) { return m.size() > 10 && m.startsWith(VirtualDA1::header()) && m[9] == 0x03; }
int writes(Rig& rig) {
    return int(std::count_if(rig.instrument().da1.sysexLog.begin(), rig.instrument().da1.sysexLog.end(), isWrite));
}
bool wrote(Rig& rig, int bank, int slot) {
    for (const QByteArray& m : rig.instrument().da1.sysexLog)
        if (isWrite(m) && m[10] == bank && m[11] == slot) return true;
    return false;
}

QString editName() { return Declaration_Module::EVL_EDIT.Name().trimmed(); }

// The editor's own windows, opened as the user opens them.
struct Openers {
    Rig& rig;
    QTemporaryDir dir;

    void fromEditor(const char* item, const std::function<QWidget*()>& window, const Window& inFront) {
        QWidget* w = rig.openFromEditor(item, window);
        ASSERT_NE(w, nullptr) << item;
        inFront(*w);
    }
    void menu(QWidget* window, const char* item) {
        Rig::activate(window);
        EXPECT_TRUE(Rig::chooseMenuItem(window, QString::fromLatin1(item))) << item;
    }
    QWidget* librarian() {
        Rig::activate(rig.window());
        Rig::type(QKeySequence(Qt::CTRL | Qt::Key_L));
        if (!apptest::waitFor([] { return MBANK::exists() && MBANK::MBANK()->isVisible(); })) return nullptr;
        return MBANK::MBANK();
    }

    void writeProgram(const Window& inFront) {
        fromEditor("EditWriteProgram", [] { return writesnd::exists() ? writesnd::writesnd() : nullptr; }, inFront);
    }
    void rename(const QList<std::function<void(QDialog&)>>& answers) {
        withModals(
            [&] {
                Rig::activate(rig.window());
                Rig::type(MenuBars::item(rig.window(), QStringLiteral("EditRenameProgram"))->shortcut());
            },
            answers);
    }
    // Librarian > File > Replace Factory: "... will be replaced ..." (Cancel, OK) and,
    // answered OK, "Send Banks to Vavede DA-1? " (Cancel, OK, NO).
    void question(const QList<std::function<void(QDialog&)>>& answers) {
        QWidget* lib = librarian();
        ASSERT_NE(lib, nullptr);
        withModals([&] { menu(lib, "FileReplaceFactory"); }, answers);
    }
    // Editor > File > Load SysEx File, a file of three programs for bank U-1.
    void bankLoader(const Window& inFront) {
        const QString path = dir.filePath(QStringLiteral("three.syx"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int p = 0; p < 3; ++p) f.write(VirtualDA1::programDump(0, p, VirtualDA1::testRecord(p)));
        f.close();
        toolkit::ScopedFileChooser chooser([path](auto...) { return std::optional<QString>(path); });
        withModals([&] { menu(rig.window(), "FileLoadSysexFile"); }, {[&](QDialog& d) { inFront(d); }});
    }
    void transmit(const Window& inFront) {
        menu(rig.window(), "TransmitBankAllBanks");
        M_TRN& w = M_TRN::instance();
        ASSERT_TRUE(apptest::waitFor([&] { return w.isVisible() && QApplication::activeWindow() == &w; }));
        inFront(w);
    }
    void receive(const Window& inFront) {
        menu(rig.window(), "ReceiveBankAllBanks");
        M_REC& w = M_REC::instance();
        ASSERT_TRUE(apptest::waitFor([&] { return w.isVisible() && QApplication::activeWindow() == &w; }));
        inFront(w);
    }
    void snapshots(const Window& inFront) {
        Rig::activate(rig.window());
        Rig::type(MenuBars::item(rig.window(), QStringLiteral("SnapShotAddSnapshot"))->shortcut());
        fromEditor("SnapShotViewSnapShots", [] { return SNAP::existing(); }, inFront);
    }
    void sequencerFunctions(const Window& inFront) {
        EditX* editor = rig.window();
        Rig::activate(editor);
        VekBut* page = editor->DSPL()->ParamBar()->BUT(5);
        Rig::click(page, page->rect().center());
        auto* seq = qobject_cast<SeqEditCon*>(editor->pageWidget(EditorPages::Sequencer));
        ASSERT_TRUE(seq && apptest::waitFor([seq] { return seq->isVisible() && seq->SeqFunctions()->isEnabled(); }));
        Rig::click(seq->SeqFunctions(), seq->SeqFunctions()->rect().center());
        ASSERT_TRUE(apptest::waitFor(
            [] { return SeqFun::existing() && QApplication::activeWindow() == SeqFun::existing(); }));
        inFront(*SeqFun::existing());
    }
    void bankNames(const Window& inFront) {
        QWidget* lib = librarian();
        ASSERT_NE(lib, nullptr);
        menu(lib, "FileProgramBankNames");
        QWidget* w = BankPreview::instance();
        Rig::activate(w);
        inFront(*w);
    }
    void midiSetup(const Window& inFront) {
        fromEditor("meuMIDISet", [] { return MIDI_IO::exists() ? &MIDI_IO::instance() : nullptr; }, inFront);
    }
    void osUpdate(const std::function<void(QDialog&)>& answer) {
        QWidget* lib = librarian();
        ASSERT_NE(lib, nullptr);
        withModals([&] { menu(lib, "HelpZov208OSUpdate"); }, {answer});
    }
};

bool gone(const QPointer<QWidget>& w) { return !w || !w->isVisible(); }

}  // namespace

// Every window whose design names a default button: with the focus on each of its other
// controls (another button, a list, a field), Return presses the default one.
TEST(DefaultButtons, ReturnPressesTheDefaultButtonWhateverHasTheFocus) {
    Rig rig;
    Openers open{rig, {}};
    VirtualDA1& da1 = rig.instrument().da1;
    // Where Return is typed, and what tells that the default button was pressed.
    struct Row {
        const char* window;
        const char* focus;
        std::function<void(const Window&)> open;
        std::function<bool(QWidget&)> putFocus;
        // Called before Return; gives the test for the default button's effect.
        std::function<std::function<bool()>(QWidget&)> expect;
    };
    const auto writesTheSlotItOpenedOn = [&](QWidget& w) -> std::function<bool()> {
        auto& d = static_cast<WriteProgramDialog&>(w);
        const int bank = int(d.P_Prog), slot = int(d.selectedRow());
        EXPECT_GE(slot, 0);
        return [&rig, bank, slot, window = QPointer<QWidget>(&w)] { return wrote(rig, bank, slot) && gone(window); };
    };
    const auto closes = [](QWidget& w) -> std::function<bool()> {
        return [window = QPointer<QWidget>(&w)] { return gone(window); };
    };
    const auto loaderCloses = [](QWidget& w) -> std::function<bool()> {
        return [window = QPointer<QWidget>(&w)] { return gone(window) && !BankTransmit::instance().isShown(); };
    };
    const auto renamesTheProgram = [](QWidget& w) -> std::function<bool()> {
        return [window = QPointer<QWidget>(&w)] { return gone(window) && editName() == QLatin1String("kept"); };
    };
    const auto snapshotSent = [&](QWidget& w) -> std::function<bool()> {
        rig.instrument().clear();
        return [&rig, stat = static_cast<SNAP&>(w).Stat()] {
            const QList<QByteArray>& log = rig.instrument().da1.sysexLog;
            return stat->text().startsWith(QLatin1String("Sent: ")) && std::any_of(log.begin(), log.end(), isEditDump);
        };
    };
    const Row rows[] = {
        {"write program", "Cancel", [&](const Window& f) { open.writeProgram(f); },
         [](QWidget& w) { return tabTo(static_cast<WriteProgramDialog&>(w).scl); }, writesTheSlotItOpenedOn},
        {"write program", "the name field",
         [&](const Window& f) { open.writeProgram(f); },
         [](QWidget& w) {
             QLineEdit* name = static_cast<WriteProgramDialog&>(w).sper;
             Rig::click(name, name->rect().center());
             return QApplication::focusWidget() == name;
         },
         writesTheSlotItOpenedOn},
        {"write program", "the list, on a slot chosen by a click", [&](const Window& f) { open.writeProgram(f); },
         [](QWidget& w) {
             toolkit::ListBox* list = static_cast<WriteProgramDialog&>(w).BankCombo;
             clickRow(list, 4, 0);
             return apptest::waitFor([list] { return list->hasFocus(); });
         },
         [&](QWidget& w) -> std::function<bool()> {
             const int bank = int(static_cast<WriteProgramDialog&>(w).P_Prog);
             EXPECT_EQ(static_cast<WriteProgramDialog&>(w).selectedRow(), 4);
             return [&rig, bank, window = QPointer<QWidget>(&w)] { return wrote(rig, bank, 4) && gone(window); };
         }},
        {"rename", "Cancel, after a name was typed",
         [&](const Window& f) { open.rename({[&](QDialog& d) { f(d); }}); },
         [](QWidget& w) {
             auto& d = static_cast<RenameDialog&>(w);
             if (!tabTo(d.EText)) return false;
             Rig::type(Qt::Key_A, Qt::ControlModifier);
             for (int key : {Qt::Key_K, Qt::Key_E, Qt::Key_P, Qt::Key_T}) Rig::type(key);
             return d.EText->text() == QLatin1String("kept") && tabTo(d.PushButton1);
         },
         renamesTheProgram},
        {"question box", "Cancel",
         [&](const Window& f) {
             QString second;
             open.question({[&](QDialog& d) { f(d); },
                            [&](QDialog& d) {
                                second = static_cast<QuestionBox&>(d).Label->text();
                                clickButton(static_cast<QuestionBox&>(d).cmdOK[0]);
                            }});
             EXPECT_EQ(second, QStringLiteral("Send Banks to Vavede DA-1? "))
                 << "the first question was not answered OK";
         },
         [](QWidget& w) { return tabTo(static_cast<QuestionBox&>(w).cmdOK[0]); },
         [](QWidget& w) -> std::function<bool()> {
             return [window = QPointer<QWidget>(&w)] { return gone(window) && Declaration_Module::OKSelect == 1; };
         }},
        {"bank loader", "source Bank U-1", [&](const Window& f) { open.bankLoader(f); },
         [](QWidget& w) { return tabTo(static_cast<PstLoader&>(w).PushL[0]); }, loaderCloses},
        {"bank loader", "Load to: Bank U-1", [&](const Window& f) { open.bankLoader(f); },
         [](QWidget& w) { return tabTo(static_cast<PstLoader&>(w).PushA[0]); }, loaderCloses},
        {"transmit", "Close", [&](const Window& f) { open.transmit(f); },
         [](QWidget& w) { return tabTo(static_cast<M_TRN&>(w).PushButton1); },
         [&](QWidget&) -> std::function<bool()> {
             rig.instrument().clear();
             return [&rig] { return writes(rig) > 0 && wrote(rig, 0, 0); };
         }},
        {"receive", "Close", [&](const Window& f) { open.receive(f); },
         [](QWidget& w) { return tabTo(static_cast<M_REC&>(w).PushButton1); },
         [&](QWidget&) -> std::function<bool()> {
             da1.programRequests.clear();
             return [&da1] { return da1.programRequests.contains(qMakePair(0, 0)); };
         }},
        {"snapshots", "the list", [&](const Window& f) { open.snapshots(f); },
         [](QWidget& w) {
             toolkit::ListBox* grid = static_cast<SNAP&>(w).SnGrid();
             clickRow(grid, 0, 0);
             return apptest::waitFor([grid] { return grid->hasFocus(); });
         },
         snapshotSent},
        {"sequencer functions", "the chords list", [&](const Window& f) { open.sequencerFunctions(f); },
         [](QWidget& w) { return QApplication::focusWidget() == static_cast<SeqFun&>(w).List1(); }, closes},
        {"program bank names", "U - 1", [&](const Window& f) { open.bankNames(f); },
         [](QWidget& w) { return tabTo(static_cast<BankPreview&>(w).VekBut(0)); }, closes},
        {"program bank names", "Include numbers", [&](const Window& f) { open.bankNames(f); },
         [](QWidget& w) { return tabTo(static_cast<BankPreview&>(w).CheckB_num()); }, closes},
        {"MIDI setup", "Poll", [&](const Window& f) { open.midiSetup(f); },
         [](QWidget& w) { return tabTo(static_cast<MIDI_IO&>(w).Gtt()); }, closes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + ", the focus on " + row.focus);
        bool typed = false;
        row.open([&](QWidget& w) {
            const QPointer<QWidget> window(&w);
            if (row.putFocus(w)) {
                const std::function<bool()> pressed = row.expect(w);
                Rig::type(Qt::Key_Return);
                typed = true;
                EXPECT_TRUE(apptest::waitFor(pressed, 15000)) << "Return did not press the default button";
            }
            // A transfer that Start began is ended with Close, as the user ends it.
            if (auto* trn = qobject_cast<M_TRN*>(window.data()); trn && trn->isVisible()) clickButton(trn->PushButton1);
            if (auto* rec = qobject_cast<M_REC*>(window.data()); rec && rec->isVisible()) clickButton(rec->PushButton1);
            if (window && window->isVisible()) Rig::closeBox(window);
        });
        EXPECT_TRUE(typed);
    }
}

// A name edited in place in the snapshots list ends with Return and sends nothing; the
// next Return, with the list's focus, sends the renamed snapshot.
TEST(DefaultButtons, ReturnEndingANameEditedInPlaceIsTheEditsAlone) {
    Rig rig;
    Openers open{rig, {}};
    open.snapshots([&](QWidget& w) {
        auto& snap = static_cast<SNAP&>(w);
        toolkit::ListBox* grid = snap.SnGrid();
        clickRow(grid, 0, 1);
        snap.Stat()->setText(QStringLiteral("-"));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           grid->visualRect(grid->model()->index(0, 1)).center());
        ASSERT_TRUE(apptest::waitFor([grid] { return grid->isEditingCell(); }));
        Rig::type(Qt::Key_X);
        Rig::type(Qt::Key_Y);
        rig.instrument().clear();
        Rig::type(Qt::Key_Return);
        EXPECT_FALSE(grid->isEditingCell());
        EXPECT_EQ(snap.Stat()->text().toStdString(), "-") << "the edit's Return pressed Send";
        Rig::type(Qt::Key_Return);
        EXPECT_TRUE(snap.Stat()->text().startsWith(QLatin1String("Sent: xy")));
        const QList<QByteArray>& log = rig.instrument().da1.sysexLog;
        ASSERT_TRUE(apptest::waitFor([&] { return std::any_of(log.begin(), log.end(), isEditDump); }));
        EXPECT_EQ(rig.instrument().da1.editBuffer.mid(107, 20).trimmed(), QByteArray("xy"));
        Rig::closeBox(&w);
    });
}

// The windows that no key may close: Escape, with the focus where they open it and on
// another button, leaves them open and changes nothing; a button still closes them.
TEST(DefaultButtons, EscapeLeavesTheWindowsThatNoKeyClosesOpen) {
    Rig rig;
    Openers open{rig, {}};
    // True when the window is still open, to be closed with a button.
    const auto escapeTwice = [](QWidget& w, QWidget* other) {
        const QPointer<QWidget> window(&w);
        Rig::type(Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (gone(window)) {
            ADD_FAILURE() << "Escape closed it";
            return false;
        }
        if (!tabTo(other)) return true;
        Rig::type(Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(gone(window)) << "Escape closed it, the focus on another button";
        return !gone(window);
    };
    {
        SCOPED_TRACE("write program");
        const QString name = editName();
        open.writeProgram([&](QWidget& w) {
            auto& d = static_cast<WriteProgramDialog&>(w);
            const QPointer<QWidget> window(&w);
            if (escapeTwice(w, d.scl)) clickButton(d.scl);
            EXPECT_TRUE(apptest::waitFor([&] { return gone(window); }));
        });
        EXPECT_EQ(writes(rig), 0);
        EXPECT_EQ(editName(), name);
    }
    {
        SCOPED_TRACE("rename");
        const QString name = editName();
        open.rename({[&](QDialog& d) {
            auto& r = static_cast<RenameDialog&>(d);
            EXPECT_TRUE(tabTo(r.EText));
            Rig::type(Qt::Key_Z);
            if (escapeTwice(d, r.PushButton1)) clickButton(r.PushButton1);
        }});
        EXPECT_EQ(editName(), name);
    }
    {
        SCOPED_TRACE("question box");
        // Answered Cancel after the Escapes: no second question follows.
        open.question({[&](QDialog& d) {
            auto& box = static_cast<QuestionBox&>(d);
            if (escapeTwice(d, box.cmdOK[1])) clickButton(box.cmdOK[0]);
        }});
        EXPECT_EQ(Declaration_Module::OKSelect, 0);
    }
    {
        SCOPED_TRACE("OS update");
        open.osUpdate([&](QDialog& d) {
            auto& up = static_cast<ADOSUP&>(d);
            if (escapeTwice(d, up.PushButton1)) clickButton(up.PushButton1);
        });
    }
}
