#pragma once
// The morpher page: two parent lists, the 0..100 % amount, the exclusion panel, the XY
// pad and the morph graph. Picking a parent computes the 101 steps from parent A to
// parent B once; moving the amount then only sends the stored step of that amount.
#include <QImage>
#include <QLabel>
#include <array>
#include <cstdint>

#include "editor/EditorPage.h"
#include "ui/toolkit/DrawnControl.h"

class GenFilters_cont;
class LedCheckClass;
class LscrollClass;
class MorphScreenClass;
class PadControl;
class VekBut;
class VekGridCont;

class MorpherCont : public QWidget, public EditorPageHooks {
    Q_OBJECT
public:
    static constexpr int kBankButtons = 12;
    static constexpr int kScreenLeft = 16, kScreenTop = 10, kScreenWidth = 607, kScreenHeight = 130;

    explicit MorpherCont(QWidget* parent = nullptr);
    ~MorpherCont() override;

    int64_t SlidTag = 0;  // amount whose step was sent last; -1: send the next one
    std::array<bool, 2> CheckVal{};
    bool Loaded = false;

    QLabel* MorphLabel() const { return m_morphLabel; }
    GenFilters_cont* GFT() const { return m_gft; }
    QLabel* StaticText2() const { return m_staticText2; }
    LscrollClass* SCR() const { return m_scr; }
    VekBut* BUT_A(int index) const;
    VekBut* BUT_B(int index) const;
    VekBut* BUT_ADD() const { return m_butAdd; }
    VekBut* BUT_WRITE() const { return m_butWrite; }
    VekGridCont* PrGA() const { return m_prgA; }
    VekGridCont* PrGB() const { return m_prgB; }
    PadControl* PadC() const { return m_pad; }
    LedCheckClass* ResetMBut() const { return m_resetM; }
    LedCheckClass* ResetDBut() const { return m_resetD; }
    MorphScreenClass* Morph_Screen() const { return m_screen; }

    // Takes the selected rows as parents, recomputes the steps and sends step.
    void SetPrograms(int64_t step);
    // First showing: lists bank U1 and applies the built-in preset.
    void OpenMe();
    void SetMorphPreset(int64_t bankA, int64_t rowA, int64_t bankB, int64_t rowB, int64_t amount, int64_t padPreset);
    // A new page height; below 10 changes nothing. The lists and the exclusion panel
    // follow the page's height whoever sets it.
    void ResizeMe(int height);

    // Page switch: the first showing reads "soundMorph.prfn" (exclusions before the
    // preset, so its steps honour them; the stored pad record after it) and runs the
    // set-up.
    void FirstShow();
    // Stores the settings once they were read ("" or the message of a failed write).
    QString SaveSettings();
    void pageShowing() override;
    void pageHidden(bool wasShown) override;

    const QImage& background() const { return BUFF; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void bankButtonOpen(VekBut* b);
    void bankButtonChanged(VekBut* b, VekGridCont* list);
    void qSv_Change();
    void SCR_Changed();
    void drawGraph();
    void init_BUFF();

    QLabel* m_morphLabel = nullptr;
    GenFilters_cont* m_gft = nullptr;
    QLabel* m_staticText2 = nullptr;
    LscrollClass* m_scr = nullptr;
    std::array<VekBut*, kBankButtons> m_butA{};
    std::array<VekBut*, kBankButtons> m_butB{};
    VekBut* m_butAdd = nullptr;
    VekBut* m_butWrite = nullptr;
    VekGridCont* m_prgA = nullptr;
    VekGridCont* m_prgB = nullptr;
    PadControl* m_pad = nullptr;
    LedCheckClass* m_resetM = nullptr;
    LedCheckClass* m_resetD = nullptr;
    MorphScreenClass* m_screen = nullptr;

    QImage BUFF;
    int gwidth = 0;
    int gHeight = 0;
};
