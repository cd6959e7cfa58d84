#include "midi/win/KeyStateFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "midi/KeyState.h"

void KeyStateFilter::install() {
    static KeyStateFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance()) return;
    filter = new KeyStateFilter();
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

int KeyStateFilter::codeOf(int key, const QString& text) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
    if (text.size() == 1 && text[0].unicode() < 256) return QChar::toLower(text[0].unicode());
    if (key > 0 && key < 256) return QChar::toLower(static_cast<char32_t>(key));
    return -1;
}

bool KeyStateFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Auto-repeat sends releases while the key is still held.
            if (k->isAutoRepeat()) break;
            const int code = codeOf(k->key(), k->text());
            if (code >= 0) KeyState::setDown(code, event->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
                KeyState::releaseAll();
            break;
        case QEvent::ApplicationDeactivate: KeyState::releaseAll(); break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}
