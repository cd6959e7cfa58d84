#pragma once
#include <QApplication>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Seam.h"

// The application object: runs start-up when the application opens and shutdown when
// it quits, and keeps every exception of an event handler inside the event loop
// (printed on stderr, the program goes on). src/app creates it, wires the seams and
// opens the editor window.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The single application object (nullptr before it exists).
    static App* instance();

    // Start-up work that waits until the first window is on screen, in stages: the
    // bank files, then what the window shows, then MIDI, then the pages not shown.
    enum class Stage { Files, Views, Midi, Pages };
    // Each step runs in a turn of the event loop of its own, so the window answers
    // keys and clicks between two steps: steps of an earlier stage first (but see
    // afterFirstShowWhen), then in the order given. Given once start-up is over, a
    // step runs at once.
    void afterFirstShow(Stage stage, std::function<void()> step);
    // The same for work done in parts: `part` runs once per turn until it answers
    // true (done).
    void afterFirstShowInParts(Stage stage, std::function<bool()> part);
    // A step that needs something that comes from outside the program (an answer of a
    // service): while `ready` answers false the steps of later stages go first (those
    // of its own stage stay behind it), and when only such steps are left the event
    // loop idles until one is ready. Run at once when
    // `runStartUpUntil` needs it, where `step` waits for what it needs itself.
    void afterFirstShowWhen(Stage stage, std::function<bool()> ready, std::function<void()> step);
    // Whether a step of `stage` or an earlier one still waits (the window has not
    // been on screen yet, or start-up is under way). startUpDone() follows the last.
    bool startUpPending(Stage upTo = Stage::Pages) const;
    // Runs the waiting steps now, in their order, until `done` answers true or none
    // of `upTo` or earlier is left: what the user asks for before its turn comes is
    // made at once. Does nothing inside a step.
    void runStartUpUntil(const std::function<bool()>& done, Stage upTo = Stage::Pages);
    // The program is quitting: no step that waits runs any more, and none is taken on.
    void stopStartUp();

    bool notify(QObject* receiver, QEvent* event) override;
    // Runs one delivery; an exception is printed on stderr and the result is false.
    static bool guarded(const std::function<bool()>& deliver);

    // Start-up and shutdown of the open application.
    void Event_Open();
    void Event_Close();
    // The process's exit status after the event loop returned `loopCode`: non-zero when
    // the last quit could not save everything, so that a session script sees it.
    static int exitCode(int loopCode);
    // Every error that no other code handled ends here: printed, then the program goes on.
    static bool Event_UnhandledException(const QString& what);
    // Menu "Edit" > "Voice": brings the editor window back.
    bool _VoiceMenu_Action();
    static bool is_DoubleClick(int64_t x, int64_t y);

    // Shows a warning to the user; tests replace it.
    static Seam<void(const QString& text)> ShowWarning;
    // Shows the editor window and brings it to the front (menu "Edit" > "Voice").
    static Seam<void()> ShowEditor;
    // The editor window, null while there is none: the floating tool windows stay above
    // it, and the windows opened from it open on its screen.
    static Seam<QWidget*()> MainWindow;

signals:
    // The last start-up step has run.
    void startUpDone();

private:
    struct Step {
        Stage stage;
        std::shared_ptr<std::function<bool()>> part;  // kept alive while it runs
        std::function<bool()> ready;                  // none: always ready
    };
    // The index of the step to run next among those of `upTo` or earlier that are
    // ready, or -1; with `evenWaiting`, one that is not ready when no other is left.
    int nextStep(Stage upTo, bool evenWaiting = true) const;
    // Queues a step (run at once when start-up is over); `ready` as afterFirstShowWhen.
    void queueStep(Stage stage, std::function<bool()> part, std::function<bool()> ready);
    void runStep(int index);
    void stepLater(int delayMs = 0);
    void finishStartUp();
    bool m_closed = false;
    bool m_startUpStopped = false;
    bool m_shown = false;  // the first window has been on screen
    bool m_inStep = false;
    bool m_stepQueued = false;
    bool m_startUpOver = false;
    std::vector<Step> m_steps;
};
