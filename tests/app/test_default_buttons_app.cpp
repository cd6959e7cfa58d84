// Return and Escape in the running editor's windows, typed as the user types them:
// Return presses the window's default button whatever control has the focus (another
// button, a list, a field), a held Return presses one button only, in the window where
// it went down, and Escape leaves the windows that no key may close open and unchanged.
// The modal windows here run in their shipping exec() loop, answered from a timer
// inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

// Steps taken from the event loop, whichever loop runs (a modal window's included):
// each waits for its condition, then acts. The next turn is planned before the act,
// which may open a window and wait in it. Steps that have not all come within the cap
// fail, and every modal window is closed so that the test goes on.
class Steps {
public:
    struct Step {
        std::function<bool()> when;
        std::function<void()> act;
    };
    explicit Steps(QList<Step> steps) : m_steps(std::move(steps)) {
        m_cap.start();
        tick();
    }
    ~Steps() { *m_alive = false; }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    bool done() const { return m_next >= m_steps.size(); }

private:
    void tick() {
        QTimer::singleShot(5, [this, alive = m_alive] {
            if (!*alive || done()) return;
            tick();
            if (m_cap.elapsed() > 60000) {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << "step " << m_next << " did not come; closing " << d->windowTitle().toStdString();
                    d->done(QDialog::Rejected);
                }
                return;
            }
            if (!m_steps[m_next].when()) return;
            const std::function<void()> act = m_steps[m_next++].act;
            act();
        });
    }
    QList<Step> m_steps;
    qsizetype m_next = 0;
    QElapsedTimer m_cap;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template <typename Window>
Window* inFront() {
    auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
    return w && w->isVisible() && QApplication::activeWindow() == w ? w : nullptr;
}

QuestionBox* questionInFront(const QString& text) {
    auto* box = inFront<QuestionBox>();
    return box && box->Label->text() == text ? box : nullptr;
}

const QString kReplaceFactory =
    QStringLiteral("Factory Programs 500 to 999 will be replaced with original factory programs.");
const QString kSendBanks = QStringLiteral("Send Banks to Vavede DA-1? ");

// The window system's Return, as the rig's held key sends it.
const QString kReturnText = QStringLiteral("\r");

// What the editor sent the instrument that a press of Start would have: program writes
// or any byte of an OS update.
bool sentATransfer(Rig& rig, const QByteArray& update = {}) {
    QCoreApplication::processEvents();
    return writes(rig) > 0 || (!update.isEmpty() && rig.instrument().wire().contains(update.mid(1, 32)));
}

// The control that has the focus in a window of a kind when it first comes in front,
// before any key can reach it.
template <typename Window>
class FirstFocus final : public QObject {
public:
    FirstFocus() { qApp->installEventFilter(this); }
    QWidget* focus() const { return m_focus; }
    bool eventFilter(QObject* target, QEvent* e) override {
        if (auto* w = qobject_cast<Window*>(target); w && e->type() == QEvent::WindowActivate && !m_seen) {
            m_seen = true;
            m_focus = w->focusWidget();
        }
        return false;
    }

private:
    bool m_seen = false;
    QPointer<QWidget> m_focus;
};

using Repeats = apptest::HeldKey::Repeats;
const std::pair<Repeats, const char*> kRepeatForms[] = {
    {Repeats::PressesOnly, "repeated as presses alone"},
    {Repeats::Pairs, "repeated as unmarked release/press pairs"},
    {Repeats::MarkedPairs, "repeated as marked pairs"},
};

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

