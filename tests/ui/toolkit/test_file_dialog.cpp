#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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
                                               const QString& title,
                                               const QString& extension) -> std::optional<QString> {
            seen << QStringLiteral("%1|%2|%3|%4|%5").arg(int(k)).arg(name, types, title, extension);
            if (k == FileKind::Open) return std::nullopt;
            return QStringLiteral("/tmp/x.syx");
        });
        EXPECT_EQ(toolkit::chooseFile(FileKind::Save, "Pad", "Raw SysEx Data (*.syx)", "Save", ".syx"), "/tmp/x.syx");
        EXPECT_FALSE(toolkit::chooseFile(FileKind::Open, "", "Raw SysEx Data (*.syx)", "Load").has_value());
    }
    EXPECT_EQ(seen, QStringList({"1|Pad|Raw SysEx Data (*.syx)|Save|.syx", "0||Raw SysEx Data (*.syx)|Load|"}));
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

// A save given a default extension writes "Banks.v2" as "Banks.v2.vorn_synth": the
// dialog's question whether to replace a file must be about that file, and "No" keeps
// it; a name that already ends in the extension is kept as typed.
TEST(FileDialog, ASaveAsksAboutTheFileItWillWrite) {
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("Banks.v2", "other file");
    put("Banks.v2.vorn_synth", "older banks");
    const QString types = "Vavede AS  All Banks Data (*.vorn_synth)";
    const QString folder = dir.path();

    // Types the name and accepts, answers the question with `reply` (recording its
    // text), and cancels the dialog when it is still open after the answer. Kept until
    // the dialog has returned.
    const auto drive = [folder](const QString& typed, QMessageBox::StandardButton reply, QStringList* questions) {
        auto owned = std::make_unique<QTimer>();
        QTimer* timer = owned.get();
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        auto typedIn = std::make_shared<bool>(false);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(timer, &QTimer::timeout, [=] {
            QFileDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    *questions << box->text();
                    *answered = true;
                    box->button(reply)->click();
                    return;
                }
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
            }
            if (!dialog) return;
            if (*answered || clock->elapsed() > 20000) {
                dialog->reject();
            } else if (!*typedIn) {
                *typedIn = true;
                dialog->setDirectory(folder);
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(typed);
                // Queued, so that the timer keeps running while the question waits.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        timer->start(50);
        return owned;
    };
    const auto save = [&] { return toolkit::chooseFile(FileKind::Save, "", types, "Save", ".vorn_synth"); };

    QStringList questions;
    auto driver = drive("Banks.v2", QMessageBox::No, &questions);
    EXPECT_FALSE(save().has_value());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("Banks.v2.vorn_synth already exists.")) << qPrintable(questions[0]);

    questions.clear();
    driver = drive("Banks.v2", QMessageBox::Yes, &questions);
    EXPECT_EQ(save(), dir.filePath("Banks.v2.vorn_synth"));
    EXPECT_EQ(questions.size(), 1);

    questions.clear();
    driver = drive("New.v2", QMessageBox::Yes, &questions);
    EXPECT_EQ(save(), dir.filePath("New.v2.vorn_synth"));
    driver = drive("Kept.vorn_synth", QMessageBox::Yes, &questions);
    EXPECT_EQ(save(), dir.filePath("Kept.vorn_synth"));
    EXPECT_TRUE(questions.isEmpty()) << "no file of either name: nothing to ask";
}
