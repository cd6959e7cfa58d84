#include "ui/menus/MenuBuilder.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "ui/menus/MenuDispatcher.h"

namespace menus {
namespace {

const char* const kDispatcherProperty = "menusDispatcher";

QString textOf(const Row& r) { return QString::fromUtf8(r.text); }

QAction::MenuRole roleOf(const Row& r) {
    switch (r.kind) {
    case Kind::Quit: return QAction::QuitRole;
    case Kind::Application: {
        const QString text = textOf(r);
        if (text == QLatin1String("About")) return QAction::AboutRole;
        if (text == QLatin1String("Preferences")) return QAction::PreferencesRole;
        return QAction::ApplicationSpecificRole;
    }
    case Kind::Plain: break;
    }
    // Plain items stay where they are: no guessing from their texts.
    return QAction::NoRole;
}

Dispatcher* dispatcherOf(QMenuBar* bar) {
    return bar ? qobject_cast<Dispatcher*>(bar->property(kDispatcherProperty).value<QObject*>()) : nullptr;
}

void refreshMenu(QMenu* menu, const Dispatcher* d) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (QMenu* sub = a->menu()) {
            refreshMenu(sub, d);
            continue;
        }
        a->setEnabled(d && d->available(a->objectName()));
    }
}

// Keeps the items of a bar enabled exactly while their handlers can run, at the moments
// that matters: when the window becomes active and when a key may be a shortcut (Qt
// ignores the shortcut of a disabled item, so the state is brought up to date before
// the shortcut is looked up). The handlers' seams are set after the bar is built.
class EnabledWatch : public QObject {
public:
    EnabledWatch(QMenuBar* bar, QWidget* window) : QObject(bar), m_bar(bar) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::WindowActivate) refreshEnabled(m_bar);
        return false;
    }

private:
    QMenuBar* m_bar;
};

}  // namespace

QKeySequence shortcutOf(const char* notation) {
    const QString text = QString::fromUtf8(notation);
    if (text.isEmpty()) return {};
    QStringList parts = text.split(QLatin1Char('+'));
    for (QString& p : parts) {
        if (p == QLatin1String("Cmd")) p = QStringLiteral("Ctrl");
        else if (p == QLatin1String("Control")) p = QStringLiteral("Meta");
        else if (p == QLatin1String("Option")) p = QStringLiteral("Alt");
    }
    return QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}

QMenuBar* build(std::span<const Row> rows, Dispatcher* dispatcher, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    bar->setProperty(kDispatcherProperty, QVariant::fromValue<QObject*>(dispatcher));

    // Rows that hold a child with text become menus.
    QHash<QString, bool> holdsText;
    for (const Row& r : rows)
        if (*r.parent && *r.text) holdsText[QString::fromUtf8(r.parent)] = true;

    QHash<QString, QMenu*> menus;
    QList<QAction*> items;
    for (const Row& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        const QString text = textOf(r);
        if (text.isEmpty()) continue;
        QMenu* parentMenu = *r.parent ? menus.value(QString::fromUtf8(r.parent)) : nullptr;
        if (*r.parent && !parentMenu) continue;  // under an item left out

        if (!*r.parent || holdsText.value(name)) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(text) : bar->addMenu(text);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, bar] { refreshMenu(menu, dispatcherOf(bar)); });
            continue;
        }
        if (text == QLatin1String("-")) {
            QAction* sep = parentMenu->addSeparator();
            sep->setObjectName(name);
            continue;
        }
        QAction* a = parentMenu->addAction(text);
        a->setObjectName(name);
        a->setMenuRole(roleOf(r));
        if (r.index >= 0) a->setData(r.index);
        a->setShortcut(shortcutOf(r.shortcut));
        QPointer<Dispatcher> d(dispatcher);
        QObject::connect(a, &QAction::triggered, a, [d, name, index = r.index] {
            if (d) d->dispatch(name, index);
        });
        items.append(a);
    }
    if (parent) {
        // The window holds the items too, so their shortcuts still work while the bar
        // is hidden (full screen); an item triggers once whoever holds it.
        parent->addActions(items);
        new EnabledWatch(bar, parent);
    }
    refreshEnabled(bar);
    return bar;
}

void refreshEnabled(QMenuBar* bar) {
    if (!bar) return;
    const Dispatcher* d = dispatcherOf(bar);
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu()) refreshMenu(m, d);
}

QAction* findItem(QMenuBar* bar, const QString& name, int index) {
    if (!bar) return nullptr;
    for (QAction* a : bar->findChildren<QAction*>()) {
        if (a->objectName() != name) continue;
        if (index >= 0 && (!a->data().isValid() || a->data().toInt() != index)) continue;
        return a;
    }
    return nullptr;
}

}  // namespace menus
