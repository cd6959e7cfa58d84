#pragma once
#include <cstdint>
#include <memory>

#include "ui/toolkit/DrawnControl.h"

class VekVirCont;

// Hosts one parameter control record of its own outside the group panels and keeps
// it showing the edit buffer's value.
class Single_Class : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit Single_Class(QWidget* parent = nullptr);
    ~Single_Class() override;

    int64_t LayerType = 0;  // not used
    std::unique_ptr<VekVirCont> XarV;  // none until InitializeMe

    void InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left, int64_t top,
                      int64_t width, int64_t height, int64_t min, int64_t max, int64_t type, int64_t kind,
                      int64_t nrpn);
    void Par_SetValue(int64_t index, int64_t value, bool send);

signals:
    void Changed();

protected:
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override;
    bool mouseWheelAt(int x, int y, int deltaX, int deltaY) override;

private:
    void showTableValue();
};

// The 12 x 12 lock toggle of the patch maker.
class PM_lock_Class : public toolkit::DrawnControl {
    Q_OBJECT
    Q_PROPERTY(bool ON READ ON WRITE setON)
public:
    explicit PM_lock_Class(QWidget* parent = nullptr);
    bool ON() const { return mON; }
    void setON(bool value);

protected:
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;

private:
    bool mON = false;
};
