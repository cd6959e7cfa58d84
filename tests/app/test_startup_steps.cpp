// The start-up after the first frame, as the program runs it: the window answers keys
// and clicks while its pages are still being built, a page asked for early is built at
// once, and a quit at any point of it loses nothing.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QMenuBar>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Rig.h"
#include "RunningApp.h"
#include "banks/browser/win/PRBK_cont.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/TRZ_program.h"
#include "editor/EditorPage.h"
#include "editor/win/EditACon.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "files/VEZ_FileL_Module.h"
#include "performance/Key_Piano_Module.h"
#include "platform/HelperThreads.h"
#include "support/HelpersOpen.h"
#include "ui/toolkit/Buttons.h"

namespace {

// Calls `f` on the window's first exposure, before it is delivered: what f posts comes
// before any start-up step in the event queue, as input that arrives with the first
// frame does.
class OnFirstExposure : public QObject {
public:
    OnFirstExposure(EditX* w, std::function<void()> f) : m_w(w), m_f(std::move(f)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (m_f && e->type() == QEvent::Expose && o == m_w->windowHandle() && m_w->windowHandle()->isExposed()) {
            auto f = std::move(m_f);
            m_f = nullptr;
            f();
        }
        return false;
    }

private:
    EditX* m_w;
    std::function<void()> m_f;
};

QString bankFile(const QString& name) { return Declarations::App_App_Path + name; }

// The bank files in the home folder: the ones found there are put back at the end.
struct BankFiles {
    QByteArray user, factory;  // the contents each run starts from
    std::vector<std::pair<QString, QByteArray>> found;
    // Once the program has found its home folder.
    void remember() {
        for (const QString& name : names()) found.emplace_back(name, QFile::exists(bankFile(name)) ? read(name) : QByteArray());
    }
    ~BankFiles() {
        for (const auto& [name, bytes] : found) {
            QFile::remove(bankFile(name));
            QFile f(bankFile(name));
            if (!bytes.isNull() && f.open(QIODevice::WriteOnly)) f.write(bytes);
        }
    }
    static QStringList names() {
        return {Declaration_Module::Data_User_File_Name(), Declaration_Module::Data_Factory_File_Name()};
    }
    static QByteArray read(const QString& name) {
        QFile f(bankFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    const QByteArray& expected(const QString& name) const {
        return name == Declaration_Module::Data_User_File_Name() ? user : factory;
    }
    // Writes both, dated an hour back, so that a file written again is told apart.
    void put() const {
        for (const QString& name : names()) {
            QFile f(bankFile(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(expected(name));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
    }
    static bool writtenAgain(const QString& name) {
        return QFileInfo(bankFile(name)).lastModified() > QDateTime::currentDateTime().addSecs(-1800);
    }
};

}  // namespace

// A key typed and a click made right after the first frame, once start-up is under
// way: the key is answered before the voice page is built, and the click on BANKS
// builds the bank page (and what comes before it) at once and shows it while the later
// pages are still to come.
TEST(StartUpSteps, AKeyAndAClickAreAnsweredWhileThePagesAreBuilt) {
    apptest::RunningApp running;
    App& app = running.app;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    const int64_t octave = Key_Piano_Module::octave;
    const auto status = Key_Piano_Module::ShowStatus.state();

    bool keyAnswered = false, voiceBuiltAtKey = true, pendingAtKey = false;
    Key_Piano_Module::ShowStatus = [&](const QString&) {
        keyAnswered = true;
        voiceBuiltAtKey = w->EdP()->voicePage() != nullptr;
        pendingAtKey = app.startUpPending();
    };
    bool clickAnswered = false, pendingAfterClick = false;
    int pageAfterClick = 0;
    QWidget* bankPageAfterClick = nullptr;
    QWidget* clickTarget = nullptr;
    // Queued behind the first start-up step, as input that comes while it runs: real
    // events, to the widget that has the focus and the one under the pointer.
    const auto typeAndClick = [&] {
        // 'o' moves the keyboard piano down an octave.
        apptest::Rig::type(Qt::Key_O);
        // The BANKS button of the page bar.
        VekBut* banks = w->DSPL()->ParamBar()->BUTB();
        clickTarget = apptest::Rig::click(banks, banks->rect().center());
        clickAnswered = true;
        pageAfterClick = w->shownPage();
        bankPageAfterClick = w->builtPage(EditorPages::Banks);
        pendingAfterClick = app.startUpPending();
    };
    OnFirstExposure input(w, [&] { QTimer::singleShot(0, w, [&] { QTimer::singleShot(0, w, typeAndClick); }); });
    bool doneSeen = false;
    QObject::connect(&app, &App::startUpDone, w, [&] {
        doneSeen = true;
        w->close();
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });  // a start-up that never ends
    w->show();
    EXPECT_EQ(app.exec(), 0);

    EXPECT_TRUE(doneSeen);
    EXPECT_TRUE(keyAnswered);
    EXPECT_FALSE(voiceBuiltAtKey) << "the key waited for the voice page";
    EXPECT_TRUE(pendingAtKey);
    EXPECT_EQ(Key_Piano_Module::octave, octave - 12);
    ASSERT_TRUE(clickAnswered);
    EXPECT_EQ(clickTarget, w->DSPL()->ParamBar()->BUTB());
    EXPECT_EQ(pageAfterClick, EditorPages::Banks);
    EXPECT_NE(qobject_cast<PRBK_cont*>(bankPageAfterClick), nullptr) << "the bank page was not built at once";
    EXPECT_TRUE(pendingAfterClick) << "the pages after the bank page are built later";
    Key_Piano_Module::octave = octave;
    Key_Piano_Module::ShowStatus.restore(status);
    EditX::AskExit.reset();
}

// A step that waits for an answer from outside lets the steps of later stages go
// first; with nothing else left the event loop idles until the answer comes, and the
// start-up ends after that step. A page asked for meanwhile runs it at once.
// Later stages go first; a step of its own stage queued after it (the edit-buffer
// request behind the MIDI start) waits behind it.
TEST(StartUpSteps, AStepWaitingForAnAnswerLetsLaterStagesGoFirstAndItsOwnStageWait) {
    for (const bool askNow : {false, true}) {
        apptest::RunningApp running;
        App& app = running.app;
        EditX* w = running.window;
        EditX::AskExit = [] { return true; };
        bool answered = false;
        std::vector<const char*> order;
        app.afterFirstShowWhen(App::Stage::Midi, [&] { return answered; }, [&] { order.push_back("waiting"); });
        app.afterFirstShow(App::Stage::Midi, [&] { order.push_back("behind"); });
        app.afterFirstShow(App::Stage::Pages, [&] { order.push_back("later"); });
        int ticksWhileWaiting = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, w, [&] {
            // Every other step has run: only ours are left.
            if (order.size() != 1 || !app.startUpPending() || app.startUpPending(App::Stage::Views)) return;
            if (askNow) {
                app.runStartUpUntil([] { return false; });
                EXPECT_FALSE(app.startUpPending());
            } else if (!answered && ++ticksWhileWaiting == 20) {
                // Counted until the answer comes: a tick may come again before its step's turn.
                answered = true;
            }
        });
        bool done = false;
        QObject::connect(&app, &App::startUpDone, w, [&] {
            done = true;
            w->close();
        });
        QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });
        tick.start();
        w->show();
        ASSERT_EQ(app.exec(), 0) << askNow;
        EXPECT_TRUE(done) << askNow;
        EXPECT_EQ(order, (std::vector<const char*>{"later", "waiting", "behind"})) << askNow;
        if (!askNow) {
            EXPECT_EQ(ticksWhileWaiting, 20) << "the event loop did not idle while the answer was awaited";
        }
        EditX::AskExit.reset();
    }
}

// A quit after any number of start-up steps: bank files not read yet are left as they
// were; once read, the quit writes them again, unchanged. The program ends each time.
TEST(StartUpSteps, AQuitAtEveryStepLosesNothing) {
    BankFiles files;
    {
        // A whole start-up writes the files as the editor writes them, with a program
        // of our own in each: what every later run starts from.
        apptest::RunningApp running;
        files.remember();
        EditX* w = running.window;
        EditX::AskExit = [] { return true; };
        QObject::connect(&running.app, &App::startUpDone, w, [w] {
            Declaration_Module::EVL_PROG[1][4].SetNameA(QStringLiteral("Kept At Quit"));
            Declaration_Module::EVL_PROG[7][9].SetNameA(QStringLiteral("Kept Factory"));
            w->close();
        });
        w->show();
        ASSERT_EQ(running.app.exec(), 0);
        files.user = BankFiles::read(Declaration_Module::Data_User_File_Name());
        files.factory = BankFiles::read(Declaration_Module::Data_Factory_File_Name());
        ASSERT_TRUE(files.user.contains("Kept At Quit"));
        ASSERT_TRUE(files.factory.contains("Kept Factory"));
    }
    bool readOnce = false, leftOnce = false;
    for (int steps = 0;; ++steps) {
        apptest::RunningApp running;
        App& app = running.app;
        EditX* w = running.window;
        EditX::AskExit = [] { return true; };
        files.put();
        bool readAtQuit = false, over = false;
        OnFirstExposure quitSoon(w, [&] {
            QTimer::singleShot(0, w, [&] {
                int run = 0;
                app.runStartUpUntil([&] { return run++ >= steps; });
                over = !app.startUpPending();
                // The window's close box: answered before anything else.
                apptest::Rig::closeBox(w);
            });
        });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, w,
                         [&] { readAtQuit = !VEZ_FileL_Module::BankFilesPending(); });
        QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });
        w->show();
        ASSERT_EQ(app.exec(), 0) << "quit after " << steps << " steps";
        for (const QString& name : BankFiles::names()) {
            EXPECT_EQ(BankFiles::read(name), files.expected(name)) << name.toStdString() << " after " << steps << " steps";
            EXPECT_EQ(BankFiles::writtenAgain(name), readAtQuit) << name.toStdString() << " after " << steps << " steps";
        }
        (readAtQuit ? readOnce : leftOnce) = true;
        EditX::AskExit.reset();
        if (over) break;
        ASSERT_LT(steps, 500) << "start-up never ends";
    }
    EXPECT_TRUE(leftOnce);
    EXPECT_TRUE(readOnce);
}

