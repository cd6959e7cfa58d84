#include "files/VEZ_FileL_Module.h"

#include "core/Declarations.h"
#include "platform/FileIO.h"
#include "platform/KeepAside.h"
#include "protocol/FactoryBanks.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/TransferCommands.h"

namespace VEZ_FileL_Module {

const QByteArray& kBankStartTag = FactoryBanks::kStartTag;
const QByteArray& kBankEndTag = FactoryBanks::kEndTag;

namespace {
using Declaration_Module::EVL_PROG;

bool& bankFilesPending() {
    static bool pending = false;
    return pending;
}

QString userFilePath() { return Declarations::App_App_Path + Declaration_Module::Data_User_File_Name(); }
QString factoryFilePath() { return Declarations::App_App_Path + Declaration_Module::Data_Factory_File_Name(); }

bool preload(const QByteArray& contents, int firstBank) {
    for (int b = firstBank; b < firstBank + 5; ++b)
        for (auto& p : EVL_PROG[size_t(b)]) p = TRZ_program();
    QByteArrayView payload = FactoryBanks::RecordPayloadView(kBankStartTag, kBankEndTag, contents);
    const bool usable = payload.size() == kUserBanksSize;
    if (!usable) payload = FactoryBanks::DefaultPayload();
    for (int b = firstBank; b < firstBank + 5; ++b) {
        const qsizetype from = (b - firstBank) * qsizetype(kProgBankLen);
        Load_Synth_Bank_Data(EVL_PROG, b, from < payload.size() ? payload.sliced(from, std::min<qsizetype>(kProgBankLen, payload.size() - from)) : QByteArrayView());
    }
    // Without usable default data a slot would hold no program at all; give it the
    // init program so every view and save finds a whole record.
    for (int b = firstBank; b < firstBank + 5; ++b)
        for (auto& p : EVL_PROG[size_t(b)])
            if (p.Data.size() != TRZ_program::kSize) p.INITIALIZE();
    return usable;
}

bool holdsBanks(const QByteArray& contents) {
    return FactoryBanks::RecordPayloadView(kBankStartTag, kBankEndTag, contents).size() == kUserBanksSize;
}

// Reads one bank file at start-up; a file that is there but not usable is kept aside,
// and its banks get the default data.
void loadAtStart(const QString& path, bool (*load)(const QByteArray&)) {
    const KeepAside::Contents file = KeepAside::read(path, kLargestBankFile, holdsBanks);
    load(file.found == KeepAside::Found::Read ? file.data : QByteArray());
}

// The records of five banks, optionally between the bank tags, built in one buffer.
QByteArray formatBanks(int firstBank, bool tagged) {
    QByteArray out;
    out.reserve(kUserBanksSize + (tagged ? 2 * kBankStartTag.size() : 0));
    if (tagged) out += kBankStartTag;
    for (int b = firstBank; b < firstBank + 5; ++b)
        for (const auto& p : EVL_PROG[size_t(b)]) {
            if (p.Data.isNull()) p.GetData();  // a slot without a record fails before any file is touched
            out += p.Data;
        }
    if (tagged) out += kBankEndTag;
    return out;
}

}  // namespace

QByteArray GET_DATA_FROM_FILE(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    return FactoryBanks::TagPayload(startTag, endTag, data);
}

QByteArray GetRecords(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    return FactoryBanks::RecordPayload(startTag, endTag, data);
}

bool IsWholeTaggedFile(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    const qsizetype records = data.size() - startTag.size() - endTag.size();
    return records >= 0 && records % TRZ_program::kSize == 0 && data.startsWith(startTag) && data.endsWith(endTag);
}

void Load_Synth_Bank_Data(Declaration_Module::BankStore& banks, int bank, QByteArrayView data) {
    FactoryBanks::LoadBank(banks, bank, data);
}

bool PreLoad_Factory(const QByteArray& contents) { return preload(contents, 5); }
bool PreLoad_App(const QByteArray& contents) { return preload(contents, 0); }

void DeferBankFilesAtStart() { bankFilesPending() = true; }
bool BankFilesPending() { return bankFilesPending(); }

void LoadBankFilesAtStart() {
    bankFilesPending() = false;
    loadAtStart(factoryFilePath(), &PreLoad_Factory);
    loadAtStart(userFilePath(), &PreLoad_App);
}

QByteArray FormatUser() { return formatBanks(0, false); }
QByteArray FormatFactory() { return formatBanks(5, false); }
QByteArray Save_Synth_All_Banks() { return formatBanks(0, true); }
QByteArray Save_Synth_Factory_Banks() { return formatBanks(5, true); }

bool Save_Synth(const QString& path, bool) { return ZZZZZ::Save_Settings(path, Save_Synth_All_Banks()); }
bool Save_Factory(const QString& path) { return ZZZZZ::Save_Settings(path, Save_Synth_Factory_Banks()); }

bool PreSave_App() {
    if (bankFilesPending()) return true;
    Declaration_Module::BULL = ZZZZZ::Save_Settings(userFilePath(), Save_Synth_All_Banks());
    return Declaration_Module::BULL;
}

bool PreSave_Factory() {
    if (bankFilesPending()) return true;
    return ZZZZZ::Save_Settings(factoryFilePath(), Save_Synth_Factory_Banks());
}

void Load_Synth_All(const QByteArray& contents) {
    const QByteArray payload = GetRecords(kBankStartTag, kBankEndTag, contents);
    if (payload.size() != kUserBanksSize) return;
    Load_Synth_Data(payload);
    const int answer = ProtocolHooks::askMOK
                           ? ProtocolHooks::askMOK(QStringLiteral("Send User Program Banks to Vavede DA-1?"), false,
                                                   true, true)
                           : 0;
    if (answer == 1) Window_Menus::Menu_Transmit_All_user();
}

void Load_Synth_Data(const QByteArray& payload) {
    if (payload.size() != kUserBanksSize) return;
    for (int b = 0; b < 5; ++b) {
        TRZ_program fresh;
        for (int p = 0; p < 99; ++p) {
            fresh.Data = payload.sliced(b * kProgBankLen + p * 1024, 1024);
            EVL_PROG[size_t(b)][size_t(p)] = fresh;
        }
    }
    for (int b = 0; b < 5; ++b) UpdateBanks(b);
}

void UpdateBanks(int bank) { ProtocolHooks::updateBanks(bank); }

}  // namespace VEZ_FileL_Module
