#include "core/win/App.h"

#include <QMessageBox>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "platform/HelperThreads.h"
#include "ui/toolkit/Seams.h"

Seam<void(const QString&)> App::ShowWarning{"App::ShowWarning", [](const QString& text) {
                                                 QMessageBox box(QMessageBox::Warning, QStringLiteral("DA-1 Editor"),
                                                                 text, QMessageBox::Ok);
                                                 toolkit::runModal(box);
                                             }};
Seam<void()> App::ShowEditor{"App::ShowEditor"};
Seam<QWidget*()> App::MainWindow{"App::MainWindow"};

namespace {
App* g_app = nullptr;
bool g_lastQuitSavedAll = true;

// The menu bar's overflow chevron, drawn when it is needed: the style's own comes
// from an image file, and its first image read loads the image plug-ins, which held
// up the first show of the window by several milliseconds.
class ChevronIcon : public QIconEngine {
public:
    explicit ChevronIcon(bool vertical) : m_vertical(vertical) {}
    void paint(QPainter* g, const QRect& r, QIcon::Mode, QIcon::State) override {
        g->save();
        g->setRenderHint(QPainter::Antialiasing);
        g->translate(r.center());
        if (m_vertical) g->rotate(90);
        g->scale(r.width() / 16.0, r.height() / 16.0);
        g->setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
        for (double x : {-4.0, 1.0}) g->drawPolyline(QPolygonF({QPointF(x, -4), QPointF(x + 3.5, 0), QPointF(x, 4)}));
        g->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap p(size);
        p.fill(Qt::transparent);
        QPainter g(&p);
        paint(&g, QRect(QPoint(), size), mode, state);
        return p;
    }
    QIconEngine* clone() const override { return new ChevronIcon(m_vertical); }

private:
    bool m_vertical;
};

class AppStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(new ChevronIcon(icon == SP_ToolBarVerticalExtensionButton));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};
}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    g_app = this;
    g_lastQuitSavedAll = true;
    setApplicationName(QStringLiteral("DA-1 Editor"));
    setApplicationVersion(QStringLiteral("1.9.0"));
    setOrganizationName(QStringLiteral("Vorn Editor"));
    if (QStyle* base = QStyleFactory::create(style()->name())) setStyle(new AppStyle(base));
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { Event_Close(); });
}

App::~App() {
    // A start-up that was never quit leaves no helper running into the next one.
    HelperThreads::endAll();
    // The windows go with the application, while it is still whole: none is left over
    // for a later application object (in tests) to find.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : topLevelWidgets())
        if (!w->parentWidget()) windows.append(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    if (g_app == this) g_app = nullptr;
}

App* App::instance() { return g_app; }

bool App::notify(QObject* receiver, QEvent* event) {
    const bool firstExposure = !m_shown && event->type() == QEvent::Expose && receiver->isWindowType() &&
                               static_cast<QWindow*>(receiver)->isExposed();
    const bool result = guarded([&] { return QApplication::notify(receiver, event); });
    if (firstExposure) {
        m_shown = true;
        // The first frame is painted before the first step.
        stepLater();
    }
    return result;
}

bool App::guarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& e) {
        Event_UnhandledException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Event_UnhandledException(QStringLiteral("unknown error"));
    }
    return false;
}

bool App::Event_UnhandledException(const QString& what) {
    std::fprintf(stderr, "da1editor: unhandled error: %s\n", qPrintable(what));
    return true;
}

void App::Event_Open() {
    const QStringList failures = AppModel::Event_Open();
    // Kept for the record of the original layout; nothing reads it.
    if (QScreen* s = primaryScreen()) Declaration_Module::LRES = s->availableGeometry().width() < 1150;
    (void)failures;  // each failure was printed by its step
}

void App::Event_Close() {
    if (m_closed) return;
    m_closed = true;
    stopStartUp();
    const QStringList failures = AppModel::Event_Close();
    g_lastQuitSavedAll = failures.isEmpty();
    // Each failed step was printed on stderr; a quit that a signal started asks nothing
    // more, since nobody may be there to answer.
    if (!failures.isEmpty() && !toolkit::unattended())
        ShowWarning(QStringLiteral("Some data could not be saved at exit:\n") + failures.join('\n'));
}

