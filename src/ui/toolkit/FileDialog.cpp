#include "ui/toolkit/FileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "ui/toolkit/Seams.h"

namespace toolkit {
namespace {

FileChooserFn& chooser() {
    static FileChooserFn c;
    return c;
}

QStringList patternsOf(const QString& filter) {
    static const QRegularExpression inParens(QStringLiteral("\\(([^)]*)\\)\\s*$"));
    const QRegularExpressionMatch m = inParens.match(filter);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

QString nameOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    return (open < 0 ? filter : filter.left(open)).trimmed();
}

std::optional<QString> runDialog(FileKind kind, const QString& suggestedName, const QString& fileTypes,
                                 const QString& title) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setNameFilters(dialogFilters(kind, fileTypes));
    if (kind == FileKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const auto suffixOf = [](const QString& filter) { return filterExtension(filter).mid(1); };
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
                                  const QString& title) {
    if (chooser()) return chooser()(kind, suggestedName, fileTypes, title);
    return runDialog(kind, suggestedName, fileTypes, title);
}

void setFileChooser(FileChooserFn c) { chooser() = std::move(c); }

ScopedFileChooser::ScopedFileChooser(FileChooserFn c) : m_previous(chooser()) { chooser() = std::move(c); }
ScopedFileChooser::~ScopedFileChooser() { chooser() = std::move(m_previous); }

}  // namespace toolkit
