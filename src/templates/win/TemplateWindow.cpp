/*
 * Shows one template library per kind in a window that is made once, kept in g_templateWindows and
 * only hidden on close. The constructor builds the buttons, the check box and the grid, reads the
 * kind's autosave file into the shared list storage, and then sizes the grid from it. Each handler
 * changes the list through the grid and then calls setVisible, so rows and scrolling match the new
 * count. Send applies the selected row, either from SEND or, with Auto Send on, from each
 * selection change. saveAll writes the autosave file of every window made in the run.
 */
#include "templates/win/TemplateWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "core/Declaration_Module.h"
#include "core/win/WindowHelpers.h"
#include "files/Files_Module.h"
#include "files/VEZ_FileL_Module.h"
#include "protocol/BankNames.h"
#include "templates/win/TemplateGrid.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/PianoKeys.h"

namespace {

// Starting size; this width is also the minimum width.
constexpr int kTemplateWinWidth = 414;
constexpr int kTemplateWinHeight = 314;
constexpr int kTemplateGridTop = 32;

// A QPointer turns null when its window is deleted, so existing and window never hand out a dead
// pointer.
QPointer<TemplateWindow> g_templateWindows[3];

VekBut* templateButton(QWidget* parent, int left, const QString& tip) {
    auto* b = new VekBut(parent);
    // All four top buttons share the row at y 2 and the 78 by 18 size; only the left edge differs.
    b->setBounds(left, 2, 78, 18);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

}  // namespace

TemplateWindow::TemplateWindow(Templates::Kind kind) : QWidget(nullptr), m_kind(kind) {
    const Templates::KindInfo& k = Templates::info(kind);
    // Seq gets a normal top-level window; Filter and Arp get a tool window.
    setWindowFlags(kind == Templates::Kind::Seq ? Qt::Window : Qt::Tool);
    setWindowTitle(QString::fromLatin1(k.title));
    setMinimumSize(kTemplateWinWidth, 100);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);
    CreateControls();
    toolkit::openTree(this);
    // Opening: the autosave file, then the grid as the list now stands.
    PreLoad_Lib();
    // The list reads the shared storage that the load filled, so the grid must be sized after the
    // load, not before.
    m_grid->setVisible();
    resize(kTemplateWinWidth, kTemplateWinHeight);
}

TemplateWindow::~TemplateWindow() = default;

