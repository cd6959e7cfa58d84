#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "banks/librarian/LibrarianOps.h"
#include "core/AppModel.h"
#include "files/FilesFixture.h"
#include "platform/KeepAside.h"
#include "midi/MIDI_Hooks.h"
#include "protocol/Program_Module.h"
#include "support/SimLink.h"

// The data-file fixture (temporary application folder, answered questions and file
// dialogs) with the simulated instrument on the in-process MIDI link. Banks, library,
// clipboard and instrument hold distinct records, so a lost or doubled program shows.
class LibrarianTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        MIDI_Hooks::resetAll();
        ProtocolHooks::messageBox = [this](const QString& t) { messages << t; };
        Declarations::GONOT = false;
        Declarations::NL = QStringLiteral("\n");
        AppModel::InitCat();
        Declaration_Module::LIVEEDIT = true;
        PROG_Lib_Module::Cur_InBank = 0;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        Program_Module::drag_prg_count = 0;
        Declaration_Module::COPY_PROG_COUNT = 0;
        for (auto& p : Declaration_Module::COPY_PRG) p = TRZ_program();
        for (auto& p : Declaration_Module::drag_prg) p = TRZ_program();
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p) {
                const QByteArray r = rec(1000 + b * 100 + p, QByteArray("Bank ") + QByteArray::number(b * 100 + p));
                Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(r);
                da1.banks[size_t(b)][size_t(p)] = r;
            }
        KeepAside::clear();
        link = std::make_unique<da1test::SimLink>(da1);
    }
    void TearDown() override {
        link.reset();
        Declaration_Module::COPY_PROG_COUNT = 0;
        Program_Module::drag_prg_count = 0;
        FilesTest::TearDown();
    }

    // Library programs with distinct names, appended to a category.
    void fillLibrary(int category, int count, int seed = 5000) {
        for (int i = 0; i < count; ++i) {
            TRZ_program p;
            p.SetData(rec(seed + i, QByteArray("Lib ") + QByteArray::number(seed + i)));
            PROG_Lib_Module::Append(p, category);
        }
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    // Waits until every slot of the bank on the instrument equals the editor's.
    bool instrumentMatches(int bank) {
        return waitFor([&] {
            for (int p = 0; p < 99; ++p)
                if (da1.banks[size_t(bank)][size_t(p)] != Declaration_Module::EVL_PROG[size_t(bank)][size_t(p)].Data)
                    return false;
            return true;
        });
    }
    int programWrites() const {
        int n = 0;
        for (const QByteArray& m : link->sent) n += m.size() == 1184;
        return n;
    }

    da1test::VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
};
