#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
namespace toolkit {
class ListBox;
}

// "Bank Loader": lists the banks whose program dumps a SysEx file holds and sends one
// of them, or all user banks, to the instrument's user banks through the bank
// transmit window. The dumps wait in the staging bank store (BankLoader).
class PstLoader : public QDialog {
    Q_OBJECT
public:
    // The single loader window, created on first use; creating it empties the staging
    // store. Closing it destroys it.
    static PstLoader* instance();
    static bool exists();

    // Stages the dumps of VEZ_FileL_Module::SysexCol and shows the window modally;
    // with no dump to stage it says so and shows nothing.
    void LoadSysexToBanks();
    // Lists the 99 slots of the selected source bank.
    void Bank_Disp();

    void PushL_Action(int index);  // a source bank
    void PushA_Action(int index);  // a target user bank
    void ButApp_Action();          // "Load All"

    int Sel_PBN = -1;  // the selected source bank, -1 none

    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    std::array<QPushButton*, 10> PushL{};
    std::array<QPushButton*, 10> PushA{};
    toolkit::ListBox* LDbank;
    QPushButton* ButApp;
    QPushButton* ButClose;

private:
    PstLoader();
    void Event_Open();
    void showSummary();
};
