#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace menus {

// One per window: runs the handler registered under a menu item's name. Names are
// compared without regard to letter case; the handler of an item array gets the
// chosen item's index (-1 for other items). A page may add a table of its own, asked
// first while the page shows; when its handler answers false (or it has none for the
// name) the window's handler runs.
class Dispatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(int index)>;
    // False while what the handler reaches is not there; its item is then disabled.
    using Available = std::function<bool()>;

    struct Entry {
        QString name;
        Handler run;
        Available available;  // empty: always there
    };

    explicit Dispatcher(QObject* parent = nullptr) : QObject(parent) {}

    // The window's own handler of a name; a later one for the same name replaces it.
    void add(const QString& name, Handler run, Available available = {});
    void add(const std::vector<Entry>& entries);

    // A page's table, asked first while showing() answers true. Returns its id.
    int addPageTable(std::function<bool()> showing, const std::vector<Entry>& entries);
    void removePageTable(int id);

    // Runs the handlers of name as described above and answers the last one's result;
    // false when nothing is registered under the name or it is not available.
    bool dispatch(const QString& name, int index = -1) const;

    // A handler is registered for the name (the window's or a showing page's) and
    // what it reaches is there.
    bool available(const QString& name) const;
    bool handles(const QString& name) const;

private:
    struct Page {
        int id;
        std::function<bool()> showing;
        QHash<QString, Entry> entries;
    };
    static bool usable(const Entry& e) { return e.run && (!e.available || e.available()); }

    QHash<QString, Entry> m_window;
    std::vector<Page> m_pages;
    int m_nextPage = 1;
};

}  // namespace menus
