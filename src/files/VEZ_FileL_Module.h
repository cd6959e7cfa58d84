#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/Declaration_Module.h"

// The editor's data files: tagged files of 1024-byte program records (banks, library,
// snapshots, templates), SysEx files split into messages, single-program files and the
// bank data kept between runs. Readers take whole files as bytes; writers return whole
// files as bytes. Nothing here draws: views are reached through their seams.
//
// Tagged file: a 13-byte ASCII start tag, n records of 1024 bytes, a 13-byte end tag.
namespace Templates {
enum class Kind;
}

namespace VEZ_FileL_Module {

constexpr int kProgBankLen = 99 * 1024;           // one bank
constexpr int kUserBanksSize = 5 * kProgBankLen;  // five banks, the payload of a bank file
extern const QByteArray& kBankStartTag;           // "Rozav12 Data>"
extern const QByteArray& kBankEndTag;            // "<Rozav12 Data"
extern const QByteArray kLibStartTag;             // "Rozav12 Libr>" (library, snapshots)
extern const QByteArray kLibEndTag;               // "<Rozav12 Libr"

// The largest file of each kind that its readers take; a larger one is refused before
// it is read. A full library holds 26 categories of 10,001 programs.
constexpr qint64 kLargestSingleProgram = 1184;                         // a program dump
constexpr qint64 kLargestBankFile = 26 + qint64(kUserBanksSize);       // bank data, ".vorn_synth"
constexpr qint64 kLargestLibrary = 26 + 1024LL * 26 * 10001;           // library, snapshots
constexpr qint64 kLargestLibraryImport = 1184LL * 26 * 10001;          // also a SysEx file of it
constexpr qint64 kLargestTemplates = kLargestLibrary;                  // template lists

// ---------------------------------------------------------------- tag search
// The bytes between the first start tag and the first end tag found from offset 14;
// empty when a tag is missing or the end tag does not follow. Used as it stands with
// the one-byte tags F0 and F7 to find a single program's message.
QByteArray GET_DATA_FROM_FILE(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data);
// The payload of a file of records: the end tag is sought where a record could end
// first, so a record holding the end tag's bytes (in its name) does not cut it short.
QByteArray GetRecords(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data);
// True when the records the reader of a tagged file finds in data are all whole: the
// start tag, whole records, the end tag. Bytes before the start tag or after the end
// tag are no fault: the reader passes over them.
bool ReadsWholeRecords(const QByteArray& startTag, const QByteArray& endTag, QByteArrayView data);

// ---------------------------------------------------------------- bank data
// Fill banks 5..9 / 0..4 of the bank store from a bank file's contents, or from the
// default bank data when the contents are not usable. True when the contents were used.
bool PreLoad_Factory(const QByteArray& contents);
bool PreLoad_App(const QByteArray& contents);
// The bank page's start-up: reads the factory and then the user bank file of the
// application folder. A file that exists but is not usable is kept aside as
// "<name>.bad" before anything can write over it; when it cannot be moved, the
// shutdown leaves it alone.
void LoadBankFilesAtStart();
// Marks the start-up read of the bank files as still to come: until it runs the banks
// hold nothing of the user's, so the saves at quit leave both files as they are.
void DeferBankFilesAtStart();
bool BankFilesPending();
// The same read done by a reader thread started now, for a start-up that must leave
// the event loop free: the thread only reads the files and unpacks their banks;
// TakeBankFilesAtStart() takes the result in (keeping a bad file aside) and is false
// while the reader is not done yet. Without a reader started it reads here.
void ReadBankFilesAhead();
bool TakeBankFilesAtStart();
// Fills programs 0..98 of one bank from a bank's bytes (short data repeats its first
// record; under 1024 bytes nothing changes), then redraws the bank.
void Load_Synth_Bank_Data(Declaration_Module::BankStore& banks, int bank, QByteArrayView data);

QByteArray FormatUser();     // the 495 records of banks 0..4
QByteArray FormatFactory();  // the 495 records of banks 5..9
QByteArray Save_Synth_All_Banks();      // tagged: the ".vorn_synth" document and the user bank file
QByteArray Save_Synth_Factory_Banks();  // tagged: the factory bank file
bool Save_Synth(const QString& path, bool direct);
bool Save_Factory(const QString& path);
// Shutdown saves of the user and factory bank files; true when written. The user
// bank file's result is also left in Declaration_Module::BULL.
bool PreSave_App();
bool PreSave_Factory();

// A loaded ".vorn_synth" document: a payload of exactly 495 records replaces banks
// 0..4 and the user is asked whether to send them; anything else changes nothing.
void Load_Synth_All(const QByteArray& contents);
void Load_Synth_Data(const QByteArray& payload);

// Redraws the views of one bank: its grid on the editor's bank page and, when the
// librarian lists that bank, the names and categories of its bank list.
void UpdateBanks(int bank);

// ---------------------------------------------------------------- templates
QByteArray Save_Sequencer_Templates();
QByteArray Save_Arp_Templates();
QByteArray Save_Flt_Templates();
// Add every whole record of a file (or of a payload) to the kind's templates.
void Load_Sequencer_Templates(const QByteArray& file);
void Load_Arp_Templates(const QByteArray& file);
void Load_Flt_Templates(const QByteArray& file);
void Load_Sequencer_Templates_Data(const QByteArray& payload);
void Load_Arp_Templates_Data(const QByteArray& payload);
void Load_Flt_Templates_Data(const QByteArray& payload);
// The template windows' autosave files in the application folder: read when a
// window opens (a file under 100 bytes is ignored; one that cannot be read or is not
// a whole template file is kept aside), written whole at quit.
QString TemplateAutosavePath(Templates::Kind kind);
void Load_Template_Autosave(Templates::Kind kind);
bool Save_Template_Autosave(Templates::Kind kind);

// ---------------------------------------------------------------- library and snapshots
// Appends each record to the category of its own byte 106 (a byte above 25 is set to
// 0, as a program's category is read); a full category takes no more and the load
// goes on. The librarian's counts and list are redrawn. Says nothing.
struct LibraryLoad {
    int added = 0;
    int refused = 0;  // records whose category was full
};
LibraryLoad LoadLibraryRecords(const QByteArray& data);
// The same, telling how many were refused. True when anything was added.
bool Load_Library_File(const QByteArray& data);
// "n programs were not added ..." for records a full category refused; "" for none.
QString RefusedText(int refused);
// Appends each record to the snapshot list. True when the file had a payload.
bool Load_Snap_File(const QByteArray& data);
// Whole files of categories 0..25 in order, and of the snapshots in order; the two
// tags alone when there is nothing.
QByteArray Save_Library_Data();
QByteArray Save_Snap_Data();

// ---------------------------------------------------------------- single programs
// A single-program file's size is one of 1024, 1025, 1176..1179, 1182, 1184.
bool IsSingleProgramSize(qsizetype size);
// The record the message between the file's first F0 and its first F7 from offset 14
// holds, framed again: always with F0 and F7 (toLibrary), or only where missing. A
// framed 1024 bytes is taken as it stands; a program message is unpacked. Else empty.
QByteArray DecodeSingleProgram(const QByteArray& file, bool toLibrary);
// Into the edit buffer, shown and sent to the instrument (the size is the caller's test).
void Load_Program_Single_File(const QByteArray& data);
// Into the library in the program's own category. False when nothing was taken.
bool Load_Program_Single_to_Lib(const QByteArray& data);

// ---------------------------------------------------------------- SysEx files
// The messages of the last split, in file order.
extern QList<QByteArray> SysexCol;
// Splits data into messages (F0 to the next F7) into SysexCol; answers their number.
int SortSysexFile(const QByteArray& data);
// Banks 0..4 as 495 program dumps, bank 0 slot 0 first; a slot without a whole record
// is left out, so the file holds only whole dumps.
QByteArray SaveAllBanksasSysexFile();
// The records of a bank file by position: exactly 99 program messages (program or
// edit-buffer dumps, whatever lies between them), else empty.
QList<QByteArray> BankFileRecords(const QByteArray& data);

// ---------------------------------------------------------------- phantom banks, library import
// The 16-byte name of a path: its last component without a dot and three-character
// extension, padded with blanks or cut.
QString GetFileName(const QString& path);
// Every program message of a SysEx file into the library, after the question "Sort
// bank programs into corresponding library categories?": OK each into its own
// category, NO all into the current one, Cancel nothing. True when anything was added.
bool Load_LibrarySysex_File(const QByteArray& data);
// Like Load_LibrarySysex_File, but also tells a Cancel apart (the import stops there).
enum class ImportResult { Added, NothingAdded, Cancelled };
ImportResult ImportSysexToLibrary(const QByteArray& data);

// ---------------------------------------------------------------- bank loader
// Splits a SysEx file and opens the bank loader with its program dumps; a file without
// any gives "No Vavede DA-1 Programs Data found in this file!".
void LoadSysexFileToBanks(const QByteArray& data);

}  // namespace VEZ_FileL_Module
