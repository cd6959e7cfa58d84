#pragma once

// The commands that send whole banks and paste one program into the current slot.
namespace Window_Menus {

void Menu_Transmit_Bank(int bank);
void Menu_Transmit_All_user();
void Menu_Transmit_All_Factory_Banks_Categorized();
void Menu_Transmit_Bank_FactoryToUser(int factoryBank, int targetBank);
void Menu_Paste_Program_Single();

}  // namespace Window_Menus