void TemplateWindow::CreateControls() {
    const Templates::KindInfo& k = Templates::info(m_kind);
    m_add = templateButton(this, 86, QString::fromLatin1(k.addTip));
    m_load = templateButton(this, 6, QStringLiteral("Load to Templates"));
    m_save = templateButton(this, 246, QStringLiteral("Save Templates"));
    m_edit = templateButton(this, 166, QString());
    switch (m_kind) {
    case Templates::Kind::Filter: m_grid = new FltGridCont(this); break;
    case Templates::Kind::Arp: m_grid = new ArpGridCont(this); break;
    case Templates::Kind::Seq: m_grid = new SeqGridCont(this); break;
    }
    m_grid->setBounds(6, kTemplateGridTop, 321, 244);
    // Hidden until setVisible finds templates to show.
    m_grid->hide();
    m_send = new VekBut(this);
    m_send->setBounds(339, 258, 63, 18);
    m_check = new QCheckBox(this);
    m_check->setGeometry(k.checkLeft, 4, 15, 15);
    m_check->setFocusPolicy(Qt::NoFocus);

    connect(m_add, &VekBut::OpenMe, this, [this] { m_add->SetMe(QStringLiteral("ADD"), 9999, 202); });
    connect(m_load, &VekBut::OpenMe, this, [this] {
        m_load->SetMe(QStringLiteral("LOAD FROM..."), 9999, 202);
        m_load->AddMenuItem(QStringLiteral("From File..."), false);
        m_load->AddMenuItem(QStringLiteral("-"), false);
        // Items are indexed with separators counted: 0 From File, 1 separator, 2 to 11 banks 0 to
        // 9, then 12 separator and 13 Active Arp when the kind has them.
        for (int bank = 0; bank <= 9; ++bank)
            m_load->AddMenuItem(QStringLiteral("From ") + Window_Menus::GetBankNameLong(bank), false);
        const Templates::KindInfo& info = Templates::info(m_kind);
        if (info.activeArpEntry || info.trailingSeparator) m_load->AddMenuItem(QStringLiteral("-"), false);
        if (info.activeArpEntry) m_load->AddMenuItem(QStringLiteral("Active Arp from All Banks"), false);
    });
    connect(m_save, &VekBut::OpenMe, this, [this] { m_save->SetMe(QStringLiteral("SAVE"), 9999, 202); });
    connect(m_edit, &VekBut::OpenMe, this, [this] {
        m_edit->SetMe(QStringLiteral("EDIT"), 9999, 202);
        // Indices, separators included: 0 Copy, 1 Paste, 3 Delete, 5 Clear All; ButEdit_PopMenu
        // relies on these.
        for (const char* text : {"Copy", "Paste", "-", "Delete", "-", "Clear All"})
            m_edit->AddMenuItem(QString::fromLatin1(text), false);
    });
    connect(m_send, &VekBut::OpenMe, this, [this] { m_send->SetMe(QStringLiteral("SEND"), 9999, 202); });

    connect(m_add, &VekBut::Changed, this, &TemplateWindow::ButAdd_Changed);
    connect(m_load, &VekBut::PopMenu, this, &TemplateWindow::ButLoad_PopMenu);
    connect(m_save, &VekBut::Changed, this, &TemplateWindow::ButSave_Changed);
    connect(m_edit, &VekBut::PopMenu, this, &TemplateWindow::ButEdit_PopMenu);
    connect(m_send, &VekBut::Changed, this, &TemplateWindow::Send);
    connect(m_grid, &VekGridCont::GetCaption, this,
            [this](int row, int column, QString& text) { text = m_grid->list().caption(row, column); });
    connect(m_grid, &VekGridCont::ValueChanged, this, &TemplateWindow::Grid_ValueChanged);
    connect(m_check, &QCheckBox::clicked, this, &TemplateWindow::CheckAuto_Action);
}

void TemplateWindow::ButAdd_Changed() {
    // The edit buffer's bytes are appended as they stand; a buffer that is not kSize long adds
    // nothing.
    m_grid->Temp_Add(Declaration_Module::EVL_EDIT.Data);
    m_grid->setVisible();
}

void TemplateWindow::ButLoad_PopMenu(int item) {
    Templates::TemplateList& list = m_grid->list();
    if (item == 0)
        Files_Module::F_LOAD(Templates::info(m_kind).fileType, QString(), 0);
    else if (item >= 2 && item <= 11)
        list.addBank(item - 2);
    else if (item == 13 && Templates::info(m_kind).activeArpEntry)
        list.addActiveArps();
    m_grid->setVisible();
}

void TemplateWindow::ButSave_Changed() {
    // An empty library writes no file.
    if (m_grid->list().count() == 0) return;
    Files_Module::F_SAVE(Templates::info(m_kind).fileType, QString());
}

void TemplateWindow::ButEdit_PopMenu(int item) {
    Templates::TemplateList& list = m_grid->list();
    switch (item) {
    // Copy leaves the list unchanged but still falls through to setVisible.
    case 0: list.copy(m_grid->Row); break;
    case 1:
        // A refused paste returns before the grid is redrawn.
        if (!list.paste()) return;
        break;
    case 3: m_grid->Temp_Delete(); break;
    case 5: m_grid->Temp_Reset(); break;
    default: return;
    }
    m_grid->setVisible();
}

void TemplateWindow::Grid_ValueChanged() {
    if (AutoSend) Send();
}

void TemplateWindow::CheckAuto_Action() {
    // The flag flips on each click, and SEND is hidden while Auto Send is on, since every
    // selection then sends by itself.
    AutoSend = !AutoSend;
    m_send->setVisible(!AutoSend);
}

