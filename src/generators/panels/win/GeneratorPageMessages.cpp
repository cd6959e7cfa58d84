/*
 * Defers each non-empty settings-file message to the event loop, so its box opens after the page
 * change.
 */
#include "generators/panels/win/GeneratorPageMessages.h"

#include <QCoreApplication>
#include <QTimer>

#include "protocol/ProtocolHooks.h"

namespace GeneratorPageMessages {

void showLater(const QString& text) {
    if (text.isEmpty()) return;
    QTimer::singleShot(0, qApp, [text] { ProtocolHooks::messageBox(text); });
}

}  // namespace GeneratorPageMessages
