#pragma once
// The exclusion panel: the generator rows in a list with an exclude box each, one
// LED per parameter group that excludes or includes the whole group, and "Reset
// All". Every change goes into the panel's own generator object at once.
#include <QPointer>
#include <QTableWidget>
#include <map>
#include <memory>

#include "generators/engine/GeneratParClass.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Switches.h"

class VekBut;

class GenFilters_cont : public toolkit::DrawnControl {
    Q_OBJECT
public:
    static constexpr int kWidth = 385;
    static constexpr int kHeight = 555;
    static constexpr int kListLeft = 160;
    static constexpr int kListTop = 42;
    static constexpr int kRowHeight = 18;

    // One LED of the group array; it knows its index in the array.
    class EXCLF : public LedCheckClass {
    public:
        EXCLF(int index, QWidget* parent) : LedCheckClass(parent), Index(index) {}
        const int Index;
    };

    explicit GenFilters_cont(QWidget* parent = nullptr);
    ~GenFilters_cont() override;

    // The panel's generator object; the host pages breed and morph on it.
    std::unique_ptr<GeneratParClass> GEN_OBJ;

    QTableWidget* PPGrid() const { return m_grid; }
    LscrollClass* LS() const { return m_scroll; }
    VekBut* ResetBut() const { return m_reset; }
    EXCLF* EXCLF_(int index) const;  // nullptr where no LED has that index

    // Shows the object's flags on the boxes and LEDs; raises nothing, writes nothing.
    void LoadPref();
    // Makes the panel height high and the list as high as fits.
    void ResizeMe(int height);
    // The group action of one LED.
    void ExcludeParameters(int index, int64_t group, bool on);

signals:
    void Changed();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;

private:
    void SetParGrid();
    void setMark(int row, bool on);
    void cellChanged(QTableWidgetItem* item);
    void cellClicked(int row, int column);
    void resetAll();

    QTableWidget* m_grid = nullptr;
    LscrollClass* m_scroll = nullptr;
    VekBut* m_reset = nullptr;
    std::map<int, EXCLF*> m_leds;
    std::unique_ptr<toolkit::ItemViewLink> m_link;
};
