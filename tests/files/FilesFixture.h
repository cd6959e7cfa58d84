/*
 * Gives each data-file test a temporary folder as the application path and resets the program
 * banks, libraries, snapshots and send queues before every test. Message boxes, questions and the
 * file dialog are replaced by recorders. Questions return answer, and the dialog hands out answers
 * in order. A test therefore sets these before its call, then checks messages, questions, buttons,
 * dialogs and redrawn. TearDown closes the bank transmitter and removes the hooks so that nothing
 * still points at the fixture once it is gone.
 */
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Orv_FileTypes.h"
#include "files/FileChooser.h"
#include "platform/FileIO.h"
#include "files/VEZ_FileL_Module.h"
#include "midi/MIDI_Module.h"
#include "protocol/BankTransmit.h"
#include "support/SeamFakes.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_Format.h"
#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"
#include "support/VirtualDA1.h"
#include "templates/Seq_Module.h"

// Fresh stores for every data-file test, a temporary folder as the application folder,
// and a file dialog that answers from a list (nothing = Cancel) and records each call.
class FilesTest : public ::testing::Test {
protected:
    // One call to the file dialog, with the arguments it was given.
    struct Dialog {
        FileChooser::Kind kind;
        QString name, types, title, extension;
    };

    // Fake bank grid views; each redraw they receive is recorded in redrawn.
    da1test::FakeBankViews grids;
    da1test::FakeLibrarianViews librarian;

    void SetUp() override {
        Orv_FileTypes::_Initialize();
        // The temporary folder must exist before its path, with a trailing slash, becomes the
        // application path.
        ASSERT_TRUE(dir.isValid());
        Declarations::App_App_Path = dir.path() + QLatin1Char('/');
        // Reset first so that hooks left by an earlier test do not stay installed beside these.
        ProtocolHooks::reset();
        ProtocolHooks::messageBox = [this](const QString& t) { messages << t; };
        ProtocolHooks::askMOK = [this](const QString& q, bool c, bool o, bool n) {
            questions << q;
            // Each of the three button flags becomes one digit, so a question offering only the
            // last two buttons records "011".
            buttons << QString("%1%2%3").arg(c).arg(o).arg(n);
            return answer;
        };
        grids.onRedraw = [this](int b) { redrawn << b; };
        ProtocolHooks::bankViews = &grids;
        ProtocolHooks::librarianViews = &librarian;
        // Answers as the dialog does: a save with a default extension gives the saved name.
        FileChooser::choose = [this](FileChooser::Kind k, const QString& name, const QString& types,
                                     const QString& title, const QString& extension) -> std::optional<QString> {
            dialogs.append({k, name, types, title, extension});
            if (answers.isEmpty()) return std::nullopt;
            // Each call takes the next answer, and with none left it reports Cancel. The answer
            // goes through SavedName with the requested extension, as the real dialog's result
            // would.
            return FileChooser::SavedName(answers.takeFirst(), extension);
        };
        // Every user slot gets 1024 zero bytes and every backup slot an empty program, so a test
        // can tell exactly what a load wrote.
        for (auto& bank : Declaration_Module::EVL_PROG)
            for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));
        for (auto& bank : Declaration_Module::BCK_PROG)
            for (auto& p : bank) p = TRZ_program();
        Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
        PROG_Lib_Module::Clear();
        PROG_Lib_Module::Cur_Cat = 0;
        QSnapShots::Clear();
        Phantom_Module::Clear();
        Seq_Module::Clear();
        VEZ_Format::Clear();
        BankTransmit::instance().Close();
        // Set to −1 so a test can see whether a send set a receive type; the bank-dump sends below
        // set it to 11.
        MIDI_Module::Receive_TYPE = -1;
    }
    void TearDown() override {
        BankTransmit::instance().Close();
        FileChooser::choose.reset();
        ProtocolHooks::reset();
        Declarations::App_App_Path.clear();
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    // Reads with a size limit of 2^40 bytes, far above anything written here.
    QByteArray read(const QString& name) const { return ZZZZZ::Open_File(path(name), qint64(1) << 40); }

    static QByteArray rec(int seed, const QByteArray& name = {}) { return da1test::VirtualDA1::testRecord(seed, name); }
    // Byte 106 of a record holds its category.
    static QByteArray withCategory(QByteArray r, int category) {
        r[106] = char(category);
        return r;
    }
    static QByteArray tagged(const QByteArray& start, const QList<QByteArray>& records, const QByteArray& end) {
        QByteArray out = start;
        for (const QByteArray& r : records) out += r;
        return out + end;
    }
    static QList<QByteArray> records(int count, int seed = 0) {
        QList<QByteArray> out;
        for (int k = 0; k < count; ++k) out << rec(seed + k);
        return out;
    }

    QTemporaryDir dir;
    QStringList messages, questions, buttons;
    // The question recorder returns this; 1 is the OK answer in the bank tests.
    int answer = 1;
    QList<int> redrawn;
    QList<Dialog> dialogs;
    QList<QString> answers;  // paths the dialogs answer, in order; none left = Cancel
};
