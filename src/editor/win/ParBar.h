#pragma once
#include <QWidget>

class VekBut;

// The row of page buttons in the top frame: BANKS, VOICE, SEQUENCER, GLOBAL. Each
// button carries a command code that the command dispatcher turns into a page switch.
class ParBar : public QWidget {
    Q_OBJECT
public:
    explicit ParBar(QWidget* parent = nullptr);
    // The page buttons by their index in the design: 0 VOICE, 5 SEQUENCER, 6 GLOBAL.
    VekBut* BUT(int index) const;
    VekBut* BUTB() const { return m_banks; }
    // Gives the buttons their captions, codes and the application's style (once).
    void open();

private:
    VekBut* m_banks = nullptr;
    VekBut* m_voice = nullptr;
    VekBut* m_sequencer = nullptr;
    VekBut* m_global = nullptr;
    bool m_opened = false;
};
