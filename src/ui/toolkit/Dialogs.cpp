/*
 * Holds the program-name helpers and four windows: a rename dialog, a write-program dialog, a
 * question box and a short-lived status strip. Each window is kept in a QPointer and deletes
 * itself on close; its accessor builds a new one the next time it is asked for. The rename and
 * write dialogs read and change programs in Declaration_Module and send them on through ZZZZZ. The
 * question box reports its answer in Declaration_Module::OKSelect. StartUp installs the model's
 * menu and question hooks and sets the standard button style.
 */
#include "ui/toolkit/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "banks/library/PROG_Lib_Module.h"
#include "core/Declaration_Module.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/ZZZZZ.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PianoKeys.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/ToolkitHooks.h"
#include "ui/toolkit/WindowKeys.h"

namespace {

// Name, category and category name of a program; a record without its name
// bytes reads as empty and category 0.
QString nameOf(const TRZ_program& p) { return p.Data.size() >= 127 ? p.Name() : QString(); }
int64_t catOf(TRZ_program& p) { return p.Data.size() >= 107 ? p.Cat() : 0; }
bool complete(const TRZ_program& p) { return p.Data.size() == TRZ_program::kSize; }
// This allows ten banks, 0 to 9, with 99 slots each, 0 to 98.
bool bankSlot(int64_t bank, int64_t slot) { return bank >= 0 && bank <= 9 && slot >= 0 && slot <= 98; }

QFont sysFont(int size, bool bold = false) {
    QFont f = QApplication::font();
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// The appearance counts as dark when the window colour's lightness is below the middle of its 0 to
// 255 range.
bool darkAppearance() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

void centreOnScreen(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // This uses the widget's present size, so it is called after the size is set.
        w->move(a.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

}  // namespace

namespace toolkit {

QString cleanProgramName(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Each character outside printable ASCII becomes '?', so the length never changes: a tab or an
    // accented letter each turns into one '?'.
    for (const QChar c : text) out += (c.unicode() >= 32 && c.unicode() <= 126) ? c : QLatin1Char('?');
    return out;
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    // The base handler runs first; pressed is then raised on every press, whatever the mouse
    // button.
    QLabel::mousePressEvent(e);
    emit pressed();
}

QString categoryName(int64_t category) {
    // Only 0 to 25 index the label table; any other number gives an empty name.
    if (category < 0 || category > 25) return QString();
    return PROG_Lib_Module::CatLabel[size_t(category)];
}

int64_t popCategoryMenu(const QString& kind) {
    const int c = Declaration_Module::PopCatMenu(kind, 0, 0);
    // Any result outside 0 to 25 comes back as -1, so callers test only for a negative value.
    return c >= 0 && c <= 25 ? c : -1;
}

namespace {
// The model's menu items as toolkit entries, submenus included.
QList<MenuEntry> menuEntries(const std::vector<Declaration_Module::MenuItem>& items) {
    QList<MenuEntry> entries;
    // Submenus are converted recursively, and no entry is checked.
    for (const auto& i : items) entries.append({i.text, i.tag, false, menuEntries(i.children)});
    return entries;
}
}  // namespace

void wireModelHooks() {
    // The model's menus open at the mouse position.
    Declaration_Module::PopupMenuHook = [](const std::vector<Declaration_Module::MenuItem>& items) {
        return popUpMenu(menuEntries(items), QCursor::pos());
    };
    ProtocolHooks::askMOK = [](const QString& text, bool cancel, bool ok, bool no) {
        return int(MesQ::MOKBox(text, cancel, ok, no));
    };
}

void StartUp() {
    wireModelHooks();
    // The write dialog reads ButStyle_app each time a bank button opens, so windows set up after
    // this get style 203.
    Prefer_Module::ButStyle_app = 203;
}

}  // namespace toolkit

// ---------------------------------------------------------------- rename dialog

namespace {
// The pointer is cleared when the dialog deletes itself on close.
QPointer<RenameDialog> g_rename;

// The program a rename works on, or null when its place holds none.
TRZ_program* renameTarget(const QString& kind, int64_t bank, int64_t slot, bool atOk) {
    ToolkitHooks::LibraryRows& library = *ToolkitHooks::libraryRows;
    ToolkitHooks::StoreRows& stores = *ToolkitHooks::storeRows;
    // For BN, the bank and slot must be in range to index the program table. ED always gives the
    // edit buffer, whatever the numbers.
    if (kind == QLatin1String("BN"))
        return bankSlot(bank, slot) ? &Declaration_Module::EVL_PROG[size_t(bank)][size_t(slot)] : nullptr;
    if (kind == QLatin1String("ED")) return &Declaration_Module::EVL_EDIT;
    if (kind == QLatin1String("LL")) {
        // For LL at OK, the library's current category is used when it is not negative; otherwise
        // the bank number stands for the category. Opened as bank 4 while the library shows
        // category 7 at OK, the rename goes to that slot of category 7.
        const int64_t shown = atOk ? library.curCat() : -1;
        const int64_t cat = shown >= 0 ? shown : bank;
        if (cat < 0 || cat > 31 || slot < 0 || slot > 10000) return nullptr;
        return library.program(cat, slot);
    }
    // PH checks only the slot and passes the bank to the store as given. SN accepts any slot from
    // 0 up.
    if (kind == QLatin1String("PH")) return slot >= 0 && slot <= 98 ? stores.phantomProgram(bank, slot) : nullptr;
    if (kind == QLatin1String("SN")) return slot >= 0 ? stores.snapshotProgram(slot) : nullptr;
    return nullptr;
}
}  // namespace

RenameDialog::RenameDialog(QWidget* parent) : QDialog(parent) {
    // Closing deletes the dialog, which also clears g_rename.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rename "));
    setFixedSize(291, 101);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    EText = new QLineEdit(this);
    EText->setGeometry(42, 14, 209, 23);
    EText->setFont(sysFont(12));
    EText->setAttribute(Qt::WA_MacShowFocusRect, false);
    Categ1 = new toolkit::ClickLabel(QStringLiteral("Program Category:"), this);
    Categ1->setGeometry(40, 40, 111, 20);
    Categ1->setFont(sysFont(12));
    Categ = new toolkit::ClickLabel(QStringLiteral("Category"), this);
    Categ->setGeometry(163, 40, 108, 20);
    Categ->setFont(sysFont(12, true));
    Categ->setStyleSheet(darkAppearance() ? QStringLiteral("color: #000000;") : QStringLiteral("color: #000040;"));
    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setGeometry(71, 68, 69, 22);
    PushButton1->setFont(toolkit::font(QStringLiteral("Arial"), 11));
    PushButton2 = new QPushButton(QStringLiteral("OK"), this);
    PushButton2->setGeometry(152, 68, 69, 22);
    PushButton2->setFont(toolkit::font(QStringLiteral("Arial"), 11));
    // Return answers OK from any control; only a button or the close box ends it.
    toolkit::setWindowKeys(*this, PushButton2, toolkit::EscapeKey::DoesNothing);
    // Cancel only closes; nothing is written.
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::close);
    connect(PushButton2, &QPushButton::clicked, this, &RenameDialog::PushButton2_Action);
    connect(Categ, &toolkit::ClickLabel::pressed, this, &RenameDialog::categoryMenu);
    connect(Categ1, &toolkit::ClickLabel::pressed, this, &RenameDialog::categoryMenu);
}

void RenameDialog::categoryMenu() {
    const int64_t n = toolkit::popCategoryMenu(QStringLiteral("RN"));
    if (n >= 0) SetCategoryChoice(n);
}

void RenameDialog::SetCategoryChoice(int64_t category) {
    // categX is what OK stores; the label only shows it.
    categX = category;
    Categ->setText(toolkit::categoryName(category));
}

void RenameDialog::PushButton2_Action() {
    const QString text = toolkit::cleanProgramName(EText->text());
    // The target is looked up again at OK instead of being kept from Set_Rename.
    TRZ_program* p = renameTarget(Typex, BankX, ProgX, true);
    // A place that holds no complete program now is left alone.
    if (!p || !complete(*p)) {
        close();
        return;
    }
    ToolkitHooks::LibraryRows& library = *ToolkitHooks::libraryRows;
    ToolkitHooks::StoreRows& stores = *ToolkitHooks::storeRows;
    if (Typex == QLatin1String("BN")) {
        // The undo entry is taken before the name and category change, so it holds the old ones.
        // The copy is what gets sent.
        ToolkitHooks::SetPrgUndo(*p, BankX, ProgX);
        p->SetNameA(text);
        p->SetCat(int(categX));
        const TRZ_program copy = *p;
        ZZZZZ::Send_Write_Program(copy, BankX, ProgX);
    } else if (Typex == QLatin1String("LL")) {
        // Only a selected library row is renamed.
        const int64_t row = library.selectedRow();
        if (row >= 0) {
            // A library row gets only its new name and keeps its category; the category label is
            // hidden for this kind.
            p->SetNameA(text);
            library.setRowName(row, p->Name());
        }
    } else if (Typex == QLatin1String("PH")) {
        p->SetNameA(text);
        p->SetCat(int(categX));
        // Phantom and snapshot renames change only the local program and refresh their list;
        // nothing is sent.
        stores.phanList(BankX, ProgX);
    } else if (Typex == QLatin1String("SN")) {
        p->SetNameA(text);
        p->SetCat(int(categX));
        stores.snapList(ProgX);
    } else if (Typex == QLatin1String("ED")) {
        p->SetNameA(text);
        p->SetCat(int(categX));
        // For ED, the edit buffer itself is sent.
        ZZZZZ::Send_Edit_Program(*p, true);
    }
    close();
}

namespace renwin {

RenameDialog* renwin() {
    // Once the previous dialog has closed and deleted itself, a new one is built.
    if (!g_rename) g_rename = new RenameDialog;
    return g_rename;
}

bool exists() { return !g_rename.isNull(); }

void Set_Rename(TRZ_program& program, int64_t bank, int64_t slot, const QString& kind) {
    static const QStringList kinds{"BN", "LL", "PH", "SN", "ED"};
    // The five known kinds are looked up from bank and slot, and the program argument is ignored.
    // Any other kind shows the given program, but OK then finds no target and only closes.
    TRZ_program* shown = kinds.contains(kind) ? renameTarget(kind, bank, slot, false) : &program;
    if (!shown || shown->Data.size() < 127) return;  // no program at that place
    RenameDialog* d = renwin();
    d->Typex = kind;
    d->BankX = bank;
    d->ProgX = slot;
    d->categX = catOf(*shown);
    // The shown name is trimmed. The category number is kept even when it has no label.
    d->EText->setText(nameOf(*shown).trimmed());
    d->Categ->setText(toolkit::categoryName(d->categX));
    d->Categ->setVisible(kind != QLatin1String("LL"));
    toolkit::runModal(*d);
}

}  // namespace renwin

// ---------------------------------------------------------------- write-program dialog

namespace {
QPointer<WriteProgramDialog> g_write;

// Gold slot names, white program names on the dark list; black on the highlight.
toolkit::ListBox* bankSlotList(QWidget* parent) {
    auto* list = new toolkit::ListBox(parent);
    // Three columns: the slot name 60 pixels wide, the program name 170, and an empty last column
    // that stretches to the list width.
    list->setColumns({QString(), QString(), QString()}, {60, 170, 0});
    list->horizontalHeader()->setStretchLastSection(true);
    list->setHeadingVisible(false);
    list->setRowHeightPx(22);
    list->setSelection(toolkit::ListBox::Selection::Single);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, toolkit::rgb(0x0D1317));
    list->setPalette(palette);
    list->paintCell = [](QPainter& p, const toolkit::ListBox::Cell& c) {
        // Each cell is filled with the list colour and gets dotted lines on its bottom and right
        // edges, which together draw a grid.
        p.fillRect(c.rect, toolkit::rgb(0x0D1317));
        QPen dotted(toolkit::rgb(0x3A4048));
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.drawLine(c.rect.bottomLeft(), c.rect.bottomRight());
        p.drawLine(c.rect.topRight(), c.rect.bottomRight());
    };
    list->textColor = [](const toolkit::ListBox::Cell& c) -> std::optional<QColor> {
        const bool dark = darkAppearance();
        // nullopt keeps the list's default colour. In dark appearance, selected cells and program
        // names use the default; in light appearance, selected cells are black and program names
        // white. Column 0 has its own colour in both.
        if (c.selected) return dark ? std::nullopt : std::optional<QColor>(toolkit::rgb(0x000000));
        if (c.column == 0) return toolkit::rgb(dark ? 0xB58B0F : 0xD3A412);
        return dark ? std::nullopt : std::optional<QColor>(toolkit::rgb(0xFFFFFF));
    };
    // Letters play the piano; arrows still move through the slots.
    list->setTypedKeysPassOn(true);
    return list;
}
}  // namespace

WriteProgramDialog::WriteProgramDialog(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("-"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // The width is fixed at 500, and the height can be 290 or more.
    setMinimumSize(500, 290);
    setMaximumSize(500, 32000);
    resize(500, 294);
    const QFont helv12 = toolkit::font(QStringLiteral("Helvetica"), 12);
    Label1 = new QLabel(QStringLiteral("Destination:"), this);
    Label1->setGeometry(20, 10, 82, 15);
    Label1->setFont(helv12);
    for (int n = 0; n < 5; ++n) {
        VekB[n] = new VekBut(this);
        // Index is the bank the button selects. The buttons sit 62 pixels apart, so the fifth
        // starts at x 368.
        VekB[n]->Index = n;
        VekB[n]->setGeometry(120 + 62 * n, 10, 60, 18);
        VekB[n]->setFocusPolicy(Qt::NoFocus);
        connect(VekB[n], &VekBut::OpenMe, this, [this, n] {
            // This runs on each open, so ButStyle_app is read at that moment. Code 9999 makes a
            // click raise Changed instead of sending a command.
            VekB[n]->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
            VekB[n]->SetCaption(QStringLiteral("U - ") + QString::number(n + 1));
        });
        // Button n selects bank n, so "U - 1" selects bank 0.
        connect(VekB[n], &VekBut::Changed, this, [this, n] { SetProgram(n); });
    }
    Label3 = new QLabel(QStringLiteral("New Name:"), this);
    Label3->setGeometry(120, 41, 70, 16);
    Label3->setFont(helv12);
    sper = new QLineEdit(this);
    sper->setGeometry(195, 37, 193, 24);
    sper->setFont(toolkit::font(QStringLiteral("Helvetica"), 14, true));
    sper->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    sper->setAttribute(Qt::WA_MacShowFocusRect, false);
    sper->setToolTip(QStringLiteral("Enter new patch name here"));
    Categ11 = new toolkit::ClickLabel(QStringLiteral("Program Category:"), this);
    Categ11->setGeometry(20, 70, 115, 22);
    Categ11->setFont(helv12);
    Categ = new toolkit::ClickLabel(QStringLiteral("Category"), this);
    Categ->setGeometry(155, 70, 155, 22);
    Categ->setFont(toolkit::font(QStringLiteral("Helvetica"), 12, true));
    Categ->setStyleSheet(darkAppearance() ? QStringLiteral("color: #000000;") : QStringLiteral("color: #000040;"));
    BankCombo = bankSlotList(this);
    BankCombo->setGeometry(20, 98, 368, 180);
    BankCombo->setFont(helv12);
    scl = new QPushButton(QStringLiteral("Cancel"), this);
    scl->setGeometry(402, 214, 85, 22);
    scl->setFont(toolkit::font(QStringLiteral("Arial"), 12));
    oks = new QPushButton(QStringLiteral("OK"), this);
    oks->setGeometry(402, 248, 86, 22);
    oks->setFont(toolkit::font(QStringLiteral("Arial"), 12));
    // The focus order is OK, Cancel, the name field, then the list.
    setTabOrder(oks, scl);
    setTabOrder(scl, sper);
    setTabOrder(sper, BankCombo);
    oks->setFocus();  // where the focus order starts; keys typed there play the piano
    // The space bar is the piano's silence there too, never a click: it would write the
    // program into the selected slot. Return still answers OK; Space on Cancel presses it.
    oks->installEventFilter(this);
    connect(scl, &QPushButton::clicked, this, &QDialog::close);
    connect(oks, &QPushButton::clicked, this, &WriteProgramDialog::oks_Action);
    connect(Categ, &toolkit::ClickLabel::pressed, this, &WriteProgramDialog::categoryMenu);
    connect(Categ11, &toolkit::ClickLabel::pressed, this, &WriteProgramDialog::categoryMenu);
    // Return writes from any control, Cancel and the list included; Escape cancels nothing.
    toolkit::setWindowKeys(*this, oks, toolkit::EscapeKey::DoesNothing);
    setWindowTitle(QStringLiteral("Write Program to Vavede DA-1"));
    centreOnScreen(this);
    toolkit::openTree(this);  // the bank buttons get their captions
}

void WriteProgramDialog::categoryMenu() {
    const int64_t n = toolkit::popCategoryMenu(QStringLiteral("WR"));
    if (n >= 0) SetCategoryChoice(n);
}

void WriteProgramDialog::SetCategoryChoice(int64_t category) {
    categX = category;
    Categ->setText(toolkit::categoryName(category));
}

int64_t WriteProgramDialog::selectedRow() const { return BankCombo->listIndex(); }

void WriteProgramDialog::selectRow(int64_t row) {
    // A row out of range clears the selection, and OK then does nothing.
    if (row < 0 || row >= BankCombo->rowCount()) {
        BankCombo->setListIndex(-1);
        return;
    }
    BankCombo->setListIndex(int(row));
    BankCombo->scrollTo(BankCombo->model()->index(int(row), 0));
}

void WriteProgramDialog::SetProgram(int64_t bank) {
    if (bank < 0 || bank > 9) return;  // only the ten banks can be written
    P_Prog = bank;
    QList<QStringList> rows;
    // There is one row for each of the 99 slots: the slot text and the program's name, which is
    // empty for a record too short to hold one.
    for (int slot = 0; slot <= 98; ++slot)
        rows.append({Zuruzov_DA1_Module::FormatPrg(bank, slot),
                     nameOf(Declaration_Module::EVL_PROG[size_t(bank)][size_t(slot)])});
    BankCombo->setAllRows(rows);
    // The selection follows Program_Module::Cur_SPr, not the previously selected row.
    selectRow(Program_Module::Cur_SPr);
}

void WriteProgramDialog::Event_Activate() {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    // This runs on every activation and on show, so the name, the category and the bank list are
    // reloaded from the edit buffer each time, replacing what was typed.
    sper->setText(nameOf(edit));
    categX = catOf(edit);
    Categ->setText(toolkit::categoryName(categX));
    SetProgram(Program_Module::Cur_SBn);
    selectRow(Program_Module::Cur_SPr);
}

void WriteProgramDialog::oks_Action() {
    const int64_t row = selectedRow();
    // With no slot chosen nothing is stored, written or shown.
    if (row < 0 || !bankSlot(P_Prog, row)) return;
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    // An edit buffer that is not exactly kSize bytes long is left untouched, and the dialog stays
    // open.
    if (!complete(edit)) return;
    edit.SetNameA(toolkit::cleanProgramName(sper->text()));
    edit.SetCat(int(categX));
    // The name and category go into the edit buffer itself before it is written. The bank list,
    // the sound display and the close follow in that order.
    ZZZZZ::Send_Write_Program(edit, P_Prog, row);
    Program_Module::BankList(int(P_Prog), int(row));
    edit.Display_Sound();
    close();
}

bool WriteProgramDialog::eventFilter(QObject* target, QEvent* e) {
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space && target == oks) {
        if (e->type() == QEvent::KeyPress) toolkit::keyToPiano(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QDialog::eventFilter(target, e);
}

bool WriteProgramDialog::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Event_Activate();
    return QDialog::event(e);
}

void WriteProgramDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Event_Activate();
}

void WriteProgramDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const int h = height(), t = 98;
    // The list top is 98 with a 20-pixel margin below, so resizing happens only above a height of
    // 138. At 294 the list is 176 high, Cancel sits at 214 and OK at 248.
    if (h - t - 20 > 20) {
        BankCombo->resize(BankCombo->width(), h - t - 20);
        scl->move(scl->x(), h - 80);
        oks->move(oks->x(), h - 46);
    }
}

