/*
 * Every name is lowercased before it is stored or looked up, so letter case never matters in the
 * window table or in any page table. dispatch and available go through the page tables in the
 * order they were added and skip a page whose showing is empty or answers false; then they fall
 * back to the window table. handles looks at every table and ignores both showing and
 * availability.
 */
#include "ui/menus/MenuDispatcher.h"

namespace menus {

void Dispatcher::add(const QString& name, Handler run, Available available) {
    m_window.insert(name.toLower(), Entry{name, std::move(run), std::move(available)});
}

void Dispatcher::add(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) add(e.name, e.run, e.available);
}

// Page ids start at 1 and only grow, so an id that has been removed is never given out again. An
// entry is keyed by its lowercased name, so a later entry with the same name replaces an earlier
// one.
int Dispatcher::addPageTable(std::function<bool()> showing, const std::vector<Entry>& entries) {
    Page page{m_nextPage++, std::move(showing), {}};
    for (const Entry& e : entries) page.entries.insert(e.name.toLower(), e);
    m_pages.push_back(std::move(page));
    return m_pages.back().id;
}

void Dispatcher::removePageTable(int id) {
    std::erase_if(m_pages, [id](const Page& p) { return p.id == id; });
}

bool Dispatcher::dispatch(const QString& name, int index) const {
    const QString key = name.toLower();
    // Copies: a handler may add or remove tables (a page shown by the command).
    const std::vector<Page> pages = m_pages;
    for (const Page& p : pages) {
        if (!p.showing || !p.showing()) continue;
        auto it = p.entries.find(key);
        // A page handler that answers false lets the search go on to later pages and then to the
        // window's handler.
        if (it != p.entries.end() && usable(*it) && it->run(index)) return true;
    }
    auto it = m_window.find(key);
    if (it == m_window.end() || !usable(*it)) return false;
    // The handler is copied so that it still exists if running it adds or replaces the window
    // entry under this name.
    const Handler run = it->run;
    return run(index);
}

bool Dispatcher::available(const QString& name) const {
    const QString key = name.toLower();
    for (const Page& p : m_pages) {
        if (!p.showing || !p.showing()) continue;
        auto it = p.entries.find(key);
        if (it != p.entries.end() && usable(*it)) return true;
    }
    auto it = m_window.find(key);
    return it != m_window.end() && usable(*it);
}

bool Dispatcher::handles(const QString& name) const {
    const QString key = name.toLower();
    if (m_window.contains(key)) return true;
    for (const Page& p : m_pages)
        if (p.entries.contains(key)) return true;
    return false;
}

}  // namespace menus
