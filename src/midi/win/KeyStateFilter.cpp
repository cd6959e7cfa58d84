#include "midi/win/KeyStateFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "midi/KeyState.h"
#include "midi/MIDI_IO_Core.h"
#include "platform/AppEventFilter.h"
#include "platform/KeyRepeat.h"

void KeyStateFilter::install() {
    platform::installAppEventFilter<KeyStateFilter>([](QObject* app) { return new KeyStateFilter(app); });
}

KeyStateFilter::KeyStateFilter(QObject* app) : QObject(app), m_repeatPairs(!KeyRepeat::repeatWithPressesOnly()) {
    m_settle.setSingleShot(true);
    m_settle.setTimerType(Qt::PreciseTimer);
    m_settle.setInterval(kRepeatPairMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { settle(0); });
}

int KeyStateFilter::codeOf(int key, const QString& text) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
    if (text.size() == 1 && text[0].unicode() < 256) return QChar::toLower(text[0].unicode());
    if (key > 0 && key < 256) return QChar::toLower(static_cast<char32_t>(key));
    return -1;
}

void KeyStateFilter::letGo(int code) {
    KeyState::setDown(code, false);
    // A released piano key ends its note now rather than at the next tick of the key
    // poll, which stays as the net for releases we never see.
    if (MIDI_IO_Core::exists() && MIDI_IO_Core::instance().TimerNote.isActive())
        MIDI_IO_Core::instance().TimerNote_Action();
}

void KeyStateFilter::settle(quint64 time) {
    for (size_t code = 0; code < m_waiting.size(); ++code) {
        if (m_waiting[code] == 0 || (time != 0 && m_waiting[code] >= time)) continue;
        m_waiting[code] = 0;
        letGo(int(code));
    }
}

void KeyStateFilter::press(int code, quint64 time) {
    quint64& waiting = m_waiting[size_t(code)];
    if (time != 0 && waiting == time) {
        // The second half of a repeat pair: the key never went up.
        waiting = 0;
        if (KeyState::isDown(code)) return;
    }
    if (time != 0) settle(time);
    if (waiting != 0) {  // a press at another moment: the release before it was real
        waiting = 0;
        letGo(code);
    }
    KeyState::setDown(code, true);
}

void KeyStateFilter::release(int code, quint64 time) {
    if (time != 0) settle(time);
    if (!KeyState::isDown(code)) return;
    // Without a timestamp, or with repeats sent as presses, there is no pair to wait for.
    if (time == 0 || !m_repeatPairs) {
        letGo(code);
        return;
    }
    if (m_waiting[size_t(code)] == time) return;  // the same release, met again on its way
    m_waiting[size_t(code)] = time;
    m_settle.start();
}

bool KeyStateFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Marked auto-repeat: the key is still held.
            if (k->isAutoRepeat()) break;
            const int code = codeOf(k->key(), k->text());
            if (code < 0 || code >= int(m_waiting.size())) break;
            if (event->type() == QEvent::KeyPress)
                press(code, k->timestamp());
            else
                release(code, k->timestamp());
            break;
        }
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
                m_waiting.fill(0);
                KeyState::releaseAll();
            }
            break;
        case QEvent::ApplicationDeactivate:
            m_waiting.fill(0);
            KeyState::releaseAll();
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}
