/*
 * Applies a stored program's layer, or one parameter group, to the edit buffer and sends the
 * result after a delay. Take changes EVL_EDIT at once. Arm restarts a single-shot timer, so
 * repeated Arm calls within kSendDelayMs end in one Send. Send transmits a copy of the edit
 * buffer, then resends each locked value as the editor showed it before the send, and emits Sent
 * and LockRestored. FlushPending sends early when a send is waiting and also runs when the program
 * quits.
 */
#include "generators/patchmaker/PatchMakerCore.h"

#include <algorithm>

#include "core/Declaration_Module.h"
#include "midi/MidiOutQueue.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ModuleNew.h"
#include "protocol/ZZZZZ.h"

namespace {

// Only banks 0..9 count, with a program index inside EVL_PROG and data of the full size.
bool isStoredProgram(int64_t bank, int64_t program) {
    return bank >= 0 && bank <= 9 && program >= 0 && program < Declaration_Module::kPrograms &&
           Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)].Data.size() == TRZ_program::kSize;
}

// An out-of-range group gives empty text, which leaves a gap in the hover texts.
QString lowerGroupName(int64_t group) {
    if (group < 0 || group >= Zuruzov_DA1_Module::kGroupNames) return {};
    return Zuruzov_DA1_Module::GrpName[size_t(group)].toLower();
}

}  // namespace

PatchMakerCore::PatchMakerCore(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSendDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &PatchMakerCore::Send);
    // A quit ends the program without closing the window: changes waiting for the send
    // still reach the instrument, so it keeps the sound the editor shows.
    MidiOutQueue::instance().atQuit(this, [this] { FlushPending(); });
}

// Group 0 replaces the whole layer. Any other group is clamped to -1..1000 before Fun_SetGroup, so
// 5 stays 5 and 2000 becomes 1000. Nothing changes when the source is not stored or the edit
// buffer lacks full-size data.
bool PatchMakerCore::Take(int64_t group, int64_t bank, int64_t program) {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (!isStoredProgram(bank, program) || edit.Data.size() != TRZ_program::kSize) return false;
    const TRZ_program& source = Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)];
    if (group == 0)
        edit.Fun_SetLayer(source);
    else
        edit.Fun_SetGroup(int(std::clamp<int64_t>(group, -1, 1000)), source);
    return true;
}

void PatchMakerCore::Arm() { m_timer.start(); }

// Sends only while a send is waiting, and stops the timer first so its timeout cannot fire a
// second Send.
void PatchMakerCore::FlushPending() {
    if (!m_timer.isActive()) return;
    m_timer.stop();
    Send();
}

// Nothing is restored while Locked is unset. Each locked value is clamped to its lock's range
// before sending, so a shown 140 with a max of 127 goes out as 127, and that clamped value is what
// LockRestored reports.
void PatchMakerCore::Send() {
    m_timer.stop();
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (edit.Data.size() != TRZ_program::kSize) return;
    // What the editor shows before this send carries the changes.
    std::array<int64_t, kLocks.size()> shown{};
    for (size_t k = 0; k < kLocks.size(); ++k) shown[k] = Zuruzov_DA1_Module::ParV[size_t(kLocks[k].index)].xValue;
    const TRZ_program copy = edit;
    ZZZZZ::Send_Edit_Program(copy, true);
    emit Sent();
    for (size_t k = 0; k < kLocks.size(); ++k) {
        const LockedValue& l = kLocks[k];
        if (!Locked || !Locked(l.index)) continue;
        const int value = int(std::clamp<int64_t>(shown[k], l.min, l.max));
        ModuleNew::SendParamChange(1, l.index, l.kind, l.nrpn, value, true);
        emit LockRestored(l.index, value);
    }
}

// Group 0 names the whole voice; any other group names the lowered group and the layer.
QString PatchMakerCore::HoverText(int64_t group, const QString& layer, const QString& bankProg, const QString& name) {
    if (group == 0) return QStringLiteral("Replace current Voice with the Voice form: ") + bankProg + " " + name;
    return QStringLiteral("Replace ") + lowerGroupName(group) + QStringLiteral(" group with paramers from voice ") + layer +
           " " + bankProg + " " + name;
}

QString PatchMakerCore::TakenText(int64_t group, const QString& bankProg, const QString& name) {
    if (group == 0) return QStringLiteral("Replace with Voice  form: ") + bankProg + " " + name;
    return QStringLiteral("Replace ") + lowerGroupName(group) + QStringLiteral(" group  with parameters from  ") +
           bankProg + " " + name;
}

// Gives an empty name for a location that holds no stored program.
QString PatchMakerCore::SourceName(int64_t bank, int64_t program) {
    if (!isStoredProgram(bank, program)) return {};
    return Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)].Name();
}