// Building the first menu bar may fork a helper process (D-Bus): no thread of the
// editor's runs before the menu bar exists. Its helpers start once it does, and every
// one has ended when the quit writes files.
TEST(StartUpSteps, NoHelperThreadRunsBeforeTheMenuBarAndNoneWhenTheQuitWrites) {
    apptest::Arguments arguments;
    App app(arguments.argc, arguments.argv);
    da1test::HelperCount count;
    // The first item put into a menu bar: the bar is being built.
    struct FirstMenuBar : QObject {
        explicit FirstMenuBar(const da1test::HelperCount& c) : count(c) {}
        const da1test::HelperCount& count;
        bool seen = false, helpersOpen = true;
        std::size_t helpers = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (!seen && e->type() == QEvent::ActionAdded && qobject_cast<QMenuBar*>(o)) {
                seen = true;
                helpers = count.owned();
                helpersOpen = HelperThreads::start([] {});  // refused while closed
            }
            return false;
        }
    } menuBar(count);
    app.installEventFilter(&menuBar);
    std::unique_ptr<EditX> window(Startup::open(app));
    app.removeEventFilter(&menuBar);
    ASSERT_TRUE(menuBar.seen);
    EXPECT_FALSE(menuBar.helpersOpen);
    EXPECT_EQ(menuBar.helpers, 0u);
    // The pictures of the first frame, meanwhile (and the knob film, when not cut yet).
    EXPECT_GE(count.owned(), 1u);

    EditX* w = window.get();
    EditX::AskExit = [] { return true; };
    std::optional<std::size_t> helpersAtSave;
    AppModel::Hooks& hooks = AppModel::hooks();
    const auto saveUserBanks = hooks.saveUserBanks.state();
    hooks.saveUserBanks = [&, save = saveUserBanks.fn] {
        helpersAtSave = count.owned();
        return save ? save() : true;
    };
    QObject::connect(&app, &App::startUpDone, w, [w] { w->close(); });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });
    w->show();
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(helpersAtSave, std::optional<std::size_t>(0));
    EXPECT_FALSE(HelperThreads::start([] {})) << "open after the quit";
    hooks.saveUserBanks.restore(saveUserBanks);
    EditX::AskExit.reset();
}
