/*
 * Routes pop-up menus, modal dialogs and drags through replaceable runners, each a std::function
 * held in a function-local static built on first use. The public calls use the installed runner
 * when it is non-empty and the Qt default otherwise. The scoped classes install a runner and put
 * the earlier one back on destruction. The unattended flag overrides any modal runner.
 */
#include "ui/toolkit/Seams.h"

#include <QAction>
#include <QDialog>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <cstdio>

namespace toolkit {
namespace {

// A "-" entry becomes a separator and an entry with children becomes a submenu, filled
// recursively. Only leaf entries carry a tag, and only checked ones are made checkable.
void fillMenu(QMenu& menu, const QList<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
        if (e.text == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        if (!e.children.isEmpty()) {
            fillMenu(*menu.addMenu(menuItemText(e.text)), e.children);
            continue;
        }
        QAction* a = menu.addAction(menuItemText(e.text));
        a->setData(e.tag);
        if (e.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
}

// An empty list shows nothing; a dismissed menu gives nothing; otherwise the chosen action's
// stored tag is returned.
std::optional<int> defaultPopup(const QList<MenuEntry>& entries, const QPoint& pos) {
    if (entries.isEmpty()) return std::nullopt;
    QMenu menu;
    fillMenu(menu, entries);
    QAction* chosen = menu.exec(pos);
    if (!chosen) return std::nullopt;
    return chosen->data().toInt();
}

void defaultModal(QDialog& d) { d.exec(); }

bool g_unattended = false;

// What the dialog says, as far as its labels tell it.
QString dialogText(const QDialog& d) {
    QStringList parts;
    if (!d.windowTitle().isEmpty()) parts << d.windowTitle();
    for (const QLabel* label : d.findChildren<QLabel*>())
        if (!label->text().isEmpty()) parts << label->text();
    // The title and the non-empty label texts are joined with ": ", and whitespace runs and line
    // breaks are collapsed so the text fits one stderr line.
    return parts.join(QStringLiteral(": ")).simplified();
}

PopupRunner& popupRunner() {
    static PopupRunner r;
    return r;
}

ModalRunner& modalRunner() {
    static ModalRunner r;
    return r;
}

DragRunner& dragRunner() {
    static DragRunner r;
    return r;
}

}  // namespace

QString menuItemText(const QString& shown) {
    QString text = shown;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

void runDrag(QDrag& drag) {
    // The default offers move and copy, with move as the default action.
    if (dragRunner())
        dragRunner()(drag);
    else
        drag.exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void setPopupRunner(PopupRunner runner) { popupRunner() = std::move(runner); }

std::optional<int> popUpMenu(const QList<MenuEntry>& entries, const QPoint& screenPos) {
    if (popupRunner()) return popupRunner()(entries, screenPos);
    return defaultPopup(entries, screenPos);
}

void setModalRunner(ModalRunner runner) { modalRunner() = std::move(runner); }

void setUnattended(bool unattended) { g_unattended = unattended; }
bool unattended() { return g_unattended; }

void runModal(QDialog& dialog) {
    if (g_unattended) {
        std::fprintf(stderr, "da1editor: quitting; not shown: %s\n", qPrintable(dialogText(dialog)));
        std::fflush(stderr);
        // The dialog is rejected so the caller sees it as cancelled, and no runner is called.
        dialog.reject();
        return;
    }
    if (modalRunner())
        modalRunner()(dialog);
    else
        defaultModal(dialog);
}

// The current runner is copied before the new one is installed; nested scopes restore correctly
// when destroyed in reverse order, as automatic objects are.
ScopedPopupRunner::ScopedPopupRunner(PopupRunner runner) : m_previous(popupRunner()) {
    popupRunner() = std::move(runner);
}
ScopedPopupRunner::~ScopedPopupRunner() { popupRunner() = std::move(m_previous); }

ScopedModalRunner::ScopedModalRunner(ModalRunner runner) : m_previous(modalRunner()) {
    modalRunner() = std::move(runner);
}
ScopedModalRunner::~ScopedModalRunner() { modalRunner() = std::move(m_previous); }

ScopedDragRunner::ScopedDragRunner(DragRunner runner) : m_previous(dragRunner()) {
    dragRunner() = std::move(runner);
}
ScopedDragRunner::~ScopedDragRunner() { dragRunner() = std::move(m_previous); }

}  // namespace toolkit
