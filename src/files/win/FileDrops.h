#pragma once
#include <functional>

class QWidget;

// The places that take files dropped from the desktop, each for its own kind of file,
// loaded at once without a dialog (File_Manager::Drop_File).
namespace FileDrops {

// A single program (".vorn_prg") into the edit buffer, sent to the instrument.
void acceptPrograms(QWidget* editPage);
// The all-user-banks document (".vorn_synth") into banks U1..U5.
void acceptAllData(QWidget* bankPage);
// A bank file (".vorn_bank") into the bank the widget shows at the time of the drop.
void acceptBankFiles(QWidget* bankList, std::function<int()> shownBank);
// A library, SysEx or single-program file (".vorn_lib") into the library.
void acceptLibraryFiles(QWidget* libraryList);

}  // namespace FileDrops
