#pragma once
#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace platform {

// Installs an application-wide event filter once per application object: make(app)
// creates it as a child of the running application object, so it goes with that
// object, and a later application object in the same process (tests start several)
// gets one of its own. Calling it again while the filter lives does nothing.
template <typename Filter>
void installAppEventFilter(Filter* (*make)(QObject* app)) {
    static QPointer<QObject> installed;  // one per kind of filter
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (installed && installed->parent() == app)) return;
    installed = make(app);
    app->installEventFilter(installed);
}

// The same for a filter made with the application object as its parent.
template <typename Filter>
void installAppEventFilter() {
    installAppEventFilter<Filter>([](QObject* app) { return new Filter(app); });
}

}  // namespace platform
