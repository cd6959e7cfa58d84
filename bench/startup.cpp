// Start-up time, against a bare Qt main window of the same size with a menu bar, each
// started as a fresh child process several times, interleaved; medians are printed:
// - the first painted frame (target: under 1.5 times the bare window's);
// - the moment the editor's work queued for after its first frame is all done
//   (target: at most 2.0 times the bare window's first frame, 2.3 times with a JACK
//   server, whose client opens take their own time);
// - the longest stall of the editor's event loop from its first frame to that moment,
//   seen as the lateness of a 1 ms timer (target: under 30 ms);
// - the private memory (anonymous resident memory) of both once started, and of the
//   editor after each of its pages has been shown once (no target).
// Once with no JACK server, once with one running (dummy driver), where the MIDI
// clients could otherwise sit on the way, and once more with the instrument's ports on
// that server and named in the MIDI settings, as an earlier run leaves them: MIDI's
// start then opens them.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <rtmidi/RtMidi.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "BenchJack.h"
#include "StallProbe.h"
#include "app/Startup.h"
#include "core/Declaration_Module.h"
#include "core/SettingsText.h"
#include "core/win/App.h"
#include "editor/EditorPage.h"
#include "editor/PageSwitch.h"
#include "editor/win/EditX.h"
#include "ui/toolkit/Seams.h"

namespace {

constexpr int kBareStallSpanMs = 100;
constexpr double kStallTargetMs = 30;
constexpr double kDoneTarget = 2.0, kDoneTargetWithJack = 2.3;

// Anonymous resident memory of this process in MB, from the kernel's own count.
double privateMemoryMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void say(const char* format, double value) {
    std::printf(format, value);
    std::printf("\n");
    std::fflush(stdout);
}

// Calls f once, after the first paint of the first window to be shown has finished:
// all work before that frame (in a show handler too) is counted, work queued for after
// it is not.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> f) : m_after(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!m_seen && e->type() == QEvent::Paint && w && w->window()->isVisible()) {
            m_seen = true;
            std::printf("shown\n");
            std::fflush(stdout);
            // Ahead of what was queued while the first frame was made: f sees all of
            // the work done after it.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(o, e);
    }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        m_after();
        return true;
    }

private:
    bool m_seen = false;
    std::function<void()> m_after;
};

// The size the editor opens at on this screen.
QSize editorContentSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {EditX::openWidth(screen ? screen->availableGeometry().width() : 1154), 746};
}

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    StallProbe probe;
    FirstPaint watch([&] {
        probe.start();
        QTimer::singleShot(kBareStallSpanMs, [&] {
            say("stall %f", probe.stop());
            say("memory start %f", privateMemoryMB());
            QCoreApplication::quit();
        });
    });
    app.installEventFilter(&watch);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    w.setCentralWidget(new QWidget);
    const QSize content = editorContentSize();
    w.resize(content.width(), content.height() + w.menuBar()->sizeHint().height());
    w.show();
    return app.exec();
}

// Calls f once the editor's work queued for after its first frame has all run and
// the paints it asked for are done.
void whenStartUpDone(App& app, const std::function<void()>& f) {
    auto later = [f] { QTimer::singleShot(0, qApp, f); };
    if (!app.startUpPending()) later();
    else QObject::connect(&app, &App::startUpDone, &app, later, Qt::SingleShotConnection);
}

// Each page shown once and painted, in the order of the page bar.
void showEveryPage(EditX* w) {
    const std::pair<int, const char*> pages[] = {{EditorPages::Banks, "banks"},
                                                 {EditorPages::Sequencer, "sequencer"},
                                                 {EditorPages::Global, "global"},
                                                 {EditorPages::Morpher, "morpher"},
                                                 {EditorPages::Generator, "mutator"},
                                                 {EditorPages::Voice, "voice"}};
    for (const auto& [code, name] : pages) {
        DA1_FunctionsModule::OrganizeEdit(code);
        QCoreApplication::processEvents();
        w->repaint();
        std::printf("memory %s ", name);
        say("%f", privateMemoryMB());
    }
}

// The editor's own start-up path, as its main() runs it.
int runEditor(int argc, char** argv) {
    Startup::prepare();
    App app(argc, argv);
    EditX* w = Startup::open(app);
    EditX::AskExit = [] { return true; };
    Declaration_Module::GlbNoShow = 1;  // leaving the global page asks nothing
    // With no MIDI service at all the start-up says so in a box: closed at once.
    toolkit::setModalRunner([](QDialog& box) { box.accept(); });
    StallProbe probe;
    FirstPaint watch([&] {
        probe.start();
        whenStartUpDone(app, [&] {
            const double stall = probe.stop();
            std::printf("done\n");
            say("stall %f", stall);
            say("memory start %f", privateMemoryMB());
            showEveryPage(w);
            QCoreApplication::quit();
        });
    });
    app.installEventFilter(&watch);
    w->show();
    return app.exec();
}

// One child's report: the times its "shown" and "done" lines arrived (ms from its
// launch; "done" is "shown" for the bare window) and its named figures.
struct Run {
    double shown = -1, done = -1;
    std::map<QByteArray, double> figures;
    std::vector<QByteArray> order;  // names of the figures as they came
};