// Return held on the librarian's "Replace Factory F1...F5 banks": the first question is
// answered OK and nothing more. The next question, opened while the key is held, takes
// none of its repeats and opens with the focus on Cancel, as the first did; no bank
// goes to the instrument. So with the window system's record of keys going down and
// without one. A release that never came keeps no later Return from answering.
TEST(DefaultButtons, AHeldReturnAnswersOneQuestionOnly) {
    Rig rig;
    Openers open{rig, {}};
    QWidget* lib = open.librarian();
    ASSERT_NE(lib, nullptr);
    for (const bool recorded : {false, true}) {
        for (const auto& [form, name] : kRepeatForms) {
            SCOPED_TRACE(std::string(name) + (recorded ? ", keys going down on record" : ""));
            rig.instrument().clear();
            std::optional<apptest::KeyRecord> record;
            if (recorded) record.emplace();
            apptest::HeldKey held(Qt::Key_Return, kReturnText, form, record ? &*record : nullptr);
            bool firstOnCancel = false, secondOnCancel = false;
            QString after;  // what was in front once the key was let go
            Steps steps({{[] { return questionInFront(kReplaceFactory); },
                          [&] {
                              firstOnCancel = QApplication::focusWidget() == questionInFront(kReplaceFactory)->cmdOK[0];
                              held.start();
                          }},
                         {[&] { return held.released(); },
                          [&] {
                              QWidget* front = QApplication::activeModalWidget();
                              after = front ? front->windowTitle() : QStringLiteral("nothing");
                              if (QuestionBox* second = questionInFront(kSendBanks)) {
                                  after = kSendBanks;
                                  secondOnCancel = QApplication::focusWidget() == second->cmdOK[0];
                                  clickButton(second->cmdOK[0]);
                              } else if (auto* d = qobject_cast<QDialog*>(front)) {
                                  d->done(QDialog::Rejected);
                              }
                          }}});
            open.menu(lib, "FileReplaceFactory");
            ASSERT_TRUE(apptest::waitFor([&] { return steps.done(); }));
            EXPECT_EQ(after, kSendBanks) << "the second question was not in front, unanswered, at the release";
            EXPECT_TRUE(firstOnCancel) << "the first question opened with the focus elsewhere";
            EXPECT_TRUE(secondOnCancel) << "the second question had the focus elsewhere";
            EXPECT_GT(held.repeats(), apptest::HeldKey::kInARow - 1);
            EXPECT_FALSE(M_TRN::instance().isVisible()) << "the transmit window opened";
            EXPECT_FALSE(sentATransfer(rig)) << "programs went to the instrument";
            if (M_TRN::instance().isVisible()) clickButton(M_TRN::instance().PushButton1);
        }
    }
    // The release of a Return that went down in the first question never comes: it went
    // up while no window of ours had the keyboard (a quick tap, released while the second
    // question was on its way). The next Return answers the second: a quick second tap,
    // sooner than any repeat could come, one seconds later, or one soon after the editor
    // came back from another application. Where the window system keeps a record of the
    // keys going down, also one after the repeat delay but within the longest gap
    // between two repeats of a held key, which the events alone can't tell from a repeat;
    // and a tap whose press reached no window of ours either, by its release, unless
    // that release is a held key's (later than any repeat would come) or the key went
    // down while the editor was away in another application.
    struct Lost {
        const char* name;
        bool away = false;
        quint64 later = 0;  // ms from the lost press to the next
        bool recorded = false;
        bool pressSeen = true;  // the next press reaches the question, or only its release does
        quint64 heldMs = 90;
        bool answers = true;
    };
    for (const Lost& lost : {Lost{.name = "156 ms later", .later = 156},
                             Lost{.name = "400 ms later", .later = 400},
                             Lost{.name = "seconds later", .later = 5000},
                             Lost{.name = "after the editor was away", .away = true, .later = 300},
                             Lost{.name = "680 ms later", .later = 680, .recorded = true},
                             Lost{.name = "760 ms later", .later = 760, .recorded = true},
                             Lost{.name = "840 ms later", .later = 840, .recorded = true},
                             Lost{.name = "seconds later", .later = 5000, .recorded = true},
                             Lost{.name = "156 ms later, its press lost", .later = 156, .recorded = true,
                                  .pressSeen = false},
                             Lost{.name = "seconds later, its press lost", .later = 5000, .recorded = true,
                                  .pressSeen = false},
                             Lost{.name = "156 ms later, its press lost and nothing on record", .later = 156,
                                  .pressSeen = false, .answers = false},
                             Lost{.name = "156 ms later, its press lost, held past the repeat delay", .later = 156,
                                  .recorded = true, .pressSeen = false, .heldMs = 800, .answers = false},
                             Lost{.name = "after the editor was away, its press lost", .away = true, .later = 300,
                                  .recorded = true, .pressSeen = false, .answers = false}}) {
        SCOPED_TRACE(std::string("a release lost, the next Return ") + lost.name +
                     (lost.recorded ? ", keys going down on record" : ""));
        std::optional<apptest::KeyRecord> record;
        if (lost.recorded) record.emplace();
        rig.instrument().clear();
        static quint64 time = 900'000'000;
        time += 100'000;
        bool secondAnswered = false;
        Steps steps({{[] { return questionInFront(kReplaceFactory); },
                      [&] {
                          if (record) record->wentDown(time);
                          Rig::keyAt(QEvent::KeyPress, Qt::Key_Return, kReturnText, time);
                      }},
                     {[] { return questionInFront(kSendBanks); },
                      [&] {
                          QuestionBox* second = questionInFront(kSendBanks);
                          if (lost.away)
                              for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive}) {
                                  QApplicationStateChangeEvent change(state);
                                  QCoreApplication::sendEvent(qApp, &change);
                              }
                          // Cancel has the focus: Return answers OK all the same.
                          if (record) record->wentDown(time + lost.later);
                          if (lost.pressSeen)
                              Rig::keyAt(QEvent::KeyPress, Qt::Key_Return, kReturnText, time + lost.later);
                          Rig::keyAt(QEvent::KeyRelease, Qt::Key_Return, kReturnText,
                                     time + lost.later + lost.heldMs);
                          secondAnswered = second->answered() && Declaration_Module::OKSelect == 1;
                          if (!secondAnswered) clickButton(second->cmdOK[0]);
                      }}});
        open.menu(lib, "FileReplaceFactory");
        ASSERT_TRUE(apptest::waitFor([&] { return steps.done(); }));
        EXPECT_EQ(secondAnswered, lost.answers) << "the next Return after the lost release answered "
                                                << (secondAnswered ? "the question" : "nothing");
        if (secondAnswered) {
            // Answered OK, the transmit window waits for its Start.
            EXPECT_TRUE(apptest::waitFor([] { return M_TRN::instance().isVisible(); }));
            EXPECT_FALSE(sentATransfer(rig));
            clickButton(M_TRN::instance().PushButton1);
        }
    }
}

