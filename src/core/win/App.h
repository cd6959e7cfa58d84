#pragma once
#include <QApplication>
#include <QWidget>
#include <QString>
#include <functional>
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

    // Start-up work that can wait until the first window is on screen (opening MIDI,
    // cutting the knob film): it runs then, in the order given, or at once when that
    // moment has passed.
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
    static Seam<void(const QString& text)> ShowWarning;
    // Shows the editor window and brings it to the front (menu "Edit" > "Voice").
    static Seam<void()> ShowEditor;
    // The editor window, null while there is none: the floating tool windows stay above
    // it, and the windows opened from it open on its screen.
    static Seam<QWidget*()> MainWindow;

private:
    void runAfterFirstShow();
    bool m_closed = false;
    bool m_shown = false;
    bool m_showSeen = false;
    std::vector<std::function<void()>> m_afterFirstShow;
};
