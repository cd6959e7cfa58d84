/*
 * Builds and drives the single Bank Loader dialog: a left column of ten checkable source-bank
 * buttons, a list of slots in the middle, and a right column of target buttons of which only the
 * first five are shown. LoadSysexToBanks stages the file's dumps in BankLoader, reveals a source
 * button for each bank that received programs and lists a summary. Picking a source lists its 99
 * slots; a target button or Load All then hands the choice to BankLoader's queue. Sel_PBN links
 * the two columns: it stays -1 until a source is picked, and target clicks do nothing until then.
 */
#include "files/win/PstLoader.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "files/BankLoader.h"
#include "files/VEZ_FileL_Module.h"
#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/WindowKeys.h"

namespace {
// Tracks the one live dialog. The dialog deletes itself on close, so QPointer resets this to null;
// the next instance() then builds a fresh window, which empties the staging store again, and
// exists() reports false in between.
QPointer<PstLoader> g_loader;

// Top edges of the ten button rows in both columns, mostly 23 pixels apart, with a 30-pixel gap
// after the fifth row that splits the first five banks from the last five.
constexpr int kTops[10] = {26, 49, 72, 95, 118, 148, 171, 194, 217, 239};

// The system font at 11 points of the original 72-dpi layout: 11 pixels.
QFont systemFont() {
    QFont f;
    f.setPixelSize(11);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h + 4);  // room for the descenders of the system font
    l->setFont(systemFont());
    return l;
}
}  // namespace

PstLoader* PstLoader::instance() {
    if (!g_loader) g_loader = new PstLoader;
    return g_loader;
}

bool PstLoader::exists() { return !g_loader.isNull(); }