// The release of a Return whose press reached no window of ours (the window system's
// record has the key going down after the last press the editor took, too soon before
// the release for a held key) presses the default button of the window it comes to:
// "Program Bank Names" closes. Not while the focus is in its text area, which would have
// taken that press as a line break.
TEST(DefaultButtons, AReleaseWhosePressWasLostPressesTheDefaultButtonButNotInAText) {
    Rig rig;
    Openers open{rig, {}};
    apptest::KeyRecord record;
    const quint64 time = 990'000'000;
    bool openInText = false, closedOnAButton = false;
    QString text;
    open.bankNames([&](QWidget& w) {
        auto& names = static_cast<BankPreview&>(w);
        const QPointer<QWidget> window(&w);
        ASSERT_TRUE(tabTo(names.EditField1()));
        record.wentDown(time);
        Rig::keyAt(QEvent::KeyPress, Qt::Key_Return, kReturnText, time);
        Rig::keyAt(QEvent::KeyRelease, Qt::Key_Return, kReturnText, time + 90);
        record.wentDown(time + 500);
        Rig::keyAt(QEvent::KeyRelease, Qt::Key_Return, kReturnText, time + 590);
        QCoreApplication::processEvents();
        openInText = !gone(window);
        if (gone(window)) return;
        text = names.EditField1()->toPlainText();
        if (!tabTo(names.VekBut(0))) return;
        record.wentDown(time + 1000);
        Rig::keyAt(QEvent::KeyRelease, Qt::Key_Return, kReturnText, time + 1090);
        closedOnAButton = apptest::waitFor([&] { return gone(window); });
        if (!gone(window)) Rig::closeBox(window);
    });
    EXPECT_TRUE(openInText) << "a release in the text area pressed OK";
    EXPECT_EQ(text, QStringLiteral("\n")) << "the press the editor took made no line break, or another made one";
    EXPECT_TRUE(closedOnAButton) << "the release with the focus on a bank button pressed nothing";
}

