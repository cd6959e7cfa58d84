#pragma once
#include <QByteArray>
#include <QString>

class FileType;

// The file-type layer of the open and save dialogs: a file-type code names the
// document type, the dialog titles and the default extension, and the dispatch hands
// a loaded file to its reader or has a writer build the file to save.
//
// Codes: 6 all user banks (".vorn_synth"), 12 sequencer templates (".vorn_seq"),
// 15 raw SysEx (".syx"), 16 arpeggiator templates (".vorn_arp"), 17 filter templates
// (".vorn_filter"). Kinds: 1 open, 2 save.
namespace Files_Module {

// The whole file read by the last open dialog of SetFileDial (empty after a cancel),
// or the contents F_SAVE is about to write. Read by callers right after their call.
extern QByteArray FILEMANData;
extern QString DefExt;  // default extension of the code last given to SetFileDial

// Runs the code's dialog: an open dialog reads the chosen file into FILEMANData; a
// save dialog writes FILEMANData to the chosen file. True when a file was chosen (and,
// for a save, written; a failed write says "Could not write <file name>.").
bool SetFileDial(int code, int kind, const QString& name);
// Shows one dialog; the chosen path goes to VEZ_FileL_Module::FILEMANFileName. A save
// whose path does not end in one of the editor's extensions gets the default one.
bool ShowMeOpen(int kind, FileType* type, const QString& name);
// The whole file of at most maxBytes; empty when it is missing or empty, and when it
// cannot be read or is larger, which says "Could not read <file name>.".
QByteArray Load_File(const QString& path, qint64 maxBytes);
// True for the editor's own extensions (".syx", ".vorn_bank", ".vorn_synth", ...).
bool CheckExtensions(const QString& text);

// Open dialog of the code, then the code's reader for a file of 10 bytes or more;
// code 15 goes to the bank loader only with target 98 (else the bytes wait in
// FILEMANData for the caller).
void F_LOAD(int code, const QString& name, int target);
// The code's writer builds the file and the save dialog writes it; nothing for an
// empty template list. True when a file was written.
bool F_SAVE(int code, const QString& name);

// The File menu of the editor and the librarian.
void FileLoadAllData();         // "Load All Data"
void FileSaveAllData();         // "Save All Data"
void FileLoadSysexFile();       // "Load SysEx File"
void FileSaveAllDataAsSysex();  // "Save All Data as SysEx file"
void LoadProgramBank(int index);  // "Load Program Bank To" U-1..U-5
void SaveProgramBank(int index);  // "Save Program Bank" U1..U5, suggesting "Vavede DA-1 Bank U<n>"
void LoadSingleProgram();       // "Load Single Program"
void SaveSingleProgram();       // "Save Single Program" (the edit buffer)

}  // namespace Files_Module

namespace VEZ_FileL_Module {
extern QString FILEMANFileName;     // the path chosen in the last SetFileDial dialog
extern QString FILEMANDialogTitle;  // the title of that dialog
}  // namespace VEZ_FileL_Module
