#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>
#include <QString>

#include "core/Declaration_Module.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/ToolkitHooks.h"

// Counts a signal's emissions and keeps their arguments (a small QSignalSpy).
struct Spy {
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
        for (int b = 0; b < Declaration_Module::kBanks; ++b)
            for (int p = 0; p < Declaration_Module::kPrograms; ++p) {
                TRZ_program& pr = Declaration_Module::EVL_PROG[b][p];
                pr.SetData(QByteArray(TRZ_program::kSize, '\0'));
                pr.SetNameA(QStringLiteral("B%1P%2").arg(b).arg(p));
            }
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        Declaration_Module::EVL_EDIT.SetNameA(QStringLiteral("  Edit Sound"));
        Declaration_Module::OKSelect = 0;
    }
    void TearDown() override {
        ToolkitHooks::reset();
        toolkit::setPopupRunner({});
        toolkit::setModalRunner({});
        toolkit::setDragRunner({});
    }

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
    QList<toolkit::MenuEntry> lastMenu;
    int menus = 0;
};
