/*
 * Gives each toolkit test a fixture with a known starting state. SetUp saves the replaceable hooks
 * it is about to override, wires the toolkit into the model and replaces the clock. It also fills
 * every bank slot with a zeroed program named from its position. TearDown restores those hooks and
 * clears the three runners. spy() connects a lambda to any signal and records each emission's
 * arguments as QVariants. choose() builds a pop-up runner that records the menu it was shown and
 * returns a fixed answer.
 */
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>
#include <QString>

#include "banks/library/PROG_Lib_Module.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Seams.h"
#include "protocol/ModuleNew.h"
#include "ui/toolkit/ToolkitHooks.h"

// Counts a signal's emissions and keeps their arguments (a small QSignalSpy).
struct Spy {
    // One entry per emission; each inner list holds that emission's arguments in signal order.
    QList<QList<QVariant>> calls;
    int count() const { return int(calls.size()); }
    const QList<QVariant>& at(int i) const { return calls.at(i); }
};

// Resets the hooks and the shared state the controls touch, and fills the bank
// store with named programs ("B<bank>P<program>").
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitHooks::reset();
        // These states are taken before wireModelHooks replaces the hooks, so TearDown puts back
        // the values from before wiring rather than the toolkit's own.
        savedPopup = Declaration_Module::PopupMenuHook.state();
        savedAsk = ProtocolHooks::askMOK.state();
        toolkit::wireModelHooks();
        AppModel::InitCat();
        savedWrite = Declaration_Module::SendWriteProgram.state();
        savedTicks = AppModel::Ticks.state();
        // every click comes long after the last one unless a test says otherwise
        AppModel::Ticks = [this] { return tick += 1000; };
        AppModel::DB_X = AppModel::DB_Y = -100;
        AppModel::m_Ticks = 0;
        for (int b = 0; b < Declaration_Module::kBanks; ++b)
            for (int p = 0; p < Declaration_Module::kPrograms; ++p) {
                TRZ_program& pr = Declaration_Module::EVL_PROG[b][p];
                // The data is zero-filled at the full program size, so only the name differs
                // between slots; bank 6 slot 5, for example, is named B6P5 and shows padded to 20
                // characters.
                pr.SetData(QByteArray(TRZ_program::kSize, '\0'));
                pr.SetNameA(QStringLiteral("B%1P%2").arg(b).arg(p));
            }
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        // The leading blanks are deliberate: the rename dialog is expected to show "Edit Sound"
        // trimmed, the write dialog the full padded name.
        Declaration_Module::EVL_EDIT.SetNameA(QStringLiteral("  Edit Sound"));
        // Cleared so a question test can tell a fresh answer from one left by an earlier test.
        Declaration_Module::OKSelect = 0;
    }
    void TearDown() override {
        ToolkitHooks::reset();
        // Dispatch installs a lambda that captures a local object, so the hook is cleared here
        // before a later test could call through it.
        ModuleNew::CommandDispatch.reset();
        Declaration_Module::SendWriteProgram.restore(savedWrite);
        Declaration_Module::PopupMenuHook.restore(savedPopup);
        ProtocolHooks::askMOK.restore(savedAsk);
        AppModel::Ticks.restore(savedTicks);
        // An empty runner selects the real pop-up, dialog or drag path, which
        // DialogsAnsweredThroughTheRealExec relies on.
        toolkit::setPopupRunner({});
        toolkit::setModalRunner({});
        toolkit::setDragRunner({});
    }

    // The lambda's parameters come from the signal's own, and each argument is wrapped with
    // QVariant::fromValue. Each Spy is heap-allocated and owned by spies, so the returned
    // reference stays valid when later spies make the vector grow.
    template <class O, class S, class... A>
    Spy& spy(O* object, void (S::*signal)(A...)) {
        spies.push_back(std::make_unique<Spy>());
        Spy* s = spies.back().get();
        QObject::connect(object, signal, [s](A... a) { s->calls.append(QList<QVariant>{QVariant::fromValue(a)...}); });
        return *s;
    }
    std::vector<std::unique_ptr<Spy>> spies;

    // Pop-up runner that records the entries and answers a fixed tag (or none).
    toolkit::PopupRunner choose(std::optional<int> tag) {
        return [this, tag](const QList<toolkit::MenuEntry>& e, const QPoint&) {
            lastMenu = e;
            ++menus;
            return tag;
        };
    }
    decltype(Declaration_Module::SendWriteProgram)::State savedWrite;
    decltype(AppModel::Ticks)::State savedTicks;
    decltype(Declaration_Module::PopupMenuHook)::State savedPopup;
    decltype(ProtocolHooks::askMOK)::State savedAsk;
    int64_t tick = 0;
    QList<toolkit::MenuEntry> lastMenu;
    int menus = 0;
};