PstLoader::PstLoader() {
    setObjectName(QStringLiteral("PstLoader"));
    setWindowTitle(QStringLiteral("Bank Loader"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(525, 313);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    StaticText1 = label(this, QStringLiteral("Bank data:"), 17, 3, 75, 12);
    StaticText2 = label(this, QStringLiteral("Bank contents:"), 84, 3, 112, 12);
    StaticText3 = label(this, QStringLiteral("Load to:"), 450, 3, 75, 12);
    for (int i = 0; i < 10; ++i) {
        PushL[size_t(i)] = new QPushButton(QStringLiteral("Bank ") + BankLoader::BankNameShort(i), this);
        PushL[size_t(i)]->setGeometry(11, kTops[i], 61, 18);
        PushL[size_t(i)]->setCheckable(true);
        PushL[size_t(i)]->setFont(systemFont());
        connect(PushL[size_t(i)], &QPushButton::clicked, this, [this, i] { PushL_Action(i); });
        PushA[size_t(i)] = new QPushButton(QStringLiteral("Bank ") + BankLoader::BankNameShort(i), this);
        PushA[size_t(i)]->setGeometry(450, kTops[i], i < 5 ? 61 : 60, 18);
        PushA[size_t(i)]->setFont(systemFont());
        PushA[size_t(i)]->setVisible(i < 5);  // only user banks take programs
        connect(PushA[size_t(i)], &QPushButton::clicked, this, [this, i] { PushA_Action(i); });
    }

    LDbank = new toolkit::ListBox(this);
    LDbank->setObjectName(QStringLiteral("LDbank"));
    LDbank->setGeometry(84, 23, 354, 249);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    LDbank->setFont(arial);
    LDbank->setRowHeightPx(18);
    LDbank->setHeadingVisible(true);
    LDbank->setSelection(toolkit::ListBox::Selection::Extended);
    LDbank->setFrameShape(QFrame::Box);
    LDbank->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LDbank->paintCell = [](QPainter& p, const toolkit::ListBox::Cell& c) { p.fillRect(c.rect, Qt::black); };
    // Each column gets its own text colour, with the column clamped to the three entries so any
    // wider column reuses the last one; selected cells answer black instead.
    LDbank->textColor = [](const toolkit::ListBox::Cell& c) -> std::optional<QColor> {
        if (c.selected) return QColor(Qt::black);
        static const QColor colours[3] = {QColor(0xB58B0F), QColor(0x0AD2F5), QColor(0x6098D7)};
        return colours[std::clamp(c.column, 0, 2)];
    };

    ButApp = new QPushButton(QStringLiteral("Load All"), this);
    ButApp->setGeometry(380, 284, 60, 20);
    ButApp->setFont(systemFont());
    ButApp->hide();
    connect(ButApp, &QPushButton::clicked, this, &PstLoader::ButApp_Action);
    ButClose = new QPushButton(QStringLiteral("Close"), this);
    ButClose->setGeometry(450, 284, 60, 20);
    ButClose->setFont(systemFont());
    connect(ButClose, &QPushButton::clicked, this, &QDialog::close);
    // Return is Close's alone: a bank button with the focus would load or queue a bank.
    toolkit::setWindowKeys(*this, ButClose);
    // Event_Open sets the three columns and empties the staging store, so a new window never shows
    // dumps staged by an earlier one.
    Event_Open();
}

void PstLoader::Event_Open() {
    LDbank->setColumns({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category")}, {70, 160, 150});
    BankLoader::EmptyStaging();
}

void PstLoader::LoadSysexToBanks() {
    // A new load forgets the old selection, so target buttons do nothing until a source bank is
    // picked again.
    Sel_PBN = -1;
    for (QPushButton* b : PushL) b->setChecked(false);
    // Stage answers how many dumps it took. With none the user is told, and a window that was
    // never shown deletes itself rather than stay hidden behind g_loader.
    if (BankLoader::Stage(VEZ_FileL_Module::SysexCol) == 0) {
        if (ProtocolHooks::messageBox)
            ProtocolHooks::messageBox(QStringLiteral("No Vavede DA-1 Programs Data found in this file!"));
        if (!isVisible()) deleteLater();
        return;
    }
    bool any = false;
    // Only banks that received at least one program get a visible source button, and Load All
    // appears only when at least one did.
    for (int b = 0; b < 10; ++b) {
        const bool has = BankLoader::Counts[size_t(b)] > 0;
        PushL[size_t(b)]->setVisible(has);
        any = any || has;
    }
    ButApp->setVisible(any);
    showSummary();
    // A load into a window that is already open just refreshes it; only a hidden window starts a
    // modal loop.
    if (!isVisible()) toolkit::runModal(*this);
}

void PstLoader::showSummary() {
    LDbank->deleteAllRows();
    // Summary lines go in the Program column, with No. and Category left blank.
    for (const QString& row : BankLoader::SummaryRows()) LDbank->addRow({QString(), row, QString()});
}

void PstLoader::Bank_Disp() {
    if (Sel_PBN < 0 || Sel_PBN > 9) return;
    LDbank->setUpdatesEnabled(false);
    LDbank->deleteAllRows();
    LDbank->setColumns({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category")}, {70, 160, 150});
    for (int slot = 0; slot < 99; ++slot) {
        const BankLoader::SlotRow r = BankLoader::Row(Sel_PBN, slot);
        LDbank->addRow({r.number, r.program, r.category});
    }
    LDbank->setUpdatesEnabled(true);
}

void PstLoader::PushL_Action(int index) {
    if (index < 0 || index > 9) return;
    // The buttons act as a radio group: the clicked one ends up checked even when it was clicked
    // while already checked, and all others are unchecked.
    for (int i = 0; i < 10; ++i) PushL[size_t(i)]->setChecked(i == index);
    Sel_PBN = index;
    Bank_Disp();
}

void PstLoader::PushA_Action(int index) {
    // Only targets 0..4 (the visible buttons) take a bank, and only after a source bank is chosen.
    if (Sel_PBN == -1 || index < 0 || index > 4) return;
    BankLoader::QueueBank(Sel_PBN, index);
}

void PstLoader::ButApp_Action() { BankLoader::QueueAll(); }