void WriteProgramDialog::keyPressEvent(QKeyEvent* e) {
    // The piano gets the key first; the dialog then still handles Return.
    toolkit::keyToPiano(e);
    QDialog::keyPressEvent(e);
}

namespace writesnd {
WriteProgramDialog* writesnd() {
    if (!g_write) g_write = new WriteProgramDialog;
    return g_write;
}
bool exists() { return !g_write.isNull(); }
// This returns at once; the application modality set in the constructor blocks the other windows.
void Show() { writesnd()->show(); }
}  // namespace writesnd

// ---------------------------------------------------------------- question box

namespace {
QPointer<QuestionBox> g_question;
}

QuestionBox::QuestionBox(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(327, 88);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no close box
    setWindowTitle(QGuiApplication::applicationDisplayName().isEmpty() ? QStringLiteral("DA-1 Editor")
                                                                        : QGuiApplication::applicationDisplayName());
    Label = new QLabel(QStringLiteral("-"), this);
    Label->setGeometry(7, 5, 316, 48);
    Label->setWordWrap(true);
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);  // multi-line questions read centred
    Label->setFont(sysFont(12));
    const struct {
        const char* text;
        int left;
    } design[3] = {{"&Cancel", 43}, {"&OK", 217}, {"&NO", 130}};
    for (int i = 0; i < 3; ++i) {
        // The array index is the answer stored in OKSelect: 0 for Cancel, 1 for OK, 2 for NO.
        cmdOK[i] = new QPushButton(QString::fromLatin1(design[i].text), this);
        cmdOK[i]->setGeometry(design[i].left, 59, 75, 20);
        cmdOK[i]->setFont(sysFont(11));
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] {
            Declaration_Module::OKSelect = i;
            // Only OK accepts. Cancel and NO both reject, and OKSelect tells them apart.
            done(i == 1 ? QDialog::Accepted : QDialog::Rejected);
            close();
        });
    }
    // The focus order is Cancel, NO, OK.
    setTabOrder(cmdOK[0], cmdOK[2]);
    setTabOrder(cmdOK[2], cmdOK[1]);
    // An answer button is the only way out: Return answers OK, Escape answers nothing.
    toolkit::setWindowKeys(*this, cmdOK[1], toolkit::EscapeKey::DoesNothing);
}

