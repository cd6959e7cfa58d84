#pragma once
// The sound mutator page: two parent pickers, four breeding buttons, the 99 kids and
// the Top Offspring list of programs worth keeping. Choosing a row auditions it on
// the instrument while "Auto Audition" is on.
#include <QCheckBox>
#include <array>
#include <cstdint>
#include <memory>

#include "editor/EditorPage.h"
#include "ui/toolkit/ScrollBars.h"

class ArrowButton;
class GenFilters_cont;
class LscrollClass;
class PadControl;
class TRZ_program;
class VekBut;
class VekGridCont;
namespace toolkit {
class ListBox;
}

class SndMutCont : public QWidget, public EditorPageHooks {
    Q_OBJECT
public:
    static constexpr int kSourceButtons = 13;
    static constexpr int kModes = 4;
    static constexpr int kTopOffspringMax = 20001;

    explicit SndMutCont(QWidget* parent = nullptr);
    ~SndMutCont() override;

    int64_t kdrow = 0;  // kid chosen last
    int64_t torow = 0;  // Top Offspring entry chosen last
    bool Loaded = false;

    QCheckBox* AutoA() const { return m_autoA; }
    toolkit::ListBox* TopList() const { return m_topList; }
    toolkit::ListBox* Kids() const { return m_kids; }
    GenFilters_cont* GFT() const { return m_gft; }
    LscrollClass* TopListLS() const { return m_topListLS; }
    LscrollClass* KidsLS() const { return m_kidsLS; }
    VekBut* BUT_M(int index) const;
    VekBut* BUT_D(int index) const;
    VekBut* ButGen(int index) const;
    VekBut* BUT_ADD() const { return m_butAdd; }
    VekBut* BUT_WRITE() const { return m_butWrite; }
    VekGridCont* PrGM() const { return m_prgM; }
    VekGridCont* PrGD() const { return m_prgD; }
    VekBut* BUT_CT() const { return m_butCT; }
    ArrowButton* AButton() const { return m_aButton; }
    PadControl* PadC() const { return m_pad; }

    // Breeds 99 kids by mode (0 Mix, 1 Morph, 2 Mutate, 3 Random) and lists them.
    void Generate(int64_t mode);
    // Appends a copy of a valid program to the Top Offspring; false when it is not
    // valid or the list is full.
    bool AddToTopOf(const TRZ_program& program);
    // Empties the Top Offspring.
    void ClearTopOffspring();
    // Registers the page's own menu handlers on the window's dispatcher, asked first
    // while the page shows. Each answers false, so the window's handler still runs.
    void AddMenuHandlers(QWidget* window);
    void OpenMe();
    // A new page height; below 10 changes nothing. The lists, their bars and the
    // exclusion panel follow the page's height whoever sets it.
    void ResizeMe(int height);

    // Page switch: the first showing runs the set-up and reads "soundGen.prfn".
    void FirstShow();
    // Stores the settings once they were read ("" or the message of a failed write).
    QString SaveSettings();
    void pageShowing() override;
    void pageHidden(bool wasShown) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void sourceOpen(VekBut* b);
    void sourceChanged(VekBut* b, VekGridCont* grid);
    void parentChosen(VekGridCont* grid);
    void listChanged(toolkit::ListBox* list, int64_t& chosen, std::vector<TRZ_program>& store, int64_t count);
    void dropOnTopList();

    QCheckBox* m_autoA = nullptr;
    toolkit::ListBox* m_topList = nullptr;
    toolkit::ListBox* m_kids = nullptr;
    GenFilters_cont* m_gft = nullptr;
    LscrollClass* m_topListLS = nullptr;
    LscrollClass* m_kidsLS = nullptr;
    std::array<VekBut*, kSourceButtons> m_butM{};
    std::array<VekBut*, kSourceButtons> m_butD{};
    std::array<VekBut*, kModes> m_butGen{};
    VekBut* m_butAdd = nullptr;
    VekBut* m_butWrite = nullptr;
    VekGridCont* m_prgM = nullptr;
    VekGridCont* m_prgD = nullptr;
    VekBut* m_butCT = nullptr;
    ArrowButton* m_aButton = nullptr;
    PadControl* m_pad = nullptr;
    std::unique_ptr<toolkit::ItemViewLink> m_topLink;
    std::unique_ptr<toolkit::ItemViewLink> m_kidsLink;
};
