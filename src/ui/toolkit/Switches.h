#pragma once
#include <QColor>
#include <QString>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

// MIDI channel selector: "All Channels" or "Channel n" and a menu of the 17 choices.
class MChannelClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit MChannelClass(QWidget* parent = nullptr);
    QString Cap;

    void SetChannel(int64_t n);
    void PopChan();
    static void DrawArrDown(QPainter& g, int x, int y);

signals:
    void Changed(int channel);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
};

// LED check box: the bare lamp, 12 pixels high.
class LedCheckClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit LedCheckClass(QWidget* parent = nullptr);
    bool Value = false;
    int64_t GroupType = 0;
    void SetValue(bool value);

signals:
    void Clicked();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
};

// LED check box with a caption on a dark strip.
class LedCheckClassLb : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit LedCheckClassLb(QWidget* parent = nullptr);
    bool Value = false;
    int64_t GroupType = 0;
    QString Caption;
    QColor fcolor{0xFF, 0xFF, 0xFF};
    int64_t tSize = 11;
    void SetValue(bool value);
    void Paint_Me(QPainter& g);

signals:
    void Clicked();

protected:
    void paintMe(QPainter& g) override { Paint_Me(g); }
    bool mouseDownAt(int x, int y) override;
};

// LED check box centred in a 20 x 20 box.
class msCheckClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit msCheckClass(QWidget* parent = nullptr);
    bool mValue = false;
    void SetValue(bool value);

signals:
    void Clicked();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
};

// The sequencer switch of the imitation display: shows the module state and
// turns the sequencer on or off.
class SeqSwitchClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit SeqSwitchClass(QWidget* parent = nullptr);
    int64_t TipeRECPLAY = 0;  // 0 play (on/off), 1 record

protected:
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
};