void QuestionBox::reject() {
    // A reject that no button made counts as Cancel.
    Declaration_Module::OKSelect = 0;
    QDialog::reject();
}

void QuestionBox::done(int r) {
    // This marks the box as used, so MesQ builds a new one for the next question.
    m_answered = true;
    QDialog::done(r);
}

void QuestionBox::closeEvent(QCloseEvent* e) {
    // An OK (accepted) or NO answer is kept; any other close counts as Cancel.
    if (result() != QDialog::Accepted && Declaration_Module::OKSelect != 2) Declaration_Module::OKSelect = 0;
    QDialog::closeEvent(e);
}

namespace MesQ {

QuestionBox* MesQ() {
    // An answered box may still wait for its deletion; every question gets a fresh one.
    if (!g_question || g_question->answered()) g_question = new QuestionBox;
    return g_question;
}

bool exists() { return !g_question.isNull(); }

int64_t MOKBox(const QString& text, bool showCancel, bool showOK, bool showNo) {
    // A stale answer must never confirm a new question.
    Declaration_Module::OKSelect = 0;
    if (!showCancel && !showOK && !showNo) showOK = true;  // always a way out
    // The box deletes itself when it closes (exec() deletes it before returning), so
    // only a guarded pointer may look at it afterwards.
    QPointer<QuestionBox> box = MesQ();
    box->Label->setText(text);
    // The button shown for each answer follows its flag.
    box->cmdOK[0]->setVisible(showCancel);
    box->cmdOK[1]->setVisible(showOK);
    box->cmdOK[2]->setVisible(showNo);
    // The focus starts on the first answer shown in the focus order (Cancel, NO, OK): a
    // stray Space never answers OK while another answer shows.
    for (int i : {0, 2, 1})
        if (box->cmdOK[i]->isVisibleTo(box)) {
            box->cmdOK[i]->setFocus();
            break;
        }
    // The box runs modally until an answer button closes it.
    toolkit::runModal(*box);
    if (box && box->isVisible()) box->close();
    // The result is 0 for Cancel or no answer, 1 for OK and 2 for NO.
    return Declaration_Module::OKSelect;
}

}  // namespace MesQ

// ---------------------------------------------------------------- status window

namespace {
QPointer<StatusWindow> g_status;
}

// A tool tip's kind of window: shown without being activated on every platform, and
// never handed the focus by a window manager.
StatusWindow::StatusWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The window deletes itself on close, so the next ShowStatus builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    setFixedSize(275, 20);
    Stat = new QLabel(QStringLiteral("Label:"), this);
    Stat->setGeometry(15, 1, 240, 20);
    Stat->setAlignment(Qt::AlignCenter);
    Stat->setFont(sysFont(12, true));
    Stat->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    // After one second without a new message the window closes.
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1->start();
    centreOnScreen(this);
}

void StatusWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The label's light text sits on this dark fill.
    p.fillRect(rect(), toolkit::rgb(0x292929));
}

namespace StatWin {

StatusWindow* StatWin() {
    if (!g_status) g_status = new StatusWindow;
    return g_status;
}

bool exists() { return !g_status.isNull(); }

void ShowStatus(const QString& text) {
    StatusWindow* w = StatWin();
    w->Stat->setText(text);
    // Restarting the timer gives each message its full second, counted from the last call.
    w->Timer1->stop();
    w->Timer1->start();
    w->show();
}

}  // namespace StatWin
