#include "editor/win/EditX.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/win/App.h"
#include "core/win/IntroCon.h"
#include "core/win/MenuBarApp.h"
#include "editor/DA1_Module.h"
#include "editor/PageSwitch.h"
#include "performance/Key_Piano_Module.h"

#include "ui/menus/MenuBars.h"
#include "platform/FileIO.h"
#include "platform/KeepAside.h"
#include "editor/win/EditACon.h"
#include "editor/win/EmptyPage.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "editor/win/Wood_Class.h"
#include "files/VEZ_FileL_Module.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamViews.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/Seams.h"

using namespace EditorPages;

Seam<bool()> EditX::AskExit{"EditX::AskExit", [] {
                                 // No title: the platform shows the application's name
                                 // for an empty one, so the box gets a blank.
                                 QMessageBox box(QMessageBox::Question, QStringLiteral(" "),
                                                 QStringLiteral("Are you sure you want to exit?"),
                                                 QMessageBox::Yes | QMessageBox::No, EditX::instance());
                                 box.setDefaultButton(QMessageBox::No);
                                 toolkit::runModal(box);
                                 return box.clickedButton() == box.button(QMessageBox::Yes);
                             }};
Seam<void()> EditX::RequestEditBuffer{"EditX::RequestEditBuffer"};

// The display of a program: name, category and location on the imitation display.
class EditX::Display : public ProgramHooks::Views {
public:
    explicit Display(EditX* w) : m_w(w) {}
    void setLCD(const QString& name, const QString& category, const QString& location) override {
        m_w->DSPL()->OLED()->setLCD(name, category, location);
    }

private:
    EditX* m_w;
};

namespace {

QPointer<EditX> g_editXWindow;

const QColor kEditXBackground(0x20, 0x21, 0x24);

// The window's area below its menu bar: painted in the window's colour, laid out by
// hand whenever its size changes.
class EditXBody : public QWidget {
public:
    explicit EditXBody(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("EditXBody")); }
    bool laidOut = false;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kEditXBackground); }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (laidOut) DA1_FunctionsModule::ResizeAll();
    }
};

// A page widget as the page switch moves it.
class EditXWidgetPage final : public EditorPage {
public:
    EditXWidgetPage(QWidget* w, EditACon* voice) : m_w(w), m_voice(voice) {}
    bool isShown() const override { return !m_w->isHidden(); }
    void setShown(bool shown) override { m_w->setVisible(shown); }
    QRect bounds() const override { return m_w->geometry(); }
    void setBounds(const QRect& r) override {
        if (m_voice) m_voice->setBounds(r.left(), r.top(), r.width(), r.height());
        else if (m_w->geometry() != r) m_w->setGeometry(r);
    }
    void arrange(int view) override {
        if (m_voice) m_voice->ArrangeMe(view);
    }
    void pageShowing() override {
        if (EditorPageHooks* h = hooks()) h->pageShowing();
    }
    void pageHidden(bool wasShown) override {
        if (EditorPageHooks* h = hooks()) h->pageHidden(wasShown);
    }
    void pageLeft() override {
        if (EditorPageHooks* h = hooks()) h->pageLeft();
    }

private:
    EditorPageHooks* hooks() const { return dynamic_cast<EditorPageHooks*>(m_w.data()); }
    QPointer<QWidget> m_w;
    EditACon* m_voice;
};

bool popupBelongsTo(const QWidget* popup, const QWidget* window) {
    for (const QWidget* w = popup; w; w = w->parentWidget())
        if (w == window) return true;
    return false;
}

}  // namespace

EditX* EditX::instance() {
    if (!g_editXWindow) g_editXWindow = new EditX;
    return g_editXWindow;
}