Run runChild(const QString& program, const QString& mode, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DA1_HOME", home);
    if (!env.contains("DISPLAY") && !env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {mode});
    Run run;
    QByteArray pending;
    auto take = [&] {
        pending += p.readAllStandardOutput();
        const double now = t.nsecsElapsed() / 1e6;
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "shown") run.shown = now;
            else if (line == "done") run.done = now;
            else if (const int space = line.lastIndexOf(' '); space > 0) {
                const QByteArray name = line.left(space);
                if (!run.figures.count(name)) run.order.push_back(name);
                run.figures[name] = line.mid(space + 1).toDouble();
            }
        }
    };
    while (p.state() != QProcess::NotRunning && p.waitForReadyRead(60000)) take();
    p.waitForFinished(60000);
    take();
    if (mode == "--bare") run.done = run.shown;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char* verdict(bool met) { return met ? "OK" : "OVER"; }

// Medians of both start-ups, interleaved; false when a child did not report.
bool compare(const char* label, const QString& self, const QString& home, double doneTarget) {
    constexpr int kRuns = 15;
    std::vector<Run> bare, editor;
    runChild(self, "--bare", home);  // warm the file cache once
    runChild(self, "--editor", home);
    for (int i = 0; i < kRuns; ++i) {
        bare.push_back(runChild(self, "--bare", home));
        editor.push_back(runChild(self, "--editor", home));
    }
    for (const auto* runs : {&bare, &editor})
        for (const Run& r : *runs)
            if (r.shown < 0 || r.done < 0 || !r.figures.count("stall")) {
                std::printf("%s: a child did not report its start-up\n", label);
                return false;
            }
    auto med = [](const std::vector<Run>& runs, const std::function<double(const Run&)>& f) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(f(r));
        return median(v);
    };
    auto figure = [](const QByteArray& name) {
        return [name](const Run& r) { return r.figures.count(name) ? r.figures.at(name) : -1.0; };
    };
    const double bareShown = med(bare, [](const Run& r) { return r.shown; });
    const double editorShown = med(editor, [](const Run& r) { return r.shown; });
    const double editorDone = med(editor, [](const Run& r) { return r.done; });
    const double stall = med(editor, figure("stall"));
    std::printf("%s (medians of %d runs)\n", label, kRuns);
    std::printf("  first frame:    bare window %7.1f ms, editor %7.1f ms, ratio %5.2f (target < 1.50) %s\n",
                bareShown, editorShown, editorShown / bareShown, verdict(editorShown / bareShown < 1.5));
    std::printf("  start-up done:  editor %7.1f ms, %5.2f x the bare window's first frame (target <= %.2f) %s\n",
                editorDone, editorDone / bareShown, doneTarget, verdict(editorDone <= doneTarget * bareShown));
    std::printf("  longest stall from the first frame to done: editor %6.1f ms (target < %.0f ms) %s;"
                " bare window %.1f ms in its first %d ms\n",
                stall, kStallTargetMs, verdict(stall < kStallTargetMs), med(bare, figure("stall")), kBareStallSpanMs);
    std::printf("  private memory: bare window %6.1f MB; editor", med(bare, figure("memory start")));
    for (const QByteArray& name : editor.front().order)
        if (name.startsWith("memory "))
            std::printf("%s %s %.1f", name == "memory start" ? "" : ",",
                        name == "memory start" ? "after start-up" : ("with " + name.mid(7) + " shown").constData(),
                        med(editor, figure(name)));
    std::printf(" MB\n");
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--bare") return runBare(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--editor") return runEditor(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir home;
    qunsetenv("JACK_DEFAULT_SERVER");
    if (!compare("without a JACK server", self, home.path(), kDoneTarget)) return 1;
    BenchJack jack;
    if (!jack.start()) {
        std::printf("with a JACK server: jackd not installed, skipped\n");
        return 0;
    }
    if (!compare("with a JACK server running (dummy driver)", self, home.path(), kDoneTargetWithJack)) return 1;
    // The instrument's two ports, as its own program makes them: an input and an output
    // of the same name, each on a client of its own.
    RtMidiIn instrumentOut(RtMidi::UNIX_JACK, "vavede da-1");
    instrumentOut.openVirtualPort("vavede da-1");
    RtMidiOut instrumentIn(RtMidi::UNIX_JACK, "vavede da-1");
    instrumentIn.openVirtualPort("vavede da-1");
    QTemporaryDir stored;
    const QString port = QStringLiteral("vavede da-1:vavede da-1");
    if (!SettingsText::writeLines(stored.filePath(Declaration_Module::MIDI_File_Name()),
                                  {"-1", "-1", "-1", port, "", port, "off", "off", "off", "off"})) {
        std::printf("the MIDI settings could not be written\n");
        return 1;
    }
    return compare("with the instrument's ports on that server, named in the MIDI settings", self, stored.path(),
                   kDoneTargetWithJack)
               ? 0
               : 1;
}
