#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>

#include "core/ProgramHooks.h"
#include "editor/DA1_Module.h"
#include "editor/EditorPage.h"
#include "platform/Seam.h"

class QLabel;
class QScrollBar;
class Group_Class;
class HorScrollClass;
class VekBut;
class SqS_Surface_Control;
class SqS_Velocity_Control;
class SqS_CapVel_Control;
class SqS_CapSlew_control;
class SqS_CapTie_control;
class SqS_Hor_Control;
class SqS_Ver_Control;
class SqS_Mode_Control;
class NoteVelCntr;

// Opens the sequencer functions window; the "FUNCTIONS" button stays disabled until
// it is set.
extern Seam<void()> SeqFunAccess;

// The sequencer page: the note surface with its ruler and note names, the velocity
// lane with its scale, the velocity, tie and slew rows, two scroll bars, and along
// the top the sequence length (value box and scroller) and the "FUNCTIONS" button.
// The page keeps no data: its controls paint the edit buffer, and it keeps them on
// the surface's position.
class SeqEditCon : public QWidget, public DA1_Module::StepLanes, public EditorPageHooks {
    Q_OBJECT
public:
    explicit SeqEditCon(QWidget* parent = nullptr);
    ~SeqEditCon() override;

    SqS_Surface_Control* SqS_Surf() const { return m_surf; }
    QScrollBar* SliderL() const { return m_sliderL; }
    QScrollBar* SliderT() const { return m_sliderT; }
    SqS_Velocity_Control* SqS_Vel() const { return m_vel; }
    SqS_CapVel_Control* SqS_CapV() const { return m_capV; }
    NoteVelCntr* NVC() const { return m_nvc; }
    SqS_CapSlew_control* SqS_CapS() const { return m_capS; }
    QLabel* LabC_Slew() const { return m_labSlew; }
    QLabel* LabC_Vel() const { return m_labVel; }
    QLabel* StaticText1() const { return m_staticText1; }
    HorScrollClass* ScrLen() const { return m_scrLen; }
    SqS_Ver_Control* SVC() const { return m_svc; }
    SqS_Hor_Control* SHC() const { return m_shc; }
    SqS_Mode_Control* SMC() const { return m_smc; }
    QLabel* LabC_Tie() const { return m_labTie; }
    SqS_CapTie_control* SqS_CapT() const { return m_capT; }
    VekBut* SeqFunctions() const { return m_functions; }
    // The member of the length panel set; 99 is the only one.
    Group_Class* GroupSeq(int64_t index) const { return index == 99 ? m_groupSeq : nullptr; }

    // Places and sizes the controls for the page's width and height.
    void ResizeMe();
    // Refreshes the whole sequence, brings the notes into view and shows the page.
    void ShowMe();
    // The editor's page switch shows the page through ShowMe.
    void pageShowing() override { ShowMe(); }

    // Undo of a step edit by its kind (2 note, 6, 9 and 10 velocity, 7 slew, 8 tie):
    // the step's present value, and putting a value back through its lane with send.
    int64_t StepValue(int64_t kind, int64_t step) const;
    void StepSetValueSend(int64_t kind, int64_t step, int64_t value);
    // The same, as the step lanes the undo history puts values back through.
    int64_t value(int64_t kind, int64_t step) override { return StepValue(kind, step); }
    void setValueSend(int64_t kind, int64_t step, int64_t v) override { StepSetValueSend(kind, step, v); }

    // The page as the editor's view of the sequence; the rest goes on to next.
    ProgramHooks::Views* views(ProgramHooks::Views* next = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    class PageViews;
    void Event_Open();
    void SqS_Surf_SetMaxArea(int64_t maxLeft, int64_t maxTop);
    void SqS_Surf_PositionChanged(int64_t left, int64_t top);
    void SqS_Surf_WheelScroll(int64_t direction);
    void SliderL_ValueChanged();
    void SliderT_ValueChanged();
    void SqS_Vel_ValueChanged(int64_t step);
    void SqS_CapV_ValueChanged(int64_t step);
    void ScrLen_Changed();
    void SeqFunctions_Changed();

    SqS_Surface_Control* m_surf;
    QScrollBar* m_sliderL;
    QScrollBar* m_sliderT;
    SqS_Velocity_Control* m_vel;
    SqS_CapVel_Control* m_capV;
    NoteVelCntr* m_nvc;
    SqS_CapSlew_control* m_capS;
    QLabel* m_labSlew;
    QLabel* m_labVel;
    Group_Class* m_groupSeq;
    QLabel* m_staticText1;
    HorScrollClass* m_scrLen;
    SqS_Ver_Control* m_svc;
    SqS_Hor_Control* m_shc;
    SqS_Mode_Control* m_smc;
    QLabel* m_labTie;
    SqS_CapTie_control* m_capT;
    VekBut* m_functions;
    std::unique_ptr<PageViews> m_views;
    QSize m_laidOut;
};
