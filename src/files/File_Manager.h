#pragma once
#include <QByteArray>
#include <QString>

// The plain layer of the open and save dialogs, with caller-given titles and file
// types, and the file operations built on it: banks, single programs, the library,
// snapshots and phantom banks, and files dropped on the editor's windows.
namespace File_Manager {

// The absolute path chosen in the last File_Load_As / File_Save_As ("" after a cancel).
extern QString FILEMAN_FileName;

// A file the user chose or dropped, of at most maxBytes: one that cannot be read (a
// folder, a FIFO, no permission) or is larger says "Could not read <file name>." and
// gives nothing, as does a missing one (silently).
QByteArray ReadChosenFile(const QString& path, qint64 maxBytes);
// The whole chosen file (ReadChosenFile); empty after a cancel or for an empty file.
QByteArray File_Load_As(const QString& title, const QString& fileTypes, const QString& name, qint64 maxBytes);
// Writes data as the whole chosen file; false after a cancel or a failed write, which
// says "Could not write <file name>." and leaves any old file whole.
bool File_Save_As(const QByteArray& data, const QString& title, const QString& fileTypes, const QString& name);

// Writes a file the user chose (after a save dialog): true when written; otherwise
// "Could not write <file name>." and any old file stays whole.
bool WriteChosenFile(const QString& path, const QByteArray& data);

// One bank (0..9) to and from a file of 99 program dumps. Loading takes only a file of
// exactly 99 program messages and fills the bank's slots by position (editor only).
bool Save_Single_Bank_As(int bank, const QString& name);
bool Load_Single_Bank_As(int bank, const QString& name);

// One program: loaded into the edit buffer and sent; saved as the bytes given (the
// edit-buffer dump), the name made into a file name by the house rule.
bool Load_RAM_Program_As(const QString& name, int, int);
bool Save_Single_Program_As(const QByteArray& data, const QString& name);
// The program-menu actions on files: 5 save the bank program (bank, slot), 12 save the
// edit buffer, 6 and 15 load a program into the edit buffer. False for other actions.
bool ProgramFileAction(int action, int bank, int slot);

// The library: import a library, SysEx or single-program file; save categories 0..25.
bool Load_Library_Import_As(const QString& name);
bool Save_Library_As(const QString& name);
// The snapshot list.
bool Load_Snap_Shots(const QString& name);
bool Save_Snap_Shots(const QString& name);

// A phantom bank to and from its SysEx file; the path is recorded when the file was
// written (save) or handed to the phantom loader (load).
bool Save_Phantom_Bank_As(int phantomBank, const QString& name);
bool Load_Bank_Phantom_As(int phantomBank, const QString& name);
// "Load From" an instrument bank (0..9) into a phantom bank, saved at once to a new
// file; without a written file the phantom bank is cleared.
void LoadFromBankToPhantom(int sourceBank, int phantomBank);

// A file dropped on a window, by target: "ProgEdit" (the edit page: a single program
// into the edit buffer), "BankData" (a bank file into bank 0..9), "AllData" (the
// ".vorn_synth" document), "Library" (library, SysEx or single-program file).
void Drop_File(const QString& path, int action, const QString& target, int bank);

}  // namespace File_Manager
