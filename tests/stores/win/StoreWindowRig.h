#pragma once
// What the phantom bank and snapshot window tests share: the simulated instrument on
// the MIDI layer, the edit-dump hooks, an empty program clipboard, and the pop-up menu
// seam recording each menu and answering with menuAnswer.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "midi/MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/Seams.h"

namespace storetest {

struct StoreWindowRig {
    da1test::VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
    QList<QList<toolkit::MenuEntry>> menus;
    std::optional<int> menuAnswer;

    void setUp(bool queuedLink) {
        Declaration_Module::COPY_PROG_COUNT = 0;
        Declaration_Module::LIVEEDIT = true;
        Declarations::GONOT = false;
        link = std::make_unique<da1test::SimLink>(da1, queuedLink);
        ProgramHooks::sendSysex = [](const QByteArray& m) { MIDI_Module::Send_sysex(m); };
        ProgramHooks::formatEditDump = [](const TRZ_program& p) { return ZZZZZ::Format_TRZ_program_Edit(p); };
        toolkit::setPopupRunner([this](const QList<toolkit::MenuEntry>& entries, const QPoint&) {
            menus << entries;
            return menuAnswer;
        });
    }
    void tearDown() {
        toolkit::setPopupRunner({});
        for (auto& p : Declaration_Module::COPY_PRG) p = TRZ_program();
        Declaration_Module::COPY_PROG_COUNT = 0;
        link.reset();
        ProgramHooks::resetDefaults();
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
};

}  // namespace storetest
