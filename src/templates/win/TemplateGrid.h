#pragma once
#include <QByteArray>

#include "templates/TemplateList.h"
#include "ui/toolkit/VekGridCont.h"

// The drawn grid of a template library: the bank grid's rows and scroll bar, with
// the template kind's columns, no drags and no drops. Its list operations are the
// only way the window changes the list.
class TemplateGrid : public VekGridCont {
    Q_OBJECT
public:
    TemplateGrid(Templates::Kind kind, QWidget* parent = nullptr);

    Templates::Kind kind() const { return m_list.kind(); }
    Templates::TemplateList& list() { return m_list; }

    // Appends a template; shown by the next setVisible.
    void Temp_Add(const QByteArray& block) { m_list.add(block); }
    // Deletes the selected template (nothing outside the list); the selection stays.
    void Temp_Delete();
    void Temp_Reset();
    // Shows the grid with one row per template and the view in range, or hides it
    // when the list is empty.
    using QWidget::setVisible;
    void setVisible();

    // Rows wholly inside the grid (at least one, so a low grid still scrolls).
    int64_t fit() const;

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override { drag_On = false; }  // as the release: the thumb drag is over
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void step(int delta);
    Templates::TemplateList m_list;
};

class FltGridCont : public TemplateGrid {
    Q_OBJECT
public:
    explicit FltGridCont(QWidget* parent = nullptr) : TemplateGrid(Templates::Kind::Filter, parent) {}
    void FltTemp_Add(const QByteArray& block) { Temp_Add(block); }
    void FltTemp_Delete() { Temp_Delete(); }
    void FltTemp_Reset() { Temp_Reset(); }
};

class ArpGridCont : public TemplateGrid {
    Q_OBJECT
public:
    explicit ArpGridCont(QWidget* parent = nullptr) : TemplateGrid(Templates::Kind::Arp, parent) {}
    void ArpTemp_Add(const QByteArray& block) { Temp_Add(block); }
    void ArpTemp_Delete() { Temp_Delete(); }
    void ArpTemp_Reset() { Temp_Reset(); }
};

class SeqGridCont : public TemplateGrid {
    Q_OBJECT
public:
    explicit SeqGridCont(QWidget* parent = nullptr) : TemplateGrid(Templates::Kind::Seq, parent) {}
    void SeqTemp_Add(const QByteArray& block) { Temp_Add(block); }
    void SeqTemp_Delete() { Temp_Delete(); }
    void SeqTemp_Reset() { Temp_Reset(); }
};
