#pragma once
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "core/TRZ_program.h"

class QLineEdit;
class QPushButton;
class QTimer;
class VekBut;

namespace toolkit {

class ListBox;

// A typed program name as the instrument shows it: every character outside
// printable ASCII becomes '?'. Storing pads or cuts it to 20 bytes.
QString cleanProgramName(const QString& text);

// A label that reports a press (the category labels open the category menu).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The shared category menu for a dialog kind ("RN" or "WR"): the chosen number, or -1.
int64_t popCategoryMenu(const QString& kind);
QString categoryName(int64_t category);

// Routes the model's pop-up menus and three-answer questions through the toolkit
// (menu seam, question box). Tests call it alone.
void wireModelHooks();
// The application's open step for the toolkit: wireModelHooks() and the standard
// button style 203.
void StartUp();

}  // namespace toolkit

// ---------------------------------------------------------------- rename dialog

class RenameDialog : public QDialog {
    Q_OBJECT
public:
    explicit RenameDialog(QWidget* parent = nullptr);

    QString Typex;
    int64_t BankX = 0;
    int64_t ProgX = 0;
    int64_t categX = 0;

    QLineEdit* EText;
    toolkit::ClickLabel* Categ1;
    toolkit::ClickLabel* Categ;
    QPushButton* PushButton1;  // Cancel
    QPushButton* PushButton2;  // OK

    void SetCategoryChoice(int64_t category);  // what the category menu does
    void PushButton2_Action();

private:
    void categoryMenu();
};

namespace renwin {
// The single rename window, created on first use and discarded when it closes.
RenameDialog* renwin();
bool exists();
// Prepares the dialog for a program in its place (kind "BN", "LL", "PH", "SN" or
// "ED") and shows it modally. A place that holds no program is ignored.
void Set_Rename(TRZ_program& program, int64_t bank, int64_t slot, const QString& kind);
}  // namespace renwin

// ---------------------------------------------------------------- write-program dialog

class WriteProgramDialog : public QDialog {
    Q_OBJECT
public:
    explicit WriteProgramDialog(QWidget* parent = nullptr);

    int64_t categX = 0;
    int64_t P_Prog = 0;

    QLabel* Label1;
    VekBut* VekB[5];
    QLabel* Label3;
    QLineEdit* sper;
    toolkit::ClickLabel* Categ11;
    toolkit::ClickLabel* Categ;
    toolkit::ListBox* BankCombo;
    QPushButton* scl;
    QPushButton* oks;

    void SetProgram(int64_t bank);
    void SetCategoryChoice(int64_t category);
    void Event_Activate();
    void oks_Action();
    int64_t selectedRow() const;
    void selectRow(int64_t row);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* target, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void categoryMenu();
};

namespace writesnd {
WriteProgramDialog* writesnd();  // created on first use
bool exists();
void Show();  // shows it without waiting
}  // namespace writesnd

// ---------------------------------------------------------------- question box

class QuestionBox : public QDialog {
    Q_OBJECT
public:
    explicit QuestionBox(QWidget* parent = nullptr);
    QLabel* Label;
    QPushButton* cmdOK[3];  // 0 "&Cancel", 1 "&OK", 2 "&NO"
    void reject() override;  // a close forced by the window manager or an unattended quit answers Cancel
    void done(int r) override;
    // Answered: the box is on its way out and never asks again.
    bool answered() const { return m_answered; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_answered = false;
};

namespace MesQ {
QuestionBox* MesQ();  // created on first use
bool exists();
// Asks a question and answers 0 Cancel, 1 OK or 2 NO, also left in
// Declaration_Module::OKSelect. The answer starts as Cancel, so a box closed
// without a button never answers OK; with no button asked for, OK shows.
int64_t MOKBox(const QString& text, bool showCancel, bool showOK, bool showNo);
}  // namespace MesQ

// ---------------------------------------------------------------- status window

// A line flashed on top of everything for a second. It is never activated: the window
// in front keeps the keys (the pianos' letter keys above all) while it shows.
class StatusWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatusWindow(QWidget* parent = nullptr);
    QLabel* Stat;
    QTimer* Timer1;

protected:
    void paintEvent(QPaintEvent* e) override;
};

namespace StatWin {
StatusWindow* StatWin();  // created on first use; its timer starts at once
bool exists();
// Sets the text, restarts the 1000 ms count and shows the window.
void ShowStatus(const QString& text);
}  // namespace StatWin
