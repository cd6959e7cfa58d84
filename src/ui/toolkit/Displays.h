#pragma once
#include <QImage>
#include <QString>
#include <cstdint>

#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/DrawnControl.h"

// The imitation instrument display: program number, name, category and the
// on-line mark. A click opens the rename dialog for the edit buffer.
class OLEDClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit OLEDClass(QWidget* parent = nullptr);

    QString CurSndT;
    QString CurSndC;
    float ScaleWN = 0.0f;
    QString CurSndN;
    bool ONLINE_V = false;
    bool No_ONLINE = false;

    void setLCD(const QString& name, const QString& category, const QString& number);
    void ScaleMe(float factor);
    void setProg(const QString& text);
    void setCat(const QString& text);
    void setNum(const QString& text);
    void setONLINE(bool on);
    void reDrawRect(int x, int y, int w, int h, bool erase = false);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int, int) override { return true; }
    void mouseUpAt(int x, int y) override;
};

// A passive surface: the host draws into PPP and refreshes the control.
class MorphScreenClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit MorphScreenClass(QWidget* parent = nullptr);
    QImage PPP;
    void setBounds(int left, int top, int width, int height);

protected:
    void paintMe(QPainter& g) override;
};

// Names one program of the bank store; the wheel steps through the ten banks, a
// contextual click opens a menu of every program, a plain click the program picker.
class GroupPrgClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit GroupPrgClass(QWidget* parent = nullptr);

    int64_t GroupType = 0;
    int64_t gBank = 0;
    int64_t gProg = 0;
    int64_t gLayer = 0;
    QImage BUFF;
    int64_t Index = toolkit::kNoIndex;

    void SelectItem(int64_t bank, int64_t program);
    void Increment(int64_t d);
    QString get_BankProg() const;
    QString get_LayerName() const;
    void PopUp_gMenu();
    void Paint_Me();

signals:
    void Changed();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    bool mouseWheelAt(int x, int y, int deltaX, int deltaY) override;
};

