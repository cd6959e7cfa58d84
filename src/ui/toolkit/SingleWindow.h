#pragma once
#include <QPointer>
#include <QWidget>

namespace toolkit {

// A window of which at most one exists: made on first use, forgotten when it is
// deleted (a window that closes for good deletes itself), made anew at the next use.
template <class W>
class SingleWindow {
public:
    W* get() {
        if (!m_window) m_window = new W;
        return m_window;
    }
    bool exists() const { return !m_window.isNull(); }
    W* current() const { return m_window.data(); }
    // Shows it in front, making it first when there is none.
    W* showInFront() {
        W* w = get();
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    void destroy() { delete m_window.data(); }

private:
    QPointer<W> m_window;
};

}  // namespace toolkit
