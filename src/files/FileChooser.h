#pragma once
#include <QString>
#include <optional>

#include "platform/Seam.h"

// The editor's one file dialog as the data files reach it. Start-up points it at
// toolkit::chooseFile; model tests answer it with a path or nothing.
namespace FileChooser {

enum class Kind { Open, Save };

// Answers the absolute path the user chose, or nothing when the dialog was cancelled.
// fileTypes is a Qt name filter list ("Name (*.ext);;Name (*.ext)"). A save given a
// default extension ("" none) answers SavedName of the path the user chose: the
// dialog makes that name before it asks whether to replace an existing file.
extern Seam<std::optional<QString>(Kind kind, const QString& suggestedName, const QString& fileTypes,
                                   const QString& title, const QString& defaultExtension)>
    choose;

// The name a save with a default extension writes: the path as chosen when its last
// characters (as many as the extension has) are one of the editor's own extensions,
// else the path with the default extension appended ("Banks.v2" becomes
// "Banks.v2.vorn_synth").
QString SavedName(const QString& path, const QString& defaultExtension);

}  // namespace FileChooser
