/*
 * Wraps the FileChooser seam into load and save steps that record the chosen path in
 * FILEMAN_FileName, read or write with a size limit, and report failures through
 * ProtocolHooks::messageBox. The bank, program, library, snapshot, phantom and drop operations are
 * built on those steps. Loads run File_Load_As, then ReadChosenFile, then a VEZ_FileL_Module
 * reader. Saves build their bytes with VEZ_Format, ZZZZZ, Phantom_Module or the library writers
 * and hand them to File_Save_As and WriteChosenFile. Each dialog clears FILEMAN_FileName first;
 * Save_Phantom_Bank_As reads it right after its write.
 */
#include "files/File_Manager.h"

#include <QFileInfo>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/Migration_Module.h"
#include "core/Orv_FileTypes.h"
#include "files/FileChooser.h"
#include "files/VEZ_FileL_Module.h"
#include "platform/FileIO.h"
#include "platform/SuggestedName.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/SysexFile.h"
#include "protocol/VEZ_Format.h"
#include "protocol/ZZZZZ.h"
#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"

namespace File_Manager {

QString FILEMAN_FileName;

namespace {
using Declaration_Module::EVL_PROG;

// With no message hook set, the text is dropped.
void say(const QString& text) {
    if (ProtocolHooks::messageBox) ProtocolHooks::messageBox(text);
}

// Concatenating the filter lists offers the bank or single-program type next to raw SysEx in one
// dialog.
QString bankTypes() { return *Orv_FileTypes::TRZ_ProgramBank() + *Orv_FileTypes::RawSysex(); }
QString programTypes() { return *Orv_FileTypes::TRZ_SingleProgram() + *Orv_FileTypes::RawSysex(); }
QString libraryTypes() { return Orv_FileTypes::TRZ_Library()->FilterText(); }

const QString kBankSaveTitle = QStringLiteral("Save Vavede DA-1 Program Bank");
const QString kBankLoadTitle = QStringLiteral("Load Vavede DA-1 Program Bank");
const QString kLibrarySaveTitle = QStringLiteral("Save Vavede DA-1 Program Library");
const QString kProgramsLoadTitle = QStringLiteral("Load Vavede DA-1 Programs");

bool validBank(int bank) { return bank >= 0 && bank <= 9; }

// A tagged file with no records: the two tags alone.
bool nothingIn(const QByteArray& file) { return file.size() <= 26; }

// The size test comes first, so an empty library or snapshot list says so instead of opening a
// save dialog.
bool saveOrSayNothing(const QByteArray& file, const QString& name) {
    if (nothingIn(file)) {
        say(QStringLiteral("Nothing to save."));
        return false;
    }
    return File_Save_As(file, kLibrarySaveTitle, libraryTypes(), name);
}

// The readers of a library drop and import, in order, up to the first that takes it.
// A library whose programs full categories refused is still a library: no other
// reader is tried.
bool importPrograms(const QByteArray& data) {
    // The library reader is tried first, before any SysEx or single-program reader.
    const VEZ_FileL_Module::LibraryLoad library = VEZ_FileL_Module::LoadLibraryRecords(data);
    if (library.refused > 0) say(VEZ_FileL_Module::RefusedText(library.refused));
    // Either count being nonzero marks the data as a library; the answer is true only when
    // something was added, so a library refused entirely answers false without the other readers.
    if (library.added > 0 || library.refused > 0) return library.added > 0;
    // A cancel in the SysEx import ends the import; only NothingAdded falls through to the
    // single-program reader.
    switch (VEZ_FileL_Module::ImportSysexToLibrary(data)) {
    case VEZ_FileL_Module::ImportResult::Added: return true;
    case VEZ_FileL_Module::ImportResult::Cancelled: return false;
    case VEZ_FileL_Module::ImportResult::NothingAdded: break;
    }
    return VEZ_FileL_Module::Load_Program_Single_to_Lib(data);
}

// A bank file's programs into a bank of the bank store by position (editor only).
bool loadBankFile(int bank, const QByteArray& data) {
    // Filling 99 slots by index relies on BankFileRecords giving either nothing or a whole bank;
    // with no records, or an invalid bank, no slot is touched.
    const QList<QByteArray> records = VEZ_FileL_Module::BankFileRecords(data);
    if (records.isEmpty() || !validBank(bank)) return false;
    for (int i = 0; i < 99; ++i) EVL_PROG[size_t(bank)][size_t(i)].SetData(records[i]);
    // The bank is redrawn once, after all 99 slots are set.
    VEZ_FileL_Module::UpdateBanks(bank);
    return true;
}

bool saveProgram(const TRZ_program& program) {
    const QByteArray dump = ZZZZZ::Format_TRZ_program_Edit(program);
    if (dump.isEmpty()) return false;  // no whole record to save
    return Save_Single_Program_As(dump, program.Name());
}

}  // namespace

QByteArray ReadChosenFile(const QString& path, qint64 maxBytes) {
    const ZZZZZ::FileRead file = ZZZZZ::ReadFile(path, maxBytes);
    // Other statuses, a missing file among them, give back file.data with no message.
    if (file.status == ZZZZZ::ReadStatus::Unreadable || file.status == ZZZZZ::ReadStatus::TooLarge) {
        say(QStringLiteral("Could not read ") + QFileInfo(path).fileName() + QStringLiteral("."));
        return {};
    }
    return file.data;
}

QByteArray File_Load_As(const QString& title, const QString& fileTypes, const QString& name, qint64 maxBytes) {
    // Clearing first leaves the name empty after a cancel.
    FILEMAN_FileName.clear();
    const std::optional<QString> path = FileChooser::choose(FileChooser::Kind::Open, name, fileTypes, title, QString());
    // An empty path is treated like a cancel.
    if (!path || path->isEmpty()) return {};
    FILEMAN_FileName = *path;
    return ReadChosenFile(*path, maxBytes);
}

bool WriteChosenFile(const QString& path, const QByteArray& data) {
    if (Migration_Module::Save_File(path, data)) return true;
    say(QStringLiteral("Could not write ") + QFileInfo(path).fileName() + QStringLiteral("."));
    return false;
}

bool File_Save_As(const QByteArray& data, const QString& title, const QString& fileTypes, const QString& name) {
    FILEMAN_FileName.clear();
    const std::optional<QString> path = FileChooser::choose(FileChooser::Kind::Save, name, fileTypes, title, QString());
    if (!path || path->isEmpty()) return false;
    FILEMAN_FileName = *path;
    return WriteChosenFile(*path, data);
}

bool Save_Single_Bank_As(int bank, const QString& name) {
    if (!validBank(bank)) return false;
    // Every one of the bank's slots must hold exactly 1024 bytes; one short slot refuses the save
    // before any dialog opens.
    bool whole = true;
    for (const TRZ_program& p : EVL_PROG[size_t(bank)]) whole = whole && p.Data.size() == 1024;
    if (!whole) {
        say(QStringLiteral("Program Bank not complete!"));
        return false;
    }
    VEZ_Format::Format_Program_Bank(EVL_PROG, bank, true);
    QByteArray data;
    // The formatted messages are joined back to back with nothing between them.
    for (const QByteArray& m : VEZ_Format::Q_BANK_SYX) data += m;
    return File_Save_As(data, kBankSaveTitle, bankTypes(), name);
}

bool Load_Single_Bank_As(int bank, const QString&) {
    const QByteArray data = File_Load_As(kBankLoadTitle, bankTypes(), QString(), SysexFile::kLargestFile);
    // Under 5 bytes, a cancel or an empty file, answers false without touching the bank.
    if (data.size() < 5) return false;
    return loadBankFile(bank, data);
}

bool Load_RAM_Program_As(const QString&, int, int) {
    const QByteArray data =
        File_Load_As(QStringLiteral("Load Vavede DA-1 Program"), programTypes(), QString(),
                     VEZ_FileL_Module::kLargestSingleProgram);
    // A file of any other size is turned away silently.
    if (!VEZ_FileL_Module::IsSingleProgramSize(data.size())) return false;
    VEZ_FileL_Module::Load_Program_Single_File(data);
    return true;
}

bool Save_Single_Program_As(const QByteArray& data, const QString& name) {
    return File_Save_As(data, QStringLiteral("Save Vavede DA-1 Program"), programTypes(),
                        SuggestedName::fromName(name));
}

bool ProgramFileAction(int action, int bank, int slot) {
    switch (action) {
    case 5:
        // Only bank 0..9 and slot 0..98 are read; anything else answers false without a dialog.
        if (!validBank(bank) || slot < 0 || slot > 98) return false;
        return saveProgram(EVL_PROG[size_t(bank)][size_t(slot)]);
    // Action 12 saves the edit buffer, so it needs no bank or slot.
    case 12: return saveProgram(Declaration_Module::EVL_EDIT);
    case 6:
    case 15: return Load_RAM_Program_As(QString(), 0, 0);
    default: return false;
    }
}

bool Load_Library_Import_As(const QString&) {
    const QByteArray data = File_Load_As(kProgramsLoadTitle,
                                         *Orv_FileTypes::TRZ_Library() + *Orv_FileTypes::TRZ_ProgramBank() +
                                             *Orv_FileTypes::TRZ_SingleProgram() + *Orv_FileTypes::RawSysex(),
                                         QString(), VEZ_FileL_Module::kLargestLibraryImport);
    // Fewer than 200 bytes, a cancel included, imports nothing and still answers true.
    if (data.size() < 200) return true;
    return importPrograms(data);
}

bool Save_Library_As(const QString& name) { return saveOrSayNothing(VEZ_FileL_Module::Save_Library_Data(), name); }

bool Load_Snap_Shots(const QString&) {
    const QByteArray data = File_Load_As(kProgramsLoadTitle, libraryTypes(), QString(), VEZ_FileL_Module::kLargestLibrary);
    // Unlike the import, a snapshot load answers false for fewer than 200 bytes.
    if (data.size() < 200) return false;
    return VEZ_FileL_Module::Load_Snap_File(data);
}

bool Save_Snap_Shots(const QString& name) { return saveOrSayNothing(VEZ_FileL_Module::Save_Snap_Data(), name); }

bool Save_Phantom_Bank_As(int phantomBank, const QString& name) {
    if (phantomBank < 0 || phantomBank >= Phantom_Module::kBanks) return false;
    const QByteArray data = Phantom_Module::Save_Phantom_Bank(phantomBank);
    if (data.isEmpty()) return false;  // "Nothing to save." was said
    const bool written = File_Save_As(data, kBankSaveTitle, bankTypes(), name);
    // The changed mark is cleared only on a write; a cancel or failed write leaves the bank marked
    // changed.
    Phantom_Module::PhantomBankChg[size_t(phantomBank)] = !written;
    // FILEMAN_FileName is read here, after File_Save_As has set it to the path just written.
    if (written) Phantom_Module::LogPhantomPath(FILEMAN_FileName, phantomBank);
    return written;
}

void LoadFromBankToPhantom(int sourceBank, int phantomBank) {
    if (sourceBank < 0 || sourceBank > 9 || phantomBank < 0 || phantomBank >= Phantom_Module::kBanks) return;
    Phantom_Module::CopyBankToPhantom(sourceBank, phantomBank);
    // The copied bank is saved at once; when it is not written it is cleared.
    if (!Save_Phantom_Bank_As(phantomBank, QString())) Phantom_Module::ClearPhantomBank(phantomBank);
    // The mark is false in both outcomes, since the bank is either on disk or empty.
    Phantom_Module::PhantomBankChg[size_t(phantomBank)] = false;
}

bool Load_Bank_Phantom_As(int phantomBank, const QString&) {
    const QByteArray data = File_Load_As(kBankLoadTitle, bankTypes(), QString(), SysexFile::kLargestFile);
    if (data.size() < 5) return false;
    // The chosen path goes with the data so the phantom loader can record it.
    Phantom_Module::Load_Phantom_Bank(phantomBank, data, FILEMAN_FileName);
    return true;
}

void Drop_File(const QString& path, int, const QString& target, int bank) {
    if (path.isEmpty()) return;
    qint64 largest = 0;
    // Each target has its own read limit; an unknown target returns before anything is read.
    if (target == QLatin1String("ProgEdit")) largest = VEZ_FileL_Module::kLargestSingleProgram;
    else if (target == QLatin1String("BankData")) largest = SysexFile::kLargestFile;
    else if (target == QLatin1String("AllData")) largest = VEZ_FileL_Module::kLargestBankFile;
    else if (target == QLatin1String("Library")) largest = VEZ_FileL_Module::kLargestLibraryImport;
    else return;
    const QByteArray data = ReadChosenFile(path, largest);
    // Files under 10 bytes, or ones that failed to read, are ignored.
    if (data.size() < 10) return;
    if (target == QLatin1String("ProgEdit")) {
        if (VEZ_FileL_Module::IsSingleProgramSize(data.size())) VEZ_FileL_Module::Load_Program_Single_File(data);
    } else if (target == QLatin1String("BankData")) {
        // The result is not used: an invalid bank or a file that is not a whole bank changes
        // nothing.
        loadBankFile(bank, data);
    } else if (target == QLatin1String("AllData")) {
        VEZ_FileL_Module::Load_Synth_All(data);
    } else if (target == QLatin1String("Library")) {
        importPrograms(data);
    }
}

}  // namespace File_Manager
