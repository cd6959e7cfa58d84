#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <QElapsedTimer>

#include "core/Orv_FileTypes.h"
#include "ui/toolkit/FileDialog.h"

using toolkit::FileKind;

TEST(FileDialog, FiltersFromTheDocumentTypes) {
    Orv_FileTypes::_Initialize();
    const QString types = *Orv_FileTypes::TRZ_SingleProgram() + *Orv_FileTypes::RawSysex();
    EXPECT_EQ(toolkit::dialogFilters(FileKind::Save, types),
              QStringList({"Vavede AS Program (*.vorn_prg)", "Raw SysEx Data (*.syx)"}));
    EXPECT_EQ(toolkit::dialogFilters(FileKind::Open, types),
              QStringList({"Vavede AS Program, Raw SysEx Data (*.vorn_prg *.syx)", "Vavede AS Program (*.vorn_prg)",
                           "Raw SysEx Data (*.syx)"}));
    EXPECT_EQ(toolkit::dialogFilters(FileKind::Open, Orv_FileTypes::RawSysex()->FilterText()),
              QStringList{"Raw SysEx Data (*.syx)"});
    EXPECT_EQ(toolkit::filterExtension("Raw SysEx Data (*.syx)"), ".syx");
    EXPECT_EQ(toolkit::filterExtension("Anything (*)"), "");
}

TEST(FileDialog, TestsAnswerWithAPathOrCancel) {
    QList<QString> seen;
    {
        toolkit::ScopedFileChooser chooser([&](FileKind k, const QString& name, const QString& types,
                                               const QString& title) -> std::optional<QString> {
            seen << QStringLiteral("%1|%2|%3|%4").arg(int(k)).arg(name, types, title);
            if (k == FileKind::Open) return std::nullopt;
            return QStringLiteral("/tmp/x.syx");
        });
        EXPECT_EQ(toolkit::chooseFile(FileKind::Save, "Pad", "Raw SysEx Data (*.syx)", "Save"), "/tmp/x.syx");
        EXPECT_FALSE(toolkit::chooseFile(FileKind::Open, "", "Raw SysEx Data (*.syx)", "Load").has_value());
    }
    EXPECT_EQ(seen, QStringList({"1|Pad|Raw SysEx Data (*.syx)|Save", "0||Raw SysEx Data (*.syx)|Load"}));
}

// The shipping dialog, answered by a timer: a save adds the type's extension to a
// typed name, an open returns the chosen file, Escape cancels.
TEST(FileDialog, TheRealDialogAnsweredByATimer) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The dialog lists its folder a moment after it opens and accepts only a listed
    // file: the answer is tried again until the dialog closes (cancelled after 20 s).
    const auto answerWith = [folder](const QString& text, bool accept, QString* title) {
        auto* timer = new QTimer;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(timer, &QTimer::timeout, [=] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QFileDialog*>(w);
                if (!d || !d->isVisible()) continue;
                *title = d->windowTitle();
                if (!accept || clock->elapsed() > 20000) {
                    d->reject();
                } else {
                    d->setDirectory(folder);
                    d->selectFile(text);
                    // While it has the focus the name box keeps its text on selectFile:
                    // type the name there as a user would.
                    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(text);
                    QMetaObject::invokeMethod(d, "accept");
                }
                if (!d->isVisible()) timer->deleteLater();
                return;
            }
        });
        timer->start(50);
    };
    QString title;
    answerWith("Bank U1", true, &title);
    const auto saved = toolkit::chooseFile(FileKind::Save, "Suggested", "Vavede AS  Program Bank (*.vorn_bank);;Raw SysEx Data (*.syx)",
                                           "Save Vavede DA-1 Program Bank");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, dir.path() + "/Bank U1.vorn_bank");
    EXPECT_EQ(title, "Save Vavede DA-1 Program Bank");

    QFile f(dir.path() + "/one.syx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    answerWith("one.syx", true, &title);
    EXPECT_EQ(toolkit::chooseFile(FileKind::Open, "", "Raw SysEx Data (*.syx)", "Load Raw SysEx Data"),
              dir.path() + "/one.syx");
    answerWith("", false, &title);
    EXPECT_FALSE(toolkit::chooseFile(FileKind::Open, "", "Raw SysEx Data (*.syx)", "Load").has_value());
}
