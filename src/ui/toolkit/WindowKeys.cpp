#include "ui/toolkit/WindowKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace toolkit {

namespace {

bool isReturn(const QKeyEvent& e) {
    // The modifiers Qt's own dialogs accept: none, or the keypad's on its Enter key.
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (e.key() == Qt::Key_Return) return mods == Qt::NoModifier;
    if (e.key() == Qt::Key_Enter) return mods == Qt::NoModifier || mods == Qt::KeypadModifier;
    return false;
}

class WindowKeys : public QObject {
public:
    WindowKeys(QWidget& window, QPushButton* defaultButton, EscapeKey escape)
        : QObject(&window), m_window(&window), m_default(defaultButton), m_escape(escape) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        // Only an editor inside a list's viewport passes keys on to it: that Return
        // has ended the edit and is the edit's alone.
        if (watched != m_window) return isReturn(*key);
        if (m_escape == EscapeKey::DoesNothing && key->matches(QKeySequence::Cancel)) return true;
        if (!isReturn(*key)) return false;
        if (m_default && m_default->isVisible() && m_default->isEnabled()) m_default->click();
        return true;
    }

private:
    QWidget* m_window;
    QPointer<QPushButton> m_default;
    EscapeKey m_escape;
};

}  // namespace

void setWindowKeys(QWidget& window, QPushButton* defaultButton, EscapeKey escape) {
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Set after the loop: in a dialog it is also the button Qt draws as the default.
    if (defaultButton) defaultButton->setDefault(true);
    auto* keys = new WindowKeys(window, defaultButton, escape);
    window.installEventFilter(keys);
    for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>())
        list->viewport()->installEventFilter(keys);
}

}  // namespace toolkit
