#include "editor/ModPop.h"

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "editor/EditorWindowOps.h"
#include "editor/ProgramActions.h"
#include "editor/ToolWindows.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "stores/QSnapShots.h"

namespace ModPop {
namespace {

constexpr int kPageBanks = 1, kPageMorpher = 3, kPageGenerator = 4, kPageSequencer = 5, kPageGlobal = 6;
constexpr int kCategories = 26;

bool windowThere() { return EditorWindow::ops.get() != nullptr; }

}  // namespace

void EditorsListMenu(const QString& name) {
    if (name == QLatin1String("Receive")) VEZ_MIDI_Module::Dump_Reqest(6, 0, 0);
    else if (name == QLatin1String("Send")) ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true);
    else if (name == QLatin1String("Write")) EditorTools::windows->show(ToolWindows::WriteProgram);
    else if (name == QLatin1String("Global")) EditorWindow::ops->showPage(kPageGlobal);
    else if (name == QLatin1String("Piano")) EditorTools::windows->show(ToolWindows::Piano);
    else if (name == QLatin1String("Banks")) EditorWindow::ops->showPage(kPageBanks);
    else if (name == QLatin1String("Seq")) EditorWindow::ops->showPage(kPageSequencer);
}

bool EditorsListAvailable(const QString& name) {
    if (name == QLatin1String("Receive") || name == QLatin1String("Send")) return true;
    if (name == QLatin1String("Write")) return EditorTools::windows->has(ToolWindows::WriteProgram);
    if (name == QLatin1String("Piano")) return EditorTools::windows->has(ToolWindows::Piano);
    if (name == QLatin1String("Global") || name == QLatin1String("Banks") || name == QLatin1String("Seq"))
        return windowThere();
    return false;
}

void AccessPRO(int64_t code, int64_t, int64_t) {
    switch (code) {
    case 501: EditorTools::windows->show(ToolWindows::Librarian); break;
    case 503: EditorWindow::ops->showPage(kPageGenerator); break;
    case 505: EditorWindow::ops->showPage(kPageMorpher); break;
    case 506: EditorTools::windows->show(ToolWindows::Snapshots); break;
    case 508: EditorTools::windows->show(ToolWindows::PhantomBanks); break;
    case 800: QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT); break;
    default: break;
    }
}

bool AccessAvailable(int64_t code) {
    switch (code) {
    case 501: return EditorTools::windows->has(ToolWindows::Librarian);
    case 503:
    case 505: return windowThere();
    case 506: return EditorTools::windows->has(ToolWindows::Snapshots);
    case 508: return EditorTools::windows->has(ToolWindows::PhantomBanks);
    case 800: return true;
    default: return false;
    }
}

void ProgramListMenu(int code, int bank, int slot) { EditorPrograms::actions->ProgramListMenu(code, bank, slot); }
bool ProgramActionsAvailable() { return EditorPrograms::actions->available(); }

int64_t SetCategory() {
    std::vector<Declaration_Module::MenuItem> items;
    items.reserve(kCategories);
    for (int i = 0; i < kCategories; ++i) items.push_back({PROG_Lib_Module::CatLabel[size_t(i)], i});
    const int chosen = Declaration_Module::PopUp(std::move(items));
    return (chosen >= 0 && chosen < kCategories) ? chosen : -1;
}

void CommandCode(int code, int, int) {
    switch (code) {
    case 70: EditorsListMenu(QStringLiteral("Send")); break;
    case 71: EditorsListMenu(QStringLiteral("Receive")); break;
    case 99: EditorsListMenu(QStringLiteral("Banks")); break;
    case 104: EditorsListMenu(QStringLiteral("Write")); break;
    case 106: EditorsListMenu(QStringLiteral("Global")); break;
    case 200: EditorsListMenu(QStringLiteral("Piano")); break;
    case 991: EditorsListMenu(QStringLiteral("Seq")); break;
    case 503:
    case 505:
    case 508:
    case 800: AccessPRO(code, 0, 0); break;
    default:
        if (code >= 1000 && code <= 1020) EditorWindow::ops->arrangeVoice(code - 1000);
        break;
    }
}

}  // namespace ModPop
