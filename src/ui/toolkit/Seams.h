#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QDrag;

namespace toolkit {

// One entry of a pop-up menu; the text "-" makes a separator. An entry with
// children is a submenu (its own tag is never chosen).
struct MenuEntry {
    QString text;
    int tag = 0;
    bool checked = false;
    QList<MenuEntry> children = {};
};

// The text to give a menu item so that it shows `shown` unchanged: Qt reads a single
// "&" as the mark of an access key and drops it ("R&B Lead" would read "RB Lead").
// Every item text made from data (names, categories, file names) goes through it.
QString menuItemText(const QString& shown);

// Pops a menu up at a screen position and gives back the chosen entry's tag, or
// nothing when the menu was dismissed. The default runs a QMenu; tests install
// their own runner so no menu ever blocks.
using PopupRunner = std::function<std::optional<int>(const QList<MenuEntry>&, const QPoint&)>;
void setPopupRunner(PopupRunner runner);  // an empty runner restores the default
std::optional<int> popUpMenu(const QList<MenuEntry>& entries, const QPoint& screenPos);

// Shows a dialog modally and returns when it has closed. The default calls exec();
// tests install a runner that acts on the dialog and closes it.
using ModalRunner = std::function<void(QDialog&)>;
void setModalRunner(ModalRunner runner);  // an empty runner restores the default
void runModal(QDialog& dialog);

// A quit that a signal started (logout, kill, Ctrl+C) may find nobody at the screen:
// from then on runModal shows nothing, prints the dialog's text on stderr and returns
// with the dialog rejected, whatever runner is installed.
void setUnattended(bool unattended);
bool unattended();

// Runs a drag and drop to its end. The default calls QDrag::exec; tests install a
// runner that delivers the drag where they want it.
using DragRunner = std::function<void(QDrag&)>;
void setDragRunner(DragRunner runner);  // an empty runner restores the default
void runDrag(QDrag& drag);

// Installs a runner for the lifetime of the object and puts back the previous one.
class ScopedPopupRunner {
public:
    explicit ScopedPopupRunner(PopupRunner runner);
    ~ScopedPopupRunner();
    ScopedPopupRunner(const ScopedPopupRunner&) = delete;
    ScopedPopupRunner& operator=(const ScopedPopupRunner&) = delete;

private:
    PopupRunner m_previous;
};

class ScopedDragRunner {
public:
    explicit ScopedDragRunner(DragRunner runner);
    ~ScopedDragRunner();
    ScopedDragRunner(const ScopedDragRunner&) = delete;
    ScopedDragRunner& operator=(const ScopedDragRunner&) = delete;

private:
    DragRunner m_previous;
};

class ScopedModalRunner {
public:
    explicit ScopedModalRunner(ModalRunner runner);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner&) = delete;
    ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

private:
    ModalRunner m_previous;
};

}  // namespace toolkit