// Return held on the question whose OK sends the factory banks ("Send Banks to Vavede
// DA-1? "): OK, and the transmit window that opens meanwhile takes none of the repeats:
// Start waits for the user and nothing is sent.
TEST(DefaultButtons, AHeldReturnLeavesTheTransmitWindowItOpensAlone) {
    Rig rig;
    Openers open{rig, {}};
    QWidget* lib = open.librarian();
    ASSERT_NE(lib, nullptr);
    for (const auto& [form, name] : kRepeatForms) {
        SCOPED_TRACE(name);
        rig.instrument().clear();
        apptest::HeldKey held(Qt::Key_Return, kReturnText, form);
        M_TRN& trn = M_TRN::instance();
        bool startWaits = false;
        Steps steps({{[] { return questionInFront(kReplaceFactory); },
                      [] { clickButton(questionInFront(kReplaceFactory)->cmdOK[1]); }},
                     {[] { return questionInFront(kSendBanks); }, [&] { held.start(); }},
                     {[&] { return held.released(); },
                      [&] {
                          startWaits = trn.isVisible() && trn.StartCom->isEnabled() &&
                                       QApplication::activeWindow() == &trn;
                          if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != &trn)
                              d->done(QDialog::Rejected);
                      }}});
        open.menu(lib, "FileReplaceFactory");
        ASSERT_TRUE(apptest::waitFor([&] { return steps.done(); }));
        EXPECT_GT(held.repeats(), apptest::HeldKey::kInARow - 1);
        EXPECT_TRUE(startWaits) << "the transmit window was not in front with Start to press";
        EXPECT_FALSE(sentATransfer(rig)) << "programs went to the instrument";
        if (trn.isVisible()) clickButton(trn.PushButton1);
        ASSERT_TRUE(apptest::waitFor([&] { return !trn.isVisible(); }));
    }
}

