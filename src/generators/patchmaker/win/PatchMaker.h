#pragma once
// The patch maker window: 19 selectors that copy the whole voice or one parameter
// group of a stored program into the edit buffer, value controls for program volume,
// arpeggiator on/off and tempo with their locks, and a status strip. The copying,
// the delayed send and the locks are PatchMakerCore's.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <map>

#include "generators/patchmaker/PatchMakerCore.h"

class GroupPrgClass;
class OLEDClass;
class PM_lock_Class;
class Single_Class;
class VekBut;

class PatchMaker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 719;
    static constexpr int kHeight = 491;

    // The single window, made on first use; closing destroys it.
    static PatchMaker* PatchMaker_();
    // The window when one exists, else nullptr (never makes one).
    static PatchMaker* existing();

    ~PatchMaker() override;

    void ShowMe();
    void Stat(const QString& text);

    // Control accessors.
    GroupPrgClass* GroupPrgA(int index) const;
    QLabel* LayerLab(int index) const;
    QLabel* STL(int index) const { return index == 0 ? m_stl : nullptr; }
    VekBut* ButF(int index) const;
    QLabel* StatH() const { return m_statH; }
    OLEDClass* OLED() const { return m_oled; }
    Single_Class* VOLX() const { return m_volx; }
    Single_Class* ARPX() const { return m_arpx; }
    Single_Class* BPMX() const { return m_bpmx; }
    Single_Class* SEQ() const { return m_seq; }
    PM_lock_Class* VOLX_L() const { return m_volxL; }
    PM_lock_Class* ARPX_L() const { return m_arpxL; }
    PM_lock_Class* BPMX_L() const { return m_bpmxL; }
    QTimer& TimerSend() { return m_core.TimerSend(); }
    PatchMakerCore& core() { return m_core; }

    QString Stat_Caption;
    QImage StatPic;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit PatchMaker(QWidget* parent = nullptr);
    void CreateControls();
    void Event_Open();
    void Event_Activate();
    void GroupPrgA_Changed(GroupPrgClass* selector);
    void ButF_Changed(VekBut* button);
    void addToLibrary();
    GroupPrgClass* makeSelector(int index, int left, int top, int groupType);
    QLabel* makeLabel(int index, const QString& text, int left, int top, bool hidden = false);

    PatchMakerCore m_core;
    std::array<GroupPrgClass*, PatchMakerCore::kSelectors> m_selectors{};
    std::map<int, QLabel*> m_layerLabels;
    std::array<VekBut*, 3> m_buttons{};
    QLabel* m_stl = nullptr;
    QLabel* m_statH = nullptr;
    OLEDClass* m_oled = nullptr;
    Single_Class* m_volx = nullptr;
    Single_Class* m_arpx = nullptr;
    Single_Class* m_bpmx = nullptr;
    Single_Class* m_seq = nullptr;
    PM_lock_Class* m_volxL = nullptr;
    PM_lock_Class* m_arpxL = nullptr;
    PM_lock_Class* m_bpmxL = nullptr;
    bool m_opened = false;
};