void TemplateWindow::Send() {
    // A hidden grid or an empty list sends nothing; apply also refuses a Row outside the list.
    if (m_grid->isHidden() || m_grid->list().count() == 0) return;
    m_grid->list().apply(m_grid->Row);
}

void TemplateWindow::ResizeMe() {
    m_grid->hide();
    // The grid stays hidden when RowHeight is not positive, because the row count below divides by
    // it.
    if (m_grid->RowHeight <= 0) return;
    // Only whole rows count: at height 314, (314 - 32) / 46 is 6.13, which gives 6 rows and a grid
    // 276 high.
    const auto rows = static_cast<int64_t>(std::trunc(double(height() - kTemplateGridTop) / double(m_grid->RowHeight)));
    // A window shorter than the grid top gives a negative row count, which is clamped to zero
    // rows.
    const int gridHeight = int(std::max<int64_t>(rows, 0) * m_grid->RowHeight);
    m_grid->setBounds(m_grid->x(), m_grid->y(), m_grid->width(), gridHeight);
    m_grid->setVisible();
    // SEND's bottom edge lines up with the grid's: 32 + 276 - 18 puts its top at 290.
    m_send->setBounds(m_send->x(), kTemplateGridTop + gridHeight - m_send->height(), m_send->width(), m_send->height());
}

void TemplateWindow::PreLoad_Lib() { VEZ_FileL_Module::Load_Template_Autosave(m_kind); }

bool TemplateWindow::PreSave_Lib() const { return VEZ_FileL_Module::Save_Template_Autosave(m_kind); }

void TemplateWindow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    Declaration_Module::MakeBackGround(g, width(), height());
    g.setPen(toolkit::rgb(0xFFFFFF));
    g.setFont(toolkit::font(QStringLiteral("Arial"), 11));
    // The label sits 20 pixels right of the box, with its baseline 12 below the box's top.
    toolkit::drawText(g, QStringLiteral("Auto Send"), double(m_check->x() + 20), double(m_check->y() + 12));
}

void TemplateWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeMe();
}

void TemplateWindow::closeEvent(QCloseEvent* e) {
    // Closing only hides: list, selection and Auto Send stay for the next showing.
    e->ignore();
    hide();
}

void TemplateWindow::keyPressEvent(QKeyEvent* e) {
    // Every key goes to the piano, and the event is then left unaccepted.
    toolkit::keyToPiano(e);
    e->ignore();
}

bool TemplateWindow::event(QEvent* e) {
    // The grid and the check box take no focus, so the window takes it on activation to receive
    // the keys for the piano.
    if (e->type() == QEvent::WindowActivate) setFocus(Qt::ActiveWindowFocusReason);
    return QWidget::event(e);
}

namespace TemplateWindows {

TemplateWindow* existing(Templates::Kind kind) { return g_templateWindows[int(kind)].data(); }

TemplateWindow* window(Templates::Kind kind) {
    QPointer<TemplateWindow>& w = g_templateWindows[int(kind)];
    // Made on first request, with the subclass picked by kind.
    if (!w) {
        switch (kind) {
        case Templates::Kind::Filter: w = new Flt_Lib_Win; break;
        case Templates::Kind::Arp: w = new Arp_Lib_Win; break;
        case Templates::Kind::Seq: w = new Seq_Lib_Win; break;
        }
    }
    return w.data();
}

void show(Templates::Kind kind) {
    TemplateWindow* w = window(kind);
    w->show();
    // Raised and activated so a window already open behind others comes to the front.
    w->raise();
    w->activateWindow();
}

bool saveAll() {
    bool saved = true;
    for (const QPointer<TemplateWindow>& w : g_templateWindows)
        if (w) saved = w->PreSave_Lib() && saved;
    return saved;
}

void destroyAll() {
    // Deleting through the QPointer's data nulls each slot, so a later window() call makes a fresh
    // window.
    for (QPointer<TemplateWindow>& w : g_templateWindows) delete w.data();
}

}  // namespace TemplateWindows
