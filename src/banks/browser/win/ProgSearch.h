#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include "banks/browser/ProgramSearch.h"

class VekBut;

// The search box: an editable combo box listing every program name of the ten banks.
// A typed text equal to a whole name (letter case ignored), a chosen entry, or Return
// on a chosen entry selects that program and raises FOUND.
class PelkSearchCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PelkSearchCombo(QWidget* parent = nullptr);

    ProgramSearch& search() { return m_search; }
    // Rebuilds the entries for a mode ("4": the programs of banks 0..9).
    void PREPARESEARCH(int64_t n, const QString& mode);
    // Selects the program of an entry and raises FOUND; -1 does nothing.
    void SEARCH(int64_t index);

signals:
    void FOUND(int64_t bank, int64_t program, const QString& name);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ProgramSearch m_search;
    bool m_rebuilding = false;
};

// The "Search" window of the bank page. A new window each time; it ends with OK or
// its close box, and the program last found stays selected.
class ProgSearch : public QDialog {
    Q_OBJECT
public:
    explicit ProgSearch(QWidget* parent = nullptr);

    QLabel* STAT() const { return m_stat; }
    PelkSearchCombo* SearchBox_prg() const { return m_box; }
    VekBut* ButSend() const { return m_ok; }

    // Opens a new window modally and returns when it has closed.
    static void ShowModal(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* m_stat = nullptr;
    PelkSearchCombo* m_box = nullptr;
    VekBut* m_ok = nullptr;
};
