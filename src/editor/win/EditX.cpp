#include "editor/win/EditX.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "core/win/App.h"
#include "core/win/IntroCon.h"
#include "editor/DA1_Module.h"
#include "editor/PageSwitch.h"
#include "performance/Key_Piano_Module.h"

#include "core/win/MenuBarApp.h"
#include "ui/menus/MenuEdit.h"
#include "platform/FileIO.h"
#include "platform/KeepAside.h"
#include "files/VEZ_FileL_Module.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamViews.h"
#include "ui/params/VoicePage.h"

Seam<bool()> EditX::AskExit{"EditX::AskExit", [] {
                                 return QMessageBox::question(EditX::instance(), QStringLiteral("DA-1 Editor"),
                                                              QStringLiteral("Are you sure you want to exit?"),
                                                              QMessageBox::Yes | QMessageBox::No,
                                                              QMessageBox::No) == QMessageBox::Yes;
                             }};
Seam<void()> EditX::RequestEditBuffer{"EditX::RequestEditBuffer"};

// Until the editor pages exist, the display of a program is its name in the window.
class EditX::NameView : public ProgramHooks::Views {
public:
    explicit NameView(EditX* w) : m_w(w) {}
    void setLCD(const QString& name, const QString&, const QString&) override { m_w->showProgramName(name); }

private:
    EditX* m_w;
};

namespace {
QPointer<EditX> g_window;
}

EditX* EditX::instance() {
    if (!g_window) g_window = new EditX;
    return g_window;
}

EditX::EditX() {
    setObjectName(QStringLiteral("EditX"));
    setWindowTitle(QStringLiteral("DA-1 Editor"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMenuBar(MenuBarApp::instance());
    if (!menuBar()->findChild<QMenu*>(QStringLiteral("MIDImnu"))) MenuEdit::AddMidiMenu(menuBar());

    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    m_name = new QLabel(m_body);
    m_name->setObjectName(QStringLiteral("ProgramName"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(28);
    f.setBold(true);
    m_name->setFont(f);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setStyleSheet(QStringLiteral("color: #f0b428; background: #16171a; padding: 12px;"));
    layout->addWidget(m_name);
    m_panel = new QLabel(QStringLiteral("Edit buffer"), m_body);
    static_cast<QLabel*>(m_panel)->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_panel, 1);
    setCentralWidget(m_body);

    m_intro = new IntroCon(this);
    m_timerIntr.setInterval(200);
    m_timerIntr.setSingleShot(true);
    connect(&m_timerIntr, &QTimer::timeout, this, [this] { m_intro->ShowIntro(width(), height()); });

    m_timerPrgReq.setInterval(100);
    m_timerPrgReq.setSingleShot(true);
    connect(&m_timerPrgReq, &QTimer::timeout, this, [] {
        if (RequestEditBuffer) RequestEditBuffer();
    });

    m_view = std::make_unique<NameView>(this);
    m_paramViews = std::make_unique<ParamViews>(m_view.get());
    // In the running application the window goes on screen first and its pages follow
    // at once (a thousand drawn controls take a moment); elsewhere they are made now.
    if (!App::instance()) buildPages();
    resize(1100, 760);
}

void EditX::buildPages() {
    if (m_pagesBuilt) return;
    m_pagesBuilt = true;
    // Until the editor's pages exist, the page area shows the top frame's and the voice
    // page's group panels.
    ParamControls::StartUp();
    setCentralPanel(new ParamEditorView(m_body));
    // Take the pages' size now, so the window does not resize under the intro later.
    if (QLayout* l = layout()) l->activate();
    if (Declaration_Module::EVL_EDIT.OK()) Declaration_Module::EVL_EDIT.Display_Sound();
}

bool EditX::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { buildPages(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

EditX::~EditX() {
    if (ProgramHooks::views.get() == m_paramViews.get()) ProgramHooks::views = nullptr;
}

void EditX::setCentralPanel(QWidget* panel) {
    if (!panel || panel == m_panel) return;
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    delete layout->replaceWidget(m_panel, panel);
    delete m_panel;
    m_panel = panel;
    layout->setStretchFactor(panel, 1);
}

void EditX::showProgramName(const QString& name) { m_name->setText(name.trimmed()); }
QString EditX::shownName() const { return m_name->text(); }

void EditX::Event_Open() {
    // The bank page's start-up loads until that page exists: factory banks first.
    VEZ_FileL_Module::LoadBankFilesAtStart();
    if (Declaration_Module::EVL_EDIT.OK()) Declaration_Module::EVL_EDIT.Display_Sound();
    m_timerIntr.start();
    // Files that could not be read and were kept aside are named once the window shows.
    QTimer::singleShot(0, this, [] {
        const QString text = KeepAside::message();
        if (text.isEmpty()) return;
        KeepAside::clear();
        if (App::ShowWarning) App::ShowWarning(text);
    });
}

void EditX::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    if (!m_pagesBuilt) {
        if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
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
    QApplication::quit();
}

void EditX::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Only a resize from outside (the user dragging the frame) ends the intro early;
    // the window's own growth while its pages are built arrives non-spontaneous.
    if (event->spontaneous() && m_intro && m_intro->isVisible()) m_intro->HideMe();
}

void EditX::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) requestEditBufferSoon();
}

void EditX::showPage(int displayType) { DA1_FunctionsModule::OrganizeEdit(displayType); }
int EditX::shownPage() const { return DA1_FunctionsModule::Display_Type; }
bool EditX::bankPageShown() const {
    EditorPage* p = DA1_FunctionsModule::page(EditorPages::Banks);
    return p && p->isShown();
}
void EditX::undo() { DA1_Module::UnDo_Function(); }
void EditX::redo() { DA1_Module::ReDo_Function(); }

void EditX::toggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    menuBar()->setVisible(!isFullScreen());
}

void EditX::escape() {
    if (isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
    menuBar()->setVisible(!isFullScreen());
}

void EditX::quit() { close(); }

void EditX::playKeyText(const QString& text) {
    // Arrows, function keys and the like have no text: they play nothing.
    if (!text.isEmpty()) Key_Piano_Module::PlayNoteON(text);
}

void EditX::requestEditBufferSoon() { m_timerPrgReq.start(); }
