#include "ui/toolkit/Seams.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace toolkit {
namespace {

std::optional<int> defaultPopup(const QList<MenuEntry>& entries, const QPoint& pos) {
    if (entries.isEmpty()) return std::nullopt;
    QMenu menu;
    for (const MenuEntry& e : entries) {
        if (e.text == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(e.text);
        a->setData(e.tag);
        if (e.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    QAction* chosen = menu.exec(pos);
    if (!chosen) return std::nullopt;
    return chosen->data().toInt();
}

void defaultModal(QDialog& d) { d.exec(); }

PopupRunner& popupRunner() {
    static PopupRunner r;
    return r;
}

ModalRunner& modalRunner() {
    static ModalRunner r;
    return r;
}

}  // namespace

void setPopupRunner(PopupRunner runner) { popupRunner() = std::move(runner); }

std::optional<int> popUpMenu(const QList<MenuEntry>& entries, const QPoint& screenPos) {
    if (popupRunner()) return popupRunner()(entries, screenPos);
    return defaultPopup(entries, screenPos);
}

void setModalRunner(ModalRunner runner) { modalRunner() = std::move(runner); }

void runModal(QDialog& dialog) {
    if (modalRunner())
        modalRunner()(dialog);
    else
        defaultModal(dialog);
}

ScopedPopupRunner::ScopedPopupRunner(PopupRunner runner) : m_previous(popupRunner()) {
    popupRunner() = std::move(runner);
}
ScopedPopupRunner::~ScopedPopupRunner() { popupRunner() = std::move(m_previous); }

ScopedModalRunner::ScopedModalRunner(ModalRunner runner) : m_previous(modalRunner()) {
    modalRunner() = std::move(runner);
}
ScopedModalRunner::~ScopedModalRunner() { modalRunner() = std::move(m_previous); }

}  // namespace toolkit
