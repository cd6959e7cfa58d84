#pragma once
#include <QWidget>

#include "ui/params/VoicePage.h"

// The voice page (EdP): the sound's group panels and the two envelope editors. The
// panels are made by open(), after the window first shows.
class EditACon : public QWidget {
    Q_OBJECT
public:
    explicit EditACon(QWidget* parent = nullptr);
    ParamVoicePage* voicePage() const { return m_page; }
    void open();
    // Gives the page each of the four values that differs from its current one.
    void setBounds(int left, int top, int width, int height);
    // Makes the voice page current, then shows its panels for the view (0 = the first).
    void ArrangeMe(int view);

private:
    ParamVoicePage* m_page = nullptr;
    bool m_arranged = false;
};
