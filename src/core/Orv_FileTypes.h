#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The nine kinds of document the editor reads and writes. Dialogs take their name
// filters from these objects and drop targets test extensions against them.
class FileType {
public:
    QString Name;
    QString Extensions;   // with the leading point, e.g. ".vorn_prg"
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // Filter text for open and save dialogs ("Name (*.ext)"); the first call
    // registers the type.
    QString FilterText();
    bool registered() const { return m_registered; }
    bool matches(const QString& fileName) const;

private:
    bool m_registered = false;
};

// Types joined in order as the Qt name filters of one dialog:
// "Name1 (*.ext1);;Name2 (*.ext2)"; a third and further types chain on.
QString operator+(FileType& a, FileType& b);
QString operator+(const QString& filters, FileType& b);

namespace Orv_FileTypes {

FileType* TRZ_SingleProgram();
FileType* TRZ_MainSettings();
FileType* TRZ_ProgramBank();
FileType* TRZ_Library();
FileType* RawSysex();
FileType* TRZ_AllData();
FileType* TRZ_SequencerTemplates();
FileType* TRZ_FilterTemplates();
FileType* TRZ_ArpTemplates();

// Builds the nine types (once, at process start).
void _Initialize();
const std::vector<FileType*>& pAllFileTypes();

void registerType(const FileType& t);

// Registered types as the platform keeps them (name and extensions), for checks.
const QStringList& registrations();

}  // namespace Orv_FileTypes
