#pragma once
#include <QApplication>
#include <QString>
#include <functional>
#include <vector>

// The application object: runs start-up when the application opens and shutdown when
// it quits, and keeps every exception of an event handler inside the event loop
// (printed on stderr, the program goes on).
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The single application object (nullptr before it exists).
    static App* instance();

    // Process start: file types, application object, menu bar, start-up, the editor
    // window, the event loop. Returns the exit code.
    static int run(int argc, char** argv);
    // Everything of run() between making the application object and its event loop:
    // the menu bar, start-up, the editor window shown.
    void startUp();
    // Start-up work that can wait until the editor window is on screen with its pages
    // (opening MIDI, cutting the knob film): it runs then, in the order given, or at
    // once when that moment has passed.
    void afterFirstShow(std::function<void()> work);

    bool notify(QObject* receiver, QEvent* event) override;
    // Runs one delivery; an exception is printed on stderr and the result is false.
    static bool guarded(const std::function<bool()>& deliver);

    // Start-up and shutdown of the open application.
    void Event_Open();
    void Event_Close();
    // Every error that no other code handled ends here: printed, then the program goes on.
    static bool Event_UnhandledException(const QString& what);
    // Menu "Edit" > "Voice": brings the editor window back.
    bool _VoiceMenu_Action();
    static bool is_DoubleClick(int64_t x, int64_t y);

    // Shows a warning to the user; tests replace it.
    static std::function<void(const QString& text)> ShowWarning;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runAfterFirstShow();
    bool m_closed = false;
    bool m_shown = false;
    std::vector<std::function<void()>> m_afterFirstShow;
};
