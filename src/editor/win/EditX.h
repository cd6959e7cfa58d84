#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/ProgramHooks.h"
#include "editor/EditorWindowOps.h"

class IntroCon;

// The editor window. For now it shows the edit buffer's name above one central
// area; the editor's pages go into that area through setCentralPanel().
class EditX : public QMainWindow, public EditorWindowOps {
    Q_OBJECT
public:
    // The single editor window, created on first use.
    static EditX* instance();
    ~EditX() override;

    // The one place where the editor's pages are put (replaces the placeholder).
    void setCentralPanel(QWidget* panel);
    QWidget* centralPanel() const { return m_panel; }

    IntroCon* IntroPanel() const { return m_intro; }
    QTimer* TimerIntr() { return &m_timerIntr; }
    // Shows the edit buffer's name (what the display shows until the editor pages exist).
    void showProgramName(const QString& name);
    QString shownName() const;

    // The window's views of the edit buffer (the display and the parameter controls).
    ProgramHooks::Views* views() const { return m_paramViews.get(); }

    // Asked before the window closes: "Are you sure you want to exit?"; tests replace it.
    static Seam<bool()> AskExit;
    // Called 100 ms after each activation to request the instrument's edit buffer.
    static Seam<void()> RequestEditBuffer;

    // What the menu commands ask of the window.
    void showPage(int displayType) override;
    int shownPage() const override;
    bool bankPageShown() const override;
    void undo() override;
    void redo() override;
    void toggleFullScreen() override;
    void escape() override;
    void quit() override;
    void playKeyText(const QString& text) override;
    void requestEditBufferSoon() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditX();
    void Event_Open();
    void buildPages();

    QWidget* m_body = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_panel = nullptr;
    IntroCon* m_intro = nullptr;
    QTimer m_timerIntr;
    QTimer m_timerPrgReq;  // one edit-buffer request 100 ms after the last arming
    bool m_opened = false;
    bool m_pagesBuilt = false;
    bool m_exitConfirmed = false;
    class NameView;
    std::unique_ptr<NameView> m_view;
    std::unique_ptr<ProgramHooks::Views> m_paramViews;  // the parameter controls, then m_view
};