int App::exitCode(int loopCode) { return loopCode != 0 ? loopCode : (g_lastQuitSavedAll ? 0 : 1); }

bool App::_VoiceMenu_Action() {
    ShowEditor();
    return true;
}

bool App::is_DoubleClick(int64_t x, int64_t y) { return AppModel::is_DoubleClick(x, y); }

void App::afterFirstShow(Stage stage, std::function<void()> step) { afterFirstShowWhen(stage, {}, std::move(step)); }

void App::afterFirstShowInParts(Stage stage, std::function<bool()> part) { queueStep(stage, std::move(part), {}); }

void App::afterFirstShowWhen(Stage stage, std::function<bool()> ready, std::function<void()> step) {
    if (!step) return;
    queueStep(
        stage,
        [step = std::move(step)] {
            step();
            return true;
        },
        std::move(ready));
}

void App::queueStep(Stage stage, std::function<bool()> part, std::function<bool()> ready) {
    if (!part || m_startUpStopped) return;
    if (m_shown && m_steps.empty() && !m_inStep) {
        while (!part()) {
        }
        return;
    }
    m_steps.push_back({stage, std::make_shared<std::function<bool()>>(std::move(part)), std::move(ready)});
    if (m_shown) stepLater();
}

bool App::startUpPending(Stage upTo) const { return !m_shown ? true : nextStep(upTo) >= 0; }

int App::nextStep(Stage upTo, bool evenWaiting) const {
    int best = -1, waiting = -1;
    // A step behind one of its own stage that waits for an answer keeps its place:
    // what a stage queues after such a step may rely on it.
    unsigned held = 0;
    for (int i = 0; i < int(m_steps.size()); ++i) {
        const Step& s = m_steps[size_t(i)];
        if (s.stage > upTo) continue;
        const unsigned bit = 1u << unsigned(s.stage);
        const bool ready = !(held & bit) && (!s.ready || s.ready());
        if (!ready) held |= bit;
        int& slot = ready ? best : waiting;
        if (slot < 0 || s.stage < m_steps[size_t(slot)].stage) slot = i;
    }
    return best >= 0 || !evenWaiting ? best : waiting;
}

void App::runStep(int index) {
    // The step stays queued while it runs: what it queues comes after it, and a part
    // that is not done yet keeps its place.
    const std::shared_ptr<std::function<bool()>> part = m_steps[size_t(index)].part;
    m_inStep = true;
    bool done = true;
    guarded([&] {
        done = (*part)();
        return true;
    });
    m_inStep = false;
    if (!done) return;
    const auto it = std::find_if(m_steps.begin(), m_steps.end(), [&](const Step& s) { return s.part == part; });
    if (it != m_steps.end()) m_steps.erase(it);
}

void App::stepLater(int delayMs) {
    if (m_stepQueued) return;
    m_stepQueued = true;
    // Queued, so that input and paints that came meanwhile are handled first.
    QTimer::singleShot(delayMs, this, [this] {
        m_stepQueued = false;
        if (m_steps.empty()) return;
        const int next = nextStep(Stage::Pages, false);
        if (next < 0) {
            // Only steps that wait for an answer from outside are left: asked again
            // in a moment, the event loop idle meanwhile.
            stepLater(1);
            return;
        }
        runStep(next);
        if (!m_steps.empty()) stepLater();
        else finishStartUp();
    });
}

void App::runStartUpUntil(const std::function<bool()>& done, Stage upTo) {
    if (m_inStep || !m_shown || m_startUpStopped) return;
    for (int next = nextStep(upTo); next >= 0 && !done(); next = nextStep(upTo)) runStep(next);
    if (m_steps.empty()) finishStartUp();
}

void App::stopStartUp() {
    // What start-up has not done yet is not done at all: the shutdown saves only what
    // was read (a bank file not read yet is not written).
    m_startUpStopped = true;
    m_steps.clear();
    // Its helpers end too, before the quit writes files.
    HelperThreads::endAll();
}

void App::finishStartUp() {
    if (m_startUpOver) return;
    m_startUpOver = true;
    emit startUpDone();
}
