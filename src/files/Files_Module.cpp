/*
 * Maps a file-type code to a FileType and a read limit, runs that code's dialog through
 * SetFileDial and ShowMeOpen, and passes the bytes on. F_LOAD hands the bytes read to the code's
 * reader; F_SAVE hands a writer's bytes to the save dialog. State passes through globals:
 * SetFileDial sets DefExt, FILEMANDialogTitle and FILEMANFileName before ShowMeOpen reads them.
 * F_SAVE puts its bytes in FILEMANData before SetFileDial writes them, and an open leaves the
 * bytes read there for F_LOAD. The File menu functions at the end fix the code and target.
 */
#include "files/Files_Module.h"

#include <array>

#include "core/Declaration_Module.h"
#include "core/Orv_FileTypes.h"
#include "files/FileChooser.h"
#include "files/File_Manager.h"
#include "files/VEZ_FileL_Module.h"
#include "protocol/SysexFile.h"
#include "templates/Seq_Module.h"

namespace VEZ_FileL_Module {
QString FILEMANFileName;
QString FILEMANDialogTitle;
}  // namespace VEZ_FileL_Module

namespace Files_Module {

QByteArray FILEMANData;
QString DefExt;

namespace {
using VEZ_FileL_Module::FILEMANDialogTitle;
using VEZ_FileL_Module::FILEMANFileName;

// Only codes 6, 12, 15, 16 and 17 have a type; any other code gives nullptr, which makes
// SetFileDial answer false.
FileType* typeOf(int code) {
    switch (code) {
    case 6: return Orv_FileTypes::TRZ_AllData();
    case 12: return Orv_FileTypes::TRZ_SequencerTemplates();
    case 15: return Orv_FileTypes::RawSysex();
    case 16: return Orv_FileTypes::TRZ_ArpTemplates();
    case 17: return Orv_FileTypes::TRZ_FilterTemplates();
    default: return nullptr;
    }
}

// Codes 12, 16, 17 and any unknown code share the templates limit.
qint64 largestOf(int code) {
    switch (code) {
    case 6: return VEZ_FileL_Module::kLargestBankFile;
    case 15: return SysexFile::kLargestFile;
    default: return VEZ_FileL_Module::kLargestTemplates;
    }
}
}  // namespace

bool CheckExtensions(const QString& text) {
    static const std::array<const char*, 8> own = {".syx",      ".TRZ_program", ".vorn_bank", ".vorn_lib",
                                                   ".vorn_arp", ".vorn_filter", ".vorn_seq",  ".vorn_synth"};
    // Whole-string, case-sensitive match: ".SYX" or "syx" is not one of them.
    for (const char* e : own)
        if (text == QLatin1String(e)) return true;
    return false;
}

QByteArray Load_File(const QString& path, qint64 maxBytes) { return File_Manager::ReadChosenFile(path, maxBytes); }

bool ShowMeOpen(int kind, FileType* type, const QString& name) {
    // A kind other than 1 or 2, or no type, answers false without a dialog.
    if ((kind != 1 && kind != 2) || !type) return false;
    const FileChooser::Kind k = kind == 2 ? FileChooser::Kind::Save : FileChooser::Kind::Open;
    // A saved file keeps one of the editor's extensions, so it can be opened again; the
    // dialog adds it before it asks whether to replace a file of that name.
    const QString extension = kind == 2 ? DefExt : QString();
    const std::optional<QString> path = FileChooser::choose(k, name, type->FilterText(), FILEMANDialogTitle, extension);
    if (!path || path->isEmpty()) return false;
    // The path is stored only on a choice; a cancel leaves FILEMANFileName holding the name
    // SetFileDial put there.
    FILEMANFileName = *path;
    return true;
}

bool SetFileDial(int code, int kind, const QString& name) {
    FileType* type = typeOf(code);
    if (!type || (kind != 1 && kind != 2)) return false;
    // The type's Extensions becomes the default extension ShowMeOpen passes to a save dialog.
    DefExt = type->Extensions;
    FILEMANFileName = name;
    if (kind == 2) {
        FILEMANDialogTitle = QStringLiteral("Save ") + type->Name + QStringLiteral(" As");
        if (!ShowMeOpen(2, type, name)) return false;
        // The bytes written are the ones F_SAVE placed in FILEMANData before calling.
        return File_Manager::WriteChosenFile(FILEMANFileName, FILEMANData);
    }
    FILEMANDialogTitle = QStringLiteral("Load ") + type->Name;
    // Emptied before the open, so a cancel leaves no bytes from an earlier file.
    FILEMANData = QByteArray();
    if (!ShowMeOpen(1, type, QString())) return false;
    // A file that cannot be read still answers true, with FILEMANData empty.
    FILEMANData = Load_File(FILEMANFileName, largestOf(code));
    return true;
}

void F_LOAD(int code, const QString& name, int target) {
    if (!SetFileDial(code, 1, name)) return;
    const QByteArray data = FILEMANData;
    // Under 10 bytes, a cancel included, no reader runs.
    if (data.size() < 10) return;
    switch (code) {
    case 6: VEZ_FileL_Module::Load_Synth_All(data); break;
    case 12: VEZ_FileL_Module::Load_Sequencer_Templates(data); break;
    case 16: VEZ_FileL_Module::Load_Arp_Templates(data); break;
    case 17: VEZ_FileL_Module::Load_Flt_Templates(data); break;
    case 15:
        // For any other target the raw SysEx bytes stay in FILEMANData for the caller.
        if (target == 98) VEZ_FileL_Module::LoadSysexFileToBanks(data);
        break;
    default: break;
    }
}

bool F_SAVE(int code, const QString& name) {
    // Cleared first, so a save refused before its dialog leaves no stale path.
    FILEMANFileName.clear();
    QByteArray contents;
    switch (code) {
    case 6: contents = VEZ_FileL_Module::Save_Synth_All_Banks(); break;
    case 12:
        // An empty template list answers false before any dialog opens.
        if (Seq_Module::SEQ_COL_count == 0) return false;
        contents = VEZ_FileL_Module::Save_Sequencer_Templates();
        break;
    case 16:
        if (Seq_Module::ARP_COL_count == 0) return false;
        contents = VEZ_FileL_Module::Save_Arp_Templates();
        break;
    case 17:
        if (Seq_Module::FLT_COL_count == 0) return false;
        contents = VEZ_FileL_Module::Save_Flt_Templates();
        break;
    case 15: contents = VEZ_FileL_Module::SaveAllBanksasSysexFile(); break;
    default: return false;
    }
    // A writer that builds nothing gets no dialog.
    if (contents.isEmpty()) return false;
    FILEMANData = contents;
    return SetFileDial(code, 2, name);
}

void FileLoadAllData() { F_LOAD(6, QString(), 0); }
void FileSaveAllData() { F_SAVE(6, QString()); }
void FileLoadSysexFile() { F_LOAD(15, QString(), 98); }
void FileSaveAllDataAsSysex() { F_SAVE(15, QString()); }
void LoadProgramBank(int index) { File_Manager::Load_Single_Bank_As(index, QString()); }
void SaveProgramBank(int index) {
    // The suggested name is one-based: index 0 suggests "Vavede DA-1 Bank U1".
    File_Manager::Save_Single_Bank_As(index, QStringLiteral("Vavede DA-1 Bank U") + QString::number(index + 1));
}
// The bank and slot given are not read by actions 15 and 12.
void LoadSingleProgram() { File_Manager::ProgramFileAction(15, 0, 0); }
void SaveSingleProgram() { File_Manager::ProgramFileAction(12, 0, 0); }

}  // namespace Files_Module