EditX::EditX() {
    setObjectName(QStringLiteral("EditX"));
    setWindowTitle(QStringLiteral("Marrowdeck"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMenuBar(MenuBarApp::instance());
    MenuBars::installEditorBar(this);

    auto* body = new EditXBody(this);
    m_body = body;
    m_body->setMinimumSize(380, 64);
    m_body->setMaximumSize(3000, 1050);
    setCentralWidget(m_body);

    m_timerPrgReq.setInterval(100);
    m_timerPrgReq.setSingleShot(true);
    connect(&m_timerPrgReq, &QTimer::timeout, this, [] {
        if (!RequestEditBuffer) return;
        // At start-up MIDI opens after the bank files are read: the request waits for it.
        if (App* app = App::instance(); app && app->startUpPending(App::Stage::Midi))
            app->afterFirstShow(App::Stage::Midi, [] {
                if (RequestEditBuffer) RequestEditBuffer();
            });
        else
            RequestEditBuffer();
    });

    // Created in this order: a later one lies above an earlier one.
    m_edp = new EditACon(m_body);
    m_dspl = new TopFrame(m_body);
    auto emptyPage = [this](int code, const char* name, const char* title, QRect design) {
        auto* p = new EmptyPage(QString::fromLatin1(name), QString::fromLatin1(title), m_body);
        p->setGeometry(design);
        p->hide();
        m_pages[code] = p;
    };
    emptyPage(Banks, "PRBK", "Program Banks", QRect(-42, 219, 678, 628));
    emptyPage(Generator, "SndMut", "Sound Generator", QRect(1036, -57, 172, 117));
    emptyPage(Morpher, "Morpher", "Morpher", QRect(-52, -57, 162, 117));
    m_woodL = new Wood_Class(m_body);
    m_woodL->setObjectName(QStringLiteral("WoodL"));
    m_woodL->setGeometry(1188, 64, 20, 740);
    m_woodR = new Wood_Class(m_body);
    m_woodR->setObjectName(QStringLiteral("WoodR"));
    m_woodR->setGeometry(1234, 64, 20, 740);
    m_woodR->woodType = 1;
    for (Wood_Class* strip : {m_woodL, m_woodR}) {
        strip->setVoicePage(m_edp);
        strip->setScrollerStrip(m_woodR);
    }
    m_edp->setLeftStrip(m_woodL);
    emptyPage(Sequencer, "SeqE", "Sequencer", QRect(-42, 89, 25, 106));
    emptyPage(Global, "GlbC", "Global Settings", QRect(-74, 144, 30, 82));
    m_pages[Voice] = m_edp;
    m_intro = new IntroCon(m_body);

    DA1_FunctionsModule::detach();
    DA1_FunctionsModule::setFrame(this);
    for (int code = kFirst; code <= kLast; ++code) {
        m_adapters[code] = std::make_unique<EditXWidgetPage>(m_pages[code], code == Voice ? m_edp : nullptr);
        DA1_FunctionsModule::setPage(code, m_adapters[code].get());
    }

    m_timerIntr.setInterval(200);
    m_timerIntr.setSingleShot(true);
    connect(&m_timerIntr, &QTimer::timeout, this, [this] { showIntroWhenReady(); });

    m_view = std::make_unique<Display>(this);
    m_paramViews = std::make_unique<ParamViews>(m_view.get());
    setContentSize(1048, 746);
    // In the running application the window goes on screen first and its panels follow
    // step by step (a thousand drawn controls take a moment); elsewhere they are made now.
    if (!App::instance()) buildPages();
}

EditX::~EditX() {
    if (ProgramHooks::views.get() == m_paramViews.get()) ProgramHooks::views = nullptr;
    DA1_FunctionsModule::detach();
    if (EditorWindow::ops.get() == this) EditorWindow::ops = nullptr;
}

void EditX::setContentSize(int width, int height) {
    const int bar = menuBar()->isHidden() ? 0 : menuBar()->sizeHint().height();
    resize(width, height + bar);
    // Offscreen and before the first show the layout has not run: size the body now.
    m_body->resize(width, height);
}

QWidget* EditX::pageWidget(int code) {
    preparePage(code);
    return builtPage(code);
}

QWidget* EditX::builtPage(int code) const { return code >= kFirst && code <= kLast ? m_pages[code] : nullptr; }

void EditX::setPage(int code, QWidget* page) {
    if (!page || code < kFirst || code > kLast || code == Voice || page == m_pages[code]) return;
    QWidget* old = m_pages[code];
    const bool shown = !old->isHidden();
    page->setParent(m_body);
    page->setGeometry(old->geometry());
    page->stackUnder(old);
    page->setVisible(shown);
    m_pages[code] = page;
    m_adapters[code] = std::make_unique<EditXWidgetPage>(page, nullptr);
    DA1_FunctionsModule::setPage(code, m_adapters[code].get());
    delete old;
}

void EditX::buildPages() {
    if (m_pagesBuilt) return;
    if (VEZ_FileL_Module::BankFilesPending()) loadBanks();
    ParamControls::StartUp();
    m_dspl->open();
    m_edp->open();
    showVoicePage();
}

void EditX::buildPagesInSteps(App& app) {
    // The bank files first: no page is made and MIDI does not open before they are read.
    // A reader thread reads them meanwhile (see Event_Open); taken in here.
    app.afterFirstShowInParts(App::Stage::Files, [this] {
        if (!VEZ_FileL_Module::BankFilesPending()) return true;
        if (!VEZ_FileL_Module::TakeBankFilesAtStart()) return false;
        reportKeptFiles();
        return true;
    });
    app.afterFirstShowInParts(App::Stage::Views, [] { return ParamControls::StartUpPart(); });
    app.afterFirstShow(App::Stage::Views, [this] { m_dspl->open(); });
    app.afterFirstShowInParts(App::Stage::Views, [this] { return m_edp->openPart(); });
    app.afterFirstShow(App::Stage::Views, [this] { showVoicePage(); });
}

void EditX::showVoicePage() {
    if (!m_edp->isHidden()) m_edp->ArrangeMe(0);
    m_intro->raise();
    if (Declaration_Module::EVL_EDIT.OK()) Declaration_Module::EVL_EDIT.Display_Sound();
    m_pagesBuilt = true;
}

void EditX::whenPagesBuilt(std::function<void()> f) {
    if (App* app = App::instance())
        app->afterFirstShow(App::Stage::Pages, std::move(f));
    else
        f();
}

bool EditX::pageReady(int code) const {
    // The global page's controls are made with the voice page's.
    if (code == Voice || code == Global)
        return m_pagesBuilt && !(App::instance() && App::instance()->startUpPending(App::Stage::Views));
    return code >= kFirst && code <= kLast && !qobject_cast<EmptyPage*>(m_pages[code]);
}

void EditX::preparePage(int code) {
    App* app = App::instance();
    if (!app || code < kFirst || code > kLast || pageReady(code)) return;
    app->runStartUpUntil([this, code] { return pageReady(code); });
}

void EditX::Event_Open() {
    setWindowTitle(QStringLiteral("Vavede DA-1 Marrowdeck"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1154;
    setContentSize(openWidth(available), m_body->height());
    // The layout arranges the voice page, which makes it the current page.
    static_cast<EditXBody*>(m_body)->laidOut = true;
    DA1_FunctionsModule::ResizeAll();
    // The bank data files are read as the window opens, factory banks first: in the
    // running application right after its first frame, before its pages are made and
    // before MIDI opens.
    if (m_pagesBuilt) {
        loadBanks();
    } else {
        VEZ_FileL_Module::DeferBankFilesAtStart();
        // Read off the event loop while the first frame is made.
        if (App::instance()) VEZ_FileL_Module::ReadBankFilesAhead();
    }
    if (Declaration_Module::EVL_EDIT.OK()) Declaration_Module::EVL_EDIT.Display_Sound();
    DA1_FunctionsModule::OrganizeEdit(Voice);
    // The page bar is ready with the first frame: a page asked for from it before
    // start-up is over is built at once.
    m_dspl->ParamBar()->open();
    m_timerIntr.start();
}

void EditX::showIntroWhenReady() {
    // Its picture is made a part per turn of the event loop, as start-up may still be
    // under way.
    if (!m_intro->PrepareSplashPart()) {
        QTimer::singleShot(0, this, [this] { showIntroWhenReady(); });
        return;
    }
    m_intro->ShowIntro(width(), height());
}

void EditX::loadBanks() {
    VEZ_FileL_Module::LoadBankFilesAtStart();
    reportKeptFiles();
}

void EditX::reportKeptFiles() {
    // Files kept aside are named once the window shows: those read at start in one
    // message, and in the running program those read later as their windows open.
    // At start-up the pages that read their own files are built a step at a time: the
    // one message waits for the last of them.
    auto tell = [](const QString& text) { App::ShowWarning(text); };
    if (App* app = App::instance())
        app->afterFirstShow(App::Stage::Pages, [tell] { KeepAside::reportFromNowOn(tell); });
    else
        KeepAside::reportWaiting(tell);
}

void EditX::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    if (!m_pagesBuilt) {
        if (App* app = App::instance()) buildPagesInSteps(*app);
        else buildPages();
    }
    Event_Open();
}

void EditX::closeEvent(QCloseEvent* event) {
    // Quitting closes every window again: the answer already given stands.
    if (!m_exitConfirmed) {
        if (!AskExit || !AskExit()) {
            event->ignore();
            return;
        }
        m_exitConfirmed = true;
    }
    event->accept();
    // Start-up steps still to come are dropped: none may run while the program quits.
    if (App* app = App::instance()) app->stopStartUp();
    // Straight out of the event loop: quit() first asks every window to close again,
    // and one that only hides on close calls the quit off, so the shutdown never ran.
    // The shutdown steps save what those windows keep.
    QCoreApplication::exit(0);
}

void EditX::quitWithoutAsking() {
    m_exitConfirmed = true;
    close();
}

void EditX::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        activationChanged(isActiveWindow(), QApplication::activePopupWidget());
}

void EditX::activationChanged(bool active, QWidget* activePopup) {
    if (!active) {
        // Losing activation to a menu of our own is no visit to another window.
        m_lostToOwnPopup = popupBelongsTo(activePopup, this);
        return;
    }
    if (m_lostToOwnPopup) {
        m_lostToOwnPopup = false;
        return;
    }
    requestEditBufferSoon();
    setFocus();
}

void EditX::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    event->ignore();
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    if (text.isEmpty() || text.at(0).unicode() == 1) return;
    playKeyText(text);
}

void EditX::SetMenu_Undo(const QString& text) { MenuBars::setItemText(this, QStringLiteral("EditUndo"), text); }

void EditX::SetMenu_Redo(const QString& text) { MenuBars::setItemText(this, QStringLiteral("EditRedo"), text); }

void EditX::showOnline(bool connected) { m_dspl->OLED()->setONLINE(connected); }

void EditX::showPage(int displayType) { DA1_FunctionsModule::OrganizeEdit(displayType); }
int EditX::shownPage() const { return DA1_FunctionsModule::Display_Type; }
bool EditX::bankPageShown() const { return !m_pages[Banks]->isHidden(); }
void EditX::arrangeVoice(int view) { m_edp->ArrangeMe(view); }
void EditX::undo() { DA1_Module::UnDo_Function(); }
void EditX::redo() { DA1_Module::ReDo_Function(); }

void EditX::toggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    menuBar()->setVisible(!(windowState() & Qt::WindowFullScreen));
}

void EditX::escape() {
    if (windowState() & Qt::WindowFullScreen) setWindowState(windowState() & ~Qt::WindowFullScreen);
    menuBar()->setVisible(!(windowState() & Qt::WindowFullScreen));
}

void EditX::quit() { close(); }

void EditX::playKeyText(const QString& text) {
    // Arrows, function keys and the like have no text: they play nothing.
    if (!text.isEmpty()) Key_Piano_Module::PlayNoteON(text);
}

void EditX::requestEditBufferSoon() { m_timerPrgReq.start(); }

QSize EditX::windowSize() const { return m_body->size(); }

void EditX::placeStrips(int width, int height) {
    m_woodL->ScaleMe(width, height);
    m_woodR->ScaleMe(width, height);
}

void EditX::placeTopFrame(int left, int width) { m_dspl->setGeometry(left, m_dspl->y(), width, m_dspl->height()); }

void EditX::hideIntro() {
    if (m_intro->isVisible()) m_intro->HideMe();
}
