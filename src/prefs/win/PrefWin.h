#pragma once
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

// The "Preferences" window: the wheel direction and the knob motion of the parameter
// controls, applied the moment they are chosen and saved when the window closes.
// A third box (the transport choice) lies outside the window, as it always did: only
// the preferences file changes it.
class PrefWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrefWindow(QWidget* parent = nullptr);

    QTabWidget* TabPanel1;
    QLabel* ST[6] = {};
    QComboBox* ECcom[3] = {};
    QPushButton* PushButton1;

    // A box's row changed (by the user or by the activation).
    void ECcom_Change(int box);
    void PushButton1_Action();
    void Event_Activate();
    // Writes the preferences file once; false (and a message) when it could not be written.
    bool Event_Close();
    // The same at quit, where nobody waits for a message (the quit summary reports it).
    bool SaveQuietly();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool m_saved = false;
    bool m_savedOk = false;
};

namespace PrefWin {
// The single window, created on first use; once closed it is gone.
PrefWindow* PrefWin();
bool exists();
// The menu item: shows the window, bringing an open one to the front.
void ShowPrefs();
// Shutdown step: an open window writes its file, and so do choices whose save failed
// when the window closed. True when nothing was left to write or the file was written.
bool SaveAtQuit();
}  // namespace PrefWin