// Return held to accept the file in the OS update's file dialog (the real one): the
// file is taken, and the transfer window that opens meanwhile takes none of the
// repeats. It opens with the focus on Cancel, Start still to be pressed; no byte of
// the update goes out, and Cancel closes both windows.
TEST(DefaultButtons, AHeldReturnInTheUpdatesFileDialogStartsNoUpdate) {
    Rig rig;
    Openers open{rig, {}};
    QWidget* lib = open.librarian();
    ASSERT_NE(lib, nullptr);
    QByteArray update;
    for (int m = 0; m < 4; ++m) update += char(0xF0) + QByteArray(200, char(0x11 + m)) + char(0xF7);
    const QString path = open.dir.filePath(QStringLiteral("da1os.syx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(update), update.size());
    }
    for (const auto& [form, name] : kRepeatForms) {
        SCOPED_TRACE(name);
        rig.instrument().clear();
        apptest::HeldKey held(Qt::Key_Return, kReturnText, form);
        bool fileTaken = false, onCancel = false, ready = false;
        FirstFocus<M_UP> opened;
        Steps steps(
            {{[] { return inFront<ADOSUP>(); },
              [] {
                  QPushButton* choose = inFront<ADOSUP>()->PushBut;
                  Rig::click(choose, choose->rect().center());  // the file dialog opens and waits
              }},
             {[] { return inFront<QFileDialog>(); },
              [&] {
                  QFileDialog* dialog = inFront<QFileDialog>();
                  dialog->setDirectory(open.dir.path());
                  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  ASSERT_NE(name, nullptr);
                  Rig::click(name, name->rect().center());
                  // Typed: the name box may offer to complete it in a pop-up, which then
                  // has the keyboard and passes Return on.
                  QTest::keyClicks(name, QStringLiteral("da1os.syx"));
                  held.start();
              }},
             {[&] { return held.released(); },
              [&] {
                  auto* transfer = inFront<M_UP>();
                  fileTaken = transfer != nullptr;
                  if (!transfer) {
                      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(QDialog::Rejected);
                      return;
                  }
                  onCancel = opened.focus() == transfer->PushButton1;
                  ready = transfer->state() == M_UP::State::Ready && transfer->StartCom->isEnabled();
                  if (ready) clickButton(transfer->PushButton1);
                  else transfer->done(QDialog::Rejected);
              }}});
        open.menu(lib, "HelpZov208OSUpdate");
        ASSERT_TRUE(apptest::waitFor([&] { return steps.done() && !QApplication::activeModalWidget(); }));
        EXPECT_GT(held.repeats(), apptest::HeldKey::kInARow - 1);
        EXPECT_TRUE(fileTaken) << "the transfer window did not come";
        EXPECT_TRUE(onCancel) << "the transfer window opened with the focus elsewhere";
        EXPECT_TRUE(ready) << "a repeat pressed Start";
        EXPECT_FALSE(sentATransfer(rig, update)) << "the update went to the instrument";
    }
}

// Write Program from the keyboard: Space on OK, where the dialog opens, and Space that
// reaches the window from the list are the piano's silence and write nothing; Tab, then
// Space on Cancel closes it with nothing written; Return still writes.
TEST(DefaultButtons, WriteProgramCancelsWithSpaceOnCancel) {
    Rig rig;
    Openers open{rig, {}};
    const QList<QByteArray>& log = rig.instrument().da1.channelLog;
    const auto silences = [&] {
        return std::count_if(log.begin(), log.end(), [](const QByteArray& m) {
            return m.size() == 3 && (uint8_t(m[0]) & 0xF0) == 0xB0 && m[1] == 123;
        });
    };
    const QString name = editName();
    rig.instrument().clear();
    open.writeProgram([&](QWidget& w) {
        auto& d = static_cast<WriteProgramDialog&>(w);
        const QPointer<QWidget> window(&w);
        ASSERT_EQ(QApplication::focusWidget(), d.oks);
        Rig::type(Qt::Key_Space);
        EXPECT_TRUE(apptest::waitFor([&] { return silences() >= 16; })) << "Space on OK was not the piano's";
        EXPECT_FALSE(gone(window));
        Rig::type(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.scl);
        Rig::type(Qt::Key_Space);
        EXPECT_TRUE(apptest::waitFor([&] { return gone(window); })) << "Space on Cancel did not close it";
        if (window) Rig::closeBox(window);
    });
    EXPECT_EQ(silences(), 16) << "Space on Cancel played the piano";
    EXPECT_EQ(writes(rig), 0);
    EXPECT_EQ(editName(), name);
    open.writeProgram([&](QWidget& w) {
        auto& d = static_cast<WriteProgramDialog&>(w);
        const QPointer<QWidget> window(&w);
        clickRow(d.BankCombo, 3, 0);
        ASSERT_TRUE(apptest::waitFor([&] { return d.BankCombo->hasFocus(); }));
        Rig::type(Qt::Key_Space);
        EXPECT_TRUE(apptest::waitFor([&] { return silences() >= 32; })) << "Space from the list was not the piano's";
        EXPECT_FALSE(gone(window));
        EXPECT_EQ(writes(rig), 0);
        const int bank = int(d.P_Prog);
        Rig::type(Qt::Key_Return);
        EXPECT_TRUE(apptest::waitFor([&] { return wrote(rig, bank, 3) && gone(window); })) << "Return did not write";
        if (window) Rig::closeBox(window);
    });
}

// A bank transfer opened by the librarian's keys, as a stray key may meet it: the
// "Are you sure?" box opens on No, where Space and Return answer No; the transmit and
// receive windows open on Close at every opening, after a finished transfer too, so that
// a Space closes them with nothing sent or requested; Return presses Start.
TEST(DefaultButtons, AStraySpaceStartsNoTransfer) {
    Rig rig;
    Openers open{rig, {}};
    QWidget* lib = open.librarian();
    ASSERT_NE(lib, nullptr);
    VirtualDA1& da1 = rig.instrument().da1;
    M_TRN& trn = M_TRN::instance();
    M_REC& rec = M_REC::instance();
    const auto typeIn = [&](const QKeySequence& keys) {
        Rig::activate(lib);
        Rig::type(keys);
    };
    const QKeySequence transmit(Qt::CTRL | Qt::Key_T), receive(Qt::CTRL | Qt::Key_R);
    const auto nothingWent = [&] {
        QCoreApplication::processEvents();
        return writes(rig) == 0 && da1.programRequests.isEmpty();
    };
    const auto clear = [&] {
        rig.instrument().clear();
        da1.programRequests.clear();
    };

    // The question before a bank is replaced: a key typed where it opens answers No.
    for (int typed : {int(Qt::Key_Space), int(Qt::Key_Space), int(Qt::Key_Return)}) {
        SCOPED_TRACE(QKeySequence(typed).toString().toStdString());
        clear();
        QWidget* focus = nullptr;
        QAbstractButton* no = nullptr;
        withModals([&] { typeIn(transmit); },
                   {[&](QDialog& d) {
                       auto& box = static_cast<QMessageBox&>(d);
                       no = box.button(QMessageBox::No);
                       focus = QApplication::focusWidget();
                       Rig::type(typed);
                   }});
        EXPECT_TRUE(focus && focus == no) << "the box opened with the focus elsewhere";
        EXPECT_FALSE(trn.isVisible()) << "answered Yes";
        EXPECT_TRUE(nothingWent());
    }

    // Answered Yes by the mouse, the transmit window waits on Close.
    const auto openTransmit = [&]() -> QWidget* {
        FirstFocus<M_TRN> opened;
        withModals([&] { typeIn(transmit); },
                   {[&](QDialog& d) {
                       QAbstractButton* yes = static_cast<QMessageBox&>(d).button(QMessageBox::Yes);
                       Rig::click(yes, yes->rect().center());
                   }});
        EXPECT_TRUE(apptest::waitFor([&] { return trn.isVisible() && QApplication::activeWindow() == &trn; }));
        return opened.focus();
    };
    const auto openReceive = [&]() -> QWidget* {
        FirstFocus<M_REC> opened;
        typeIn(receive);
        EXPECT_TRUE(apptest::waitFor([&] { return rec.isVisible() && QApplication::activeWindow() == &rec; }));
        return opened.focus();
    };
    struct Transfer {
        const char* name;
        std::function<QWidget*()> open;
        QDialog& window;
        QPushButton* close;
        std::function<bool()> done;  // Start pressed, the transfer has ended
    };
    const Transfer transfers[] = {
        {"transmit", openTransmit, trn, trn.PushButton1, [&] { return writes(rig) == 99 && !trn.isVisible(); }},
        {"receive", openReceive, rec, rec.PushButton1,
         [&] { return da1.programRequests.size() >= 99 && !rec.isVisible(); }},
    };
    for (const Transfer& t : transfers) {
        SCOPED_TRACE(t.name);
        // Fresh, and again after a Space closed it.
        for (int opening = 0; opening < 2; ++opening) {
            clear();
            EXPECT_EQ(t.open(), t.close) << "opening " << opening;
            Rig::type(Qt::Key_Space);
            EXPECT_TRUE(apptest::waitFor([&] { return !t.window.isVisible(); })) << "Space did not press Close";
            EXPECT_TRUE(nothingWent());
        }
        // Return starts it, whatever has the focus, and it runs to its end.
        clear();
        EXPECT_EQ(t.open(), t.close);
        Rig::type(Qt::Key_Return);
        EXPECT_TRUE(apptest::waitFor(t.done)) << "Return did not press Start";
        if (t.window.isVisible()) clickButton(t.close);
        // After a finished transfer it opens on Close again.
        clear();
        EXPECT_EQ(t.open(), t.close) << "after a finished transfer";
        Rig::type(Qt::Key_Space);
        EXPECT_TRUE(apptest::waitFor([&] { return !t.window.isVisible(); }));
        EXPECT_TRUE(nothingWent());
    }
}
