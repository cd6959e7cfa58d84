#pragma once
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/ProgramHooks.h"
#include "editor/EditorPage.h"
#include "editor/EditorWindowOps.h"

class App;
class IntroCon;
class EditACon;
class TopFrame;
class Wood_Class;

// The editor window: side strips, top frame, the six pages (one shown at a time) and
// the intro panel, placed by hand for the window's size (no layout manager).
class EditX : public QMainWindow, public EditorWindowOps, public EditorFrame {
    Q_OBJECT
public:
    // The single editor window, created on first use.
    static EditX* instance();
    ~EditX() override;

    // Its width when it opens, for the main screen's available width.
    static int openWidth(int availableWidth) { return availableWidth > 1024 ? 1154 : 1024; }

    EditACon* EdP() const { return m_edp; }
    TopFrame* DSPL() const { return m_dspl; }
    Wood_Class* WoodL() const { return m_woodL; }
    Wood_Class* WoodR() const { return m_woodR; }
    // The page widget of a page code (EditorPages::Code); PRBK, SndMut, Morpher, SeqE,
    // GlbC. A page still to be built at start-up is built now.
    QWidget* pageWidget(int code);
    // The same, without building: a page not built yet is an empty stand-in.
    QWidget* builtPage(int code) const;
    IntroCon* IntroPanel() const { return m_intro; }
    QTimer* TimerIntr() { return &m_timerIntr; }
    QTimer* TimerPrgReq() { return &m_timerPrgReq; }
    // The page area and strips (the window without its menu bar).
    QWidget* body() const { return m_body; }

    // Puts a subsystem's page in place of the named empty one; the window owns it. The
    // widget may also derive from EditorPageHooks.
    void setPage(int code, QWidget* page);
    // Runs f as a start-up step of its own after the window's own pages are built
    // (after the first frame), or at once once start-up is over: for pages the user
    // cannot see yet, so they cost nothing before the window is on screen.
    void whenPagesBuilt(std::function<void()> f);

    // The window's views of the edit buffer (the display and the parameter controls).
    ProgramHooks::Views* views() const { return m_paramViews.get(); }

    // The Edit menu's Undo and Redo texts.
    void SetMenu_Undo(const QString& text);
    void SetMenu_Redo(const QString& text);
    void showOnline(bool connected);

    // Asked before the window closes: "Are you sure you want to exit?"; tests replace it.
    static Seam<bool()> AskExit;
    // Called 100 ms after the last activation to request the instrument's edit buffer.
    static Seam<void()> RequestEditBuffer;

    // The window became active (or stopped being so, with the popup that took over,
    // if any): arms the edit-buffer request unless it comes back from its own menu.
    void activationChanged(bool active, QWidget* activePopup);

    // The shutdown of an answered Quit, without the question (termination signals).
    void quitWithoutAsking();

    // EditorWindowOps
    void showPage(int displayType) override;
    int shownPage() const override;
    bool bankPageShown() const override;
    void arrangeVoice(int view) override;
    void undo() override;
    void redo() override;
    void toggleFullScreen() override;
    void escape() override;
    void quit() override;
    void playKeyText(const QString& text) override;
    void requestEditBufferSoon() override;

    // EditorFrame
    QSize windowSize() const override;
    void placeStrips(int width, int height) override;
    void placeTopFrame(int left, int width) override;
    void hideIntro() override;
    void preparePage(int code) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EditX();
    void Event_Open();
    // The bank files, the top frame and the voice page: at once, or as start-up steps.
    void buildPages();
    void buildPagesInSteps(App& app);
    void showVoicePage();
    void showIntroWhenReady();
    // Whether a page is there to be shown.
    bool pageReady(int code) const;
    void loadBanks();
    // Names the files kept aside once the window shows.
    void reportKeptFiles();
    void setContentSize(int width, int height);

    QWidget* m_body = nullptr;
    EditACon* m_edp = nullptr;
    TopFrame* m_dspl = nullptr;
    Wood_Class* m_woodL = nullptr;
    Wood_Class* m_woodR = nullptr;
    QWidget* m_pages[EditorPages::kLast + 1] = {};
    std::unique_ptr<EditorPage> m_adapters[EditorPages::kLast + 1];
    IntroCon* m_intro = nullptr;
    QTimer m_timerIntr;
    QTimer m_timerPrgReq;
    bool m_opened = false;
    bool m_pagesBuilt = false;  // the voice page is built and shows the edit buffer
    bool m_exitConfirmed = false;  // JustQuit
    bool m_lostToOwnPopup = false;
    class Display;
    std::unique_ptr<Display> m_view;
    std::unique_ptr<ProgramHooks::Views> m_paramViews;  // the parameter controls, then m_view
};
