#include "midi/win/KeyStateFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "midi/KeyState.h"
#include "midi/MIDI_IO_Core.h"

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
            if (code < 0) break;
            const bool down = event->type() == QEvent::KeyPress;
            KeyState::setDown(code, down);
            // A released piano key ends its note now rather than at the next tick of
            // the key poll, which stays as the net for releases we never see.
            if (!down && MIDI_IO_Core::exists() && MIDI_IO_Core::instance().TimerNote.isActive())
                MIDI_IO_Core::instance().TimerNote_Action();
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
