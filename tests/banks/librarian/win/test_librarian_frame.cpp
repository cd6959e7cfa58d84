// The librarian window's frame: title, size, its bar, and the texts it gives the bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

#include "banks/librarian/win/MBANK.h"
#include "midi/MIDI_Hooks.h"
#include "ui/menus/MenuBars.h"

TEST(LibrarianFrame, TitleSizeBarAndBankTexts) {
    LibrarianWindow* w = MBANK::MBANK();
    EXPECT_EQ(MBANK::MBANK(), w);
    EXPECT_EQ(w->windowTitle(), "Program Bank Manager");
    EXPECT_EQ(w->size(), QSize(1012, 620));
    QStringList titles;
    for (QAction* a : w->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"File", "&Bank", "Librarian", "MIDI", "Options", "Help"}));

    // The bank commands name the bank shown.
    auto text = [w](const char* name) { return MenuBars::item(w, QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("BankLoadUserBankData"), "Load to Bank U1");
    w->Cur_Bank = 7;
    w->Bank_DisplayAll();
    EXPECT_EQ(text("BankLoadUserBankData"), "Load to Bank F3");
    EXPECT_EQ(text("BankSaveUserBankDataAs"), "Save Bank F3");
    EXPECT_EQ(text("mnuTR"), "Transmit Bank F3");
    EXPECT_EQ(text("mnuRC"), "Receive Bank F3");
    w->Cur_Bank = 0;
    w->Bank_DisplayAll();

    // Opening renames the two data-file items.
    EXPECT_EQ(text("FileLoadAllZov208Data"), "Load All Data");
    MBANK::ShowMe();
    QCoreApplication::processEvents();
    EXPECT_EQ(text("FileLoadAllZov208Data"), " Load All Vavede DA-1 Data");
    EXPECT_EQ(text("FileSaveAllZov208Data"), " Save All Vavede DA-1 Data");

    // "MIDI Setup" reaches the handler registered as "MIDIMIDISetup".
    int setups = 0;
    MIDI_Hooks::ShowMIDISetup = [&] { ++setups; };
    MenuBars::item(w, "MIDIMidiSetup")->trigger();
    EXPECT_EQ(setups, 1);
    MIDI_Hooks::ShowMIDISetup.reset();
    w->hide();
}
