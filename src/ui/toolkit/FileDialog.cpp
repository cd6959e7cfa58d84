/*
 * Picks a file to open or save, through a chooser function held in a function-local static or,
 * when that is empty, through a non-native QFileDialog run modally. chooseFile checks the static
 * first; setFileChooser replaces it, and ScopedFileChooser swaps one in for its lifetime and puts
 * the previous one back when destroyed. The dialog's filters come from dialogFilters, which for an
 * open of several types puts a combined filter first. On a save, SaveNameDialog turns the chosen
 * name into FileChooser::SavedName's result before accepting.
 */
#include "ui/toolkit/FileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "ui/toolkit/Seams.h"

namespace toolkit {
namespace {

// The static is built on first use; an empty std::function means no chooser is installed, so
// chooseFile runs the real dialog.
FileChooserFn& chooser() {
    static FileChooserFn c;
    return c;
}

QStringList patternsOf(const QString& filter) {
    // Only a parenthesised group at the very end counts: "Raw SysEx Data (*.syx)" captures
    // "*.syx", split on spaces with empty parts dropped; a filter without trailing parentheses
    // gives an empty list.
    static const QRegularExpression inParens(QStringLiteral("\\(([^)]*)\\)\\s*$"));
    const QRegularExpressionMatch m = inParens.match(filter);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

QString nameOf(const QString& filter) {
    // Cuts at the last '(' so parentheses inside the name stay: "Raw SysEx Data (*.syx)" gives
    // "Raw SysEx Data"; with no '(' the whole filter is trimmed.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    return (open < 0 ? filter : filter.left(open)).trimmed();
}

// A save dialog that, given a default extension, turns the chosen name into the one the
// file will be written under before it accepts, so that its question whether to replace
// an existing file is asked about that file.
class SaveNameDialog : public QFileDialog {
public:
    explicit SaveNameDialog(const QString& defaultExtension) : m_extension(defaultExtension) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        // The rewrite is skipped for open dialogs, an empty extension, an empty selection or a
        // directory, so accepting a folder still goes through the base accept unchanged.
        if (acceptMode() == AcceptSave && !m_extension.isEmpty() && !chosen.isEmpty() && !chosen.first().isEmpty() &&
            !QFileInfo(chosen.first()).isDir()) {
            const QString saved = FileChooser::SavedName(chosen.first(), m_extension);
            if (saved != chosen.first()) {
                // The name box keeps its text on selectFile while it has the focus.
                QWidget* focused = focusWidget();
                // The focus is given back afterwards so typing goes on in the same box.
                if (focused) focused->clearFocus();
                selectFile(saved);
                if (focused) focused->setFocus();
            }
        }
        // The base accept runs after the rewrite, so its overwrite question and selectedFiles both
        // see the saved name.
        QFileDialog::accept();
    }

private:
    QString m_extension;
};

std::optional<QString> runDialog(FileKind kind, const QString& suggestedName, const QString& fileTypes,
                                 const QString& title, const QString& defaultExtension) {
    // An empty extension turns the rewrite in accept off for open dialogs.
    SaveNameDialog dialog(kind == FileKind::Save ? defaultExtension : QString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setNameFilters(dialogFilters(kind, fileTypes));
    if (kind == FileKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const auto suffixOf = [](const QString& filter) { return filterExtension(filter).mid(1); };
        // The default suffix follows the current filter: "Raw SysEx Data (*.syx)" gives "syx", and
        // a filter with no "*.ext" pattern gives an empty suffix; the connection keeps it in step
        // when the user picks another filter.
        dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString& f) { dialog.setDefaultSuffix(suffixOf(f)); });
        if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    runModal(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // A cancel, or an accepted dialog with no name, both answer nullopt.
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return QFileInfo(files.first()).absoluteFilePath();
}

}  // namespace

QStringList dialogFilters(FileKind kind, const QString& fileTypes) {
    QStringList filters = fileTypes.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (kind == FileKind::Open && filters.size() > 1) {
        QStringList names, patterns;
        for (const QString& f : filters) {
            names << nameOf(f);
            patterns << patternsOf(f);
        }
        filters.prepend(names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                        QLatin1Char(')'));
    }
    return filters;
}

QString filterExtension(const QString& filter) {
    const QStringList patterns = patternsOf(filter);
    if (patterns.isEmpty() || !patterns.first().startsWith(QStringLiteral("*."))) return {};
    return patterns.first().mid(1);
}

std::optional<QString> chooseFile(FileKind kind, const QString& suggestedName, const QString& fileTypes,
                                  const QString& title, const QString& defaultExtension) {
    if (chooser()) return chooser()(kind, suggestedName, fileTypes, title, defaultExtension);
    return runDialog(kind, suggestedName, fileTypes, title, defaultExtension);
}

void setFileChooser(FileChooserFn c) { chooser() = std::move(c); }

ScopedFileChooser::ScopedFileChooser(FileChooserFn c) : m_previous(chooser()) { chooser() = std::move(c); }
ScopedFileChooser::~ScopedFileChooser() { chooser() = std::move(m_previous); }

}  // namespace toolkit
