// Start-up time: from process start until the editor window has painted its first
// frame, against a bare Qt main window started the same way. Each is run as a fresh child process several
// times; the medians and their ratio are printed (target: under 1.5), once with no
// JACK server and once with one running (dummy driver), where the MIDI clients could
// otherwise sit on the way to the first show.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchJack.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "app/Startup.h"
#include "editor/win/EditX.h"

namespace {

// Quits the application as soon as its first window starts painting its first frame:
// all work before that (in a show handler too) is counted. Work the window queues
// for after its first frame is not.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!m_seen && e->type() == QEvent::Paint && w && w->window()->isVisible()) {
            m_seen = true;
            std::printf("shown\n");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_seen = false;
};

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    QMainWindow w;
    w.resize(1100, 760);
    w.show();
    return app.exec();
}

// The editor's own start-up path, as its main() runs it.
int runEditor(int argc, char** argv) {
    Orv_FileTypes::_Initialize();
    App app(argc, argv);
    EditX* w = Startup::open(app);
    EditX::AskExit = [] { return true; };
    FirstPaint watch;
    app.installEventFilter(&watch);
    w->show();
    return app.exec();
}

double timeChild(const QString& program, const QString& mode, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DA1_HOME", home);
    if (!env.contains("DISPLAY") && !env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {mode});
    // Timed up to the moment the child reports its window on screen, not to its exit.
    QByteArray out;
    double ms = -1;
    while (ms < 0 && p.waitForReadyRead(60000)) {
        out += p.readAllStandardOutput();
        if (out.contains("shown")) ms = t.nsecsElapsed() / 1e6;
    }
    p.waitForFinished(60000);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of both start-ups, interleaved; false when a child did not show its window.
bool compare(const char* label, const QString& self, const QString& home) {
    constexpr int kRuns = 15;
    std::vector<double> bare, editor;
    timeChild(self, "--bare", home);  // warm the file cache once
    timeChild(self, "--editor", home);
    for (int i = 0; i < kRuns; ++i) {
        bare.push_back(timeChild(self, "--bare", home));
        editor.push_back(timeChild(self, "--editor", home));
    }
    if (std::find(bare.begin(), bare.end(), -1) != bare.end() ||
        std::find(editor.begin(), editor.end(), -1) != editor.end()) {
        std::printf("%s: a child did not show its window\n", label);
        return false;
    }
    const double b = median(bare), e = median(editor);
    std::printf("%s\n", label);
    std::printf("  bare Qt window:      %8.1f ms (median of %d)\n", b, kRuns);
    std::printf("  DA-1 editor window:  %8.1f ms (median of %d)\n", e, kRuns);
    std::printf("  ratio editor / bare: %8.2f (target < 1.50) %s\n", e / b, e / b < 1.5 ? "OK" : "OVER");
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
    if (!compare("without a JACK server", self, home.path())) return 1;
    BenchJack jack;
    if (!jack.start()) {
        std::printf("with a JACK server: jackd not installed, skipped\n");
        return 0;
    }
    return compare("with a JACK server running (dummy driver)", self, home.path()) ? 0 : 1;
}
