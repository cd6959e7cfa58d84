#pragma once
#include <QWidget>

#include "templates/TemplateList.h"

class QCheckBox;
class VekBut;
class TemplateGrid;

// A template library window: LOAD FROM..., ADD, EDIT, SAVE, the Auto Send box, the
// template grid and SEND. One class for the three kinds; it hides when closed and
// lives until the application quits, when its list is written to its autosave file.
class TemplateWindow : public QWidget {
    Q_OBJECT
public:
    explicit TemplateWindow(Templates::Kind kind);
    ~TemplateWindow() override;

    Templates::Kind kind() const { return m_kind; }
    bool AutoSend = false;

    VekBut* ButAdd() const { return m_add; }
    VekBut* ButLoad() const { return m_load; }
    VekBut* ButSave() const { return m_save; }
    VekBut* ButEdit() const { return m_edit; }
    TemplateGrid* Grid() const { return m_grid; }
    VekBut* ButSend() const { return m_send; }
    QCheckBox* CheckAuto() const { return m_check; }

    // Handlers of the buttons, the box and the grid.
    void ButAdd_Changed();
    void ButLoad_PopMenu(int item);
    void ButSave_Changed();
    void ButEdit_PopMenu(int item);
    void Grid_ValueChanged();
    void CheckAuto_Action();
    // Applies the selected template to the edit buffer and the instrument.
    void Send();

    void ResizeMe();
    void PreLoad_Lib();
    bool PreSave_Lib() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void CreateControls();
    Templates::Kind m_kind;
    VekBut* m_add = nullptr;
    VekBut* m_load = nullptr;
    VekBut* m_save = nullptr;
    VekBut* m_edit = nullptr;
    TemplateGrid* m_grid = nullptr;
    VekBut* m_send = nullptr;
    QCheckBox* m_check = nullptr;
};

// The kinds' names, for the callers that know the windows by them.
class Flt_Lib_Win : public TemplateWindow {
    Q_OBJECT
public:
    Flt_Lib_Win() : TemplateWindow(Templates::Kind::Filter) {}
    void Send_Flt() { Send(); }
};
class Arp_Lib_Win : public TemplateWindow {
    Q_OBJECT
public:
    Arp_Lib_Win() : TemplateWindow(Templates::Kind::Arp) {}
    void Send_Arp() { Send(); }
};
class Seq_Lib_Win : public TemplateWindow {
    Q_OBJECT
public:
    Seq_Lib_Win() : TemplateWindow(Templates::Kind::Seq) {}
    void Send_sequencer() { Send(); }
};

// The single window of each kind: made (and its autosave file read) on first use.
namespace TemplateWindows {
TemplateWindow* window(Templates::Kind kind);    // creates it when needed
TemplateWindow* existing(Templates::Kind kind);  // null when not made in this run
void show(Templates::Kind kind);
// Writes the autosave file of every window made in this run (the quit's step); false
// when any of them could not be written.
bool saveAll();
void destroyAll();  // tests
}  // namespace TemplateWindows
