#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/DrawnControl.h"

// The style windows pass to VekBut::SetMe for their standard buttons: 0 until the
// application's start-up sets it to 203.
namespace Prefer_Module {
extern int64_t ButStyle_app;
}

// Drawn push button with a command code, five looks and an optional pop-up menu.
class VekBut : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit VekBut(QWidget* parent = nullptr);

    int64_t CommandFlag = 0;  // 9999: raise Changed instead of dispatching
    QImage BackG;             // style 9
    QColor UpFrame{0, 0, 0}, DnFrame{0, 0, 0};
    QColor BackColor{0, 0, 0}, BackColorDn{0, 0, 0}, BackColorOn{0, 0, 0};
    QColor ForeColor{0, 0, 0}, ForeColorOn{0, 0, 0};
    int64_t Style = 0;  // 0, 9, 201, 202, 203; anything else draws nothing
    int64_t FontSize = 0;
    int64_t leftOffset = 0;
    int64_t topOffset = 0;
    int64_t Justific = 0;
    bool Value = false;
    QString Caption;
    bool Down = false;
    QList<QString> Menu_Item{QString()};  // entries at 1..MenuItemsCount
    int64_t MenuItemsCount = 0;
    QList<bool> Menu_Check{false};
    int64_t Tag = 0;
    int64_t Index = toolkit::kNoIndex;  // position in the host's control array

    void SetMe(const QString& caption, int64_t command, int64_t style);
    void SetCaption(const QString& text);
    void SetValue(bool value, const QColor& colorOn, const QColor& foreColorOn);
    void AddMenuItem(const QString& text, bool check, bool flag = false);
    void Clicked();
    void PaintMe(QPainter& g);

signals:
    void Changed();
    void PopMenu(int index);
    void MenuStatus();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override { PaintMe(g); }
    bool mouseDownAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override;  // drawn up again, no click

private:
    void SetJustific(int64_t justific, int64_t fontSize, int64_t left, int64_t top);
    void PopUp_Menu(int x, int y);
};

// Simpler picture-faced button: a click always raises Changed.
class MSButton : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit MSButton(QWidget* parent = nullptr);

    int64_t CommandFlag = 0;  // never read
    int64_t Style = 0;        // 16 or 18
    int64_t FontSize = 12;    // places the baseline only
    QString Caption;
    bool Down = false;
    QColor ForeColor{0, 0, 0};
    int64_t topOffset = 2;

    void SetCaption(const QString& text);
    void Clicked() { emit Changed(); }
    void PaintMe(QPainter& g);

signals:
    void Changed();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override { PaintMe(g); }
    bool mouseDownAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override;  // drawn up again, no click
};

// Tall grey button with a left or right arrow.
class ArrowButton : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit ArrowButton(QWidget* parent = nullptr);

    bool Arbdowm = false;
    int64_t Facing = 0;  // 0 left, 1 right, other: no arrow

signals:
    void Action();

protected:
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override;  // drawn up again, no action
};
