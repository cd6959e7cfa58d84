/*
 * Builds the program search: an editable combo box over a ProgramSearch, and the small modal
 * window holding it. PREPARESEARCH rebuilds the entries from the search's ITEMZ list. Typing a
 * whole name, choosing an entry or pressing Return all lead to SEARCH, which asks ProgramSearch
 * for the slot and emits FOUND when it gets one. The window shows the found slot's number and name
 * in its label. m_rebuilding and an empty SearchMode keep the combo box's own signals from
 * searching while the list is being rebuilt or has not been prepared.
 */
#include "banks/browser/win/ProgSearch.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Seams.h"

PelkSearchCombo::PelkSearchCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // Return searches, it never adds an entry
    setDuplicatesEnabled(true);
    // Completion runs over the combo box's own entries, inline and ignoring letter case.
    auto* completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(completer);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // clear and setEditText inside PREPARESEARCH raise these signals; m_rebuilding stops them
        // from searching.
        if (m_rebuilding || m_search.SearchMode.isEmpty()) return;
        // A negative result means the text matches no whole name, and nothing is selected.
        const int64_t i = m_search.FindSelected(text);
        if (i >= 0) SEARCH(i);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_rebuilding || m_search.SearchMode.isEmpty() || index < 0) return;
        SEARCH(index);
    });
}

void PelkSearchCombo::PREPARESEARCH(int64_t n, const QString& mode) {
    m_rebuilding = true;
    // The box is hidden while its entries are replaced and shown again once they are all added.
    setVisible(false);
    clear();
    m_search.PREPARESEARCH(n, mode);
    addItems(m_search.ITEMZ);
    setVisible(true);
    // No entry is current and the text is empty, so the rebuilt box starts blank.
    setCurrentIndex(-1);
    setEditText(QString());
    m_rebuilding = false;
}

void PelkSearchCombo::SEARCH(int64_t index) {
    const auto found = m_search.SEARCH(index);
    // An empty result does nothing; FOUND is raised only for a slot the search returned.
    if (found) emit FOUND(found->bank, found->program, found->name);
}

void PelkSearchCombo::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The index is taken before QComboBox handles the key, so Return searches the entry that was
    // current when it was pressed.
    const int index = currentIndex();
    QComboBox::keyPressEvent(e);
    if (enter && index >= 0 && !m_search.SearchMode.isEmpty()) SEARCH(index);
}

ProgSearch::ProgSearch(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Search"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(320, 116);
    setModal(true);
    m_stat = new QLabel(QStringLiteral("Search for Program:"), this);
    m_stat->setGeometry(36, 14, 250, 20);
    m_stat->setAlignment(Qt::AlignCenter);
    m_stat->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    m_box = new PelkSearchCombo(this);
    m_box->setGeometry(36, 46, 250, 20);
    m_ok = new VekBut(this);
    m_ok->setGeometry(223, 87, 63, 18);
    // OK gets its caption and style when it opens and accepts the dialog when pressed.
    connect(m_ok, &VekBut::OpenMe, m_ok, [this] { m_ok->SetMe(QStringLiteral("OK"), 9999, 202); });
    connect(m_ok, &VekBut::Changed, this, &QDialog::accept);
    connect(m_box, &PelkSearchCombo::FOUND, this, [this](int64_t bank, int64_t program, const QString& name) {
        m_stat->setText(Zuruzov_DA1_Module::FormatPrg(bank, program) + QStringLiteral("   ") + name);
    });
    // Opening: the list is built from the bank store as it is now.
    m_box->PREPARESEARCH(-1, QStringLiteral("4"));
    m_box->setFocus();
}

void ProgSearch::ShowModal(QWidget* parent) {
    // The window lives on the stack, parented to the caller's top-level window, and is destroyed
    // when ShowModal returns.
    ProgSearch window(parent ? parent->window() : nullptr);
    toolkit::openTree(&window);
    // Returns only after OK or the close box has ended the window.
    toolkit::runModal(window);
}

void ProgSearch::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // Fills the whole window dark at each paint, behind the label, box and button.
    g.fillRect(rect(), toolkit::rgb(0x202124));
}
