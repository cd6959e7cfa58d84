#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "files/FileChooser.h"

// The editor's one file dialog: every open and save dialog goes through chooseFile.
//
//   kind           FileChooser::Kind::Open or ::Save
//   suggestedName  the file name a save dialog offers ("" none); open dialogs ignore it
//   fileTypes      Qt name filters, as Orv_FileTypes gives them
//                  ("Vavede AS Program (*.vorn_prg);;Raw SysEx Data (*.syx)")
//   title          the dialog's title
//   defaultExtension  for a save, the extension FileChooser::SavedName gives the chosen
//                  name ("" none)
//
// Answers the absolute path chosen, or nothing when the user cancelled. An open dialog
// with several types first offers them all at once; a save dialog adds the chosen
// type's extension to a name typed without one, and with a default extension answers
// the saved name, which its question whether to replace an existing file is about.
//
// Tests install a chooser that answers a path or nothing (ScopedFileChooser); without
// one the real QFileDialog runs through toolkit::runModal.
namespace toolkit {

using FileKind = FileChooser::Kind;

std::optional<QString> chooseFile(FileKind kind, const QString& suggestedName, const QString& fileTypes,
                                  const QString& title = QString(), const QString& defaultExtension = QString());

using FileChooserFn =
    std::function<std::optional<QString>(FileKind, const QString& suggestedName, const QString& fileTypes,
                                         const QString& title, const QString& defaultExtension)>;
void setFileChooser(FileChooserFn chooser);  // an empty chooser restores the dialog

class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooserFn chooser);
    ~ScopedFileChooser();
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;

private:
    FileChooserFn m_previous;
};

// The name filters a dialog shows for fileTypes (see above), and the extension of one
// filter ("Raw SysEx Data (*.syx)" gives ".syx"; "" when it has none).
QStringList dialogFilters(FileKind kind, const QString& fileTypes);
QString filterExtension(const QString& filter);

}  // namespace toolkit
