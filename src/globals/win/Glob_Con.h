#pragma once
#include <QImage>
#include <QPainter>
#include <QVector>
#include <array>
#include <cstdint>

#include "editor/EditorPage.h"
#include "globals/Global_Module.h"
#include "platform/Seam.h"
#include "ui/toolkit/DrawnControl.h"

class QWidget;

// A quick-program slot as the global page places and fills it. The slot widget itself
// belongs to the bank browser, which the start-up wiring hands to the page through
// Glob_Con::MakeQuickSlot.
class QuickSlot {
public:
    virtual ~QuickSlot() = default;
    virtual QWidget* widget() = 0;
    // Dark look of the slots laid out like black keys.
    virtual void setBlack(bool black) = 0;
    // Gives quick program `slot` a bank and a program (sent, bank first, when send is
    // true) and repaints.
    virtual void SelectItem(int64_t slot, int64_t bank, int64_t program, bool send) = 0;
};

// The editor's global page: every global setting as a drawn control (VirMainCont) of
// the global table, the "MASTER TUNING" frame, the value-box labels and the 13
// "QUICK PROGRAMS:" slots laid out like one octave. Everything is composed in one
// off-screen picture, BUFF; painting only copies it. A changed value repaints only its
// control's rectangle.
class Glob_Con : public toolkit::DrawnControl, public Global_Module::Page, public EditorPageHooks {
    Q_OBJECT
public:
    static constexpr int kSlots = Global_Module::kQuickPrograms;
    static constexpr int kSlotWidth = 120;
    static constexpr int kSlotHeight = 64;
    struct SlotPlace {
        int left, top;
        bool black;
    };
    // Slots 0, 2, 4, 5, 7, 9, 11, 12 in the lower row; 1, 3, 6, 8, 10 above them, dark.
    static constexpr std::array<SlotPlace, kSlots> kSlotPlaces{{{10, 403, false},
                                                                {71, 333, true},
                                                                {134, 403, false},
                                                                {195, 333, true},
                                                                {258, 403, false},
                                                                {382, 403, false},
                                                                {444, 333, true},
                                                                {506, 403, false},
                                                                {568, 333, true},
                                                                {631, 403, false},
                                                                {692, 333, true},
                                                                {755, 403, false},
                                                                {879, 403, false}}};

    // Makes quick-program slot `index` as a child of the page; unset, the page has no slots.
    static Seam<QuickSlot*(int index, QWidget* page)> MakeQuickSlot;

    explicit Glob_Con(QWidget* parent = nullptr);
    ~Glob_Con() override;

    int64_t CurControl = 0;
    int64_t ParEnd = 0;
    QVector<int64_t> CntNo{0};
    QImage BUFF;
    int64_t msX = 0, msY = 0;

    // Lists the controls of the page: positions 0..70 of group 77, ascending.
    void InitializeMe();
    // Paints the whole picture: background, frame, controls, title, caption, labels.
    void PaintBUFF();
    void PrintCap(QPainter& g, const QString& text, int64_t x, int64_t y, int64_t width);
    void PrintLabels(QPainter& g);
    // Slot n (0..12), or null.
    QuickSlot* QProg(int64_t n) const;
    // Position of the control under a page point (strictly inside), or -1.
    int64_t FindControl(int64_t x, int64_t y) const;
    void reDrawRect(int64_t x, int64_t y, int64_t width, int64_t height, bool erase);

    // Global_Module::Page
    void Display_Main() override;
    void Par_SetValue(int64_t position, int64_t value) override;
    void SelectQuickProgram(int64_t slot, int64_t bank, int64_t program, bool send) override;

    // EditorPageHooks: set up before the first showing; leaving the page reminds the
    // user how the instrument applies global changes.
    void pageShowing() override;
    void pageLeft() override;

    // The master-tuning frame: x, y, width, height.
    QRect tuningFrame() const;

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override;
    void mouseMoveAt(int x, int y) override;
    bool mouseWheelAt(int x, int y, int deltaX, int deltaY) override;

private:
    void newBuffer();
    void showValue(QPainter* g, int64_t position, int64_t value);
    std::array<QuickSlot*, kSlots> m_slots{};
    QImage m_background;
};
