#pragma once
#include <QMainWindow>

// The librarian window: so far its frame and menu bar. Its bank list, library list and
// the rest of its commands come with the librarian.
class LibrarianWindow : public QMainWindow {
    Q_OBJECT
public:
    // The bank shown in the bank list: 0-4 user banks, 5-9 factory banks.
    int Cur_Bank = 0;

    // Installs the menu bar, then the title and size.
    void Layout();
    // Sets the bank commands' texts after the bank shown ("Load to Bank U1", ...).
    void Bank_DisplayAll();

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend LibrarianWindow* MBANK_instance();
    LibrarianWindow();
    bool m_opened = false;
};

namespace MBANK {
// The single librarian window, created on first use.
LibrarianWindow* MBANK();
bool exists();
// Shows it (non-modal) and brings it to the front.
void ShowMe();
}  // namespace MBANK
