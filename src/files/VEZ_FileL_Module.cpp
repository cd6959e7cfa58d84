#include "files/VEZ_FileL_Module.h"

#include <array>
#include <chrono>
#include <future>
#include <memory>

#include "core/Declarations.h"
#include "platform/BundleData.h"
#include "platform/FileIO.h"
#include "platform/HelperThreads.h"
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

// Five banks unpacked from a bank file's contents, or from the default bank data when
// the contents are not usable. Touches nothing else: a reader thread may make it.
struct Unpacked {
    std::unique_ptr<std::array<FactoryBanks::Bank, 5>> banks = std::make_unique<std::array<FactoryBanks::Bank, 5>>();
    std::array<bool, 5> filled{};  // the bank got records
    bool usable = false;           // from the contents
};

Unpacked unpack(QByteArrayView contents, QByteArrayView defaults) {
    Unpacked u;
    QByteArrayView payload = FactoryBanks::RecordPayloadView(kBankStartTag, kBankEndTag, contents);
    u.usable = payload.size() == kUserBanksSize;
    if (!u.usable) payload = defaults;
    for (int b = 0; b < 5; ++b) {
        const qsizetype from = b * qsizetype(kProgBankLen);
        if (from < payload.size())
            u.filled[size_t(b)] = FactoryBanks::FillBank(
                (*u.banks)[size_t(b)], payload.sliced(from, std::min<qsizetype>(kProgBankLen, payload.size() - from)));
    }
    return u;
}

// Puts five unpacked banks in place from firstBank on.
bool apply(Unpacked u, int firstBank) {
    for (int b = 0; b < 5; ++b) {
        auto& bank = EVL_PROG[size_t(firstBank + b)];
        bank = std::move((*u.banks)[size_t(b)]);
        // Without usable default data a slot would hold no program at all; give it the
        // init program so every view and save finds a whole record.
        for (auto& p : bank)
            if (p.Data.size() != TRZ_program::kSize) p.INITIALIZE();
        if (u.filled[size_t(b)]) ProtocolHooks::updateBanks(firstBank + b);
    }
    return u.usable;
}

bool preload(const QByteArray& contents, int firstBank) {
    return apply(unpack(contents, FactoryBanks::DefaultPayload()), firstBank);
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

// A bank file read and unpacked by the reader thread, to be taken in here.
struct ReadAhead {
    ZZZZZ::FileRead file;
    Unpacked banks;
};
struct BothAhead {
    ReadAhead factory, user;
};
std::future<BothAhead>& readAhead() {
    static std::future<BothAhead> f;
    return f;
}

// Takes in a file the reader read: judged (and kept aside when it is bad) as a file
// read here would be; its banks came from it, or from the default data when not usable.
void takeIn(const QString& path, ReadAhead& got, int firstBank) {
    const bool usable = got.banks.usable;
    KeepAside::judge(path, std::move(got.file), [usable](const QByteArray&) { return usable; });
    apply(std::move(got.banks), firstBank);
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

void Load_Synth_Bank_Data(Declaration_Module::BankStore& banks, int bank, QByteArrayView data) {
    FactoryBanks::LoadBank(banks, bank, data);
}

bool PreLoad_Factory(const QByteArray& contents) { return preload(contents, 5); }
bool PreLoad_App(const QByteArray& contents) { return preload(contents, 0); }

void DeferBankFilesAtStart() { bankFilesPending() = true; }
bool BankFilesPending() { return bankFilesPending(); }

void LoadBankFilesAtStart() {
    // A read already under way is waited for and taken in.
    if (readAhead().valid()) {
        readAhead().wait();
        if (bankFilesPending() && TakeBankFilesAtStart()) return;
        if (readAhead().valid()) readAhead().get();
    }
    bankFilesPending() = false;
    loadAtStart(factoryFilePath(), &PreLoad_Factory);
    loadAtStart(userFilePath(), &PreLoad_App);
}

void ReadBankFilesAhead() {
    if (!bankFilesPending()) return;
    if (readAhead().valid()) readAhead() = {};  // of an earlier start-up, never taken in
    // Paths and the bundle's default bank data are fetched here (the data shared, not
    // copied); the reader only reads and unpacks.
    auto read = std::make_shared<std::packaged_task<BothAhead()>>([factory = factoryFilePath(),
                                                                   user = userFilePath(),
                                                                   bundle = _x_vorn_user::vorn_user()] {
        const QByteArrayView defaults = FactoryBanks::RecordPayloadView(kBankStartTag, kBankEndTag, bundle);
        auto readOne = [defaults](const QString& path) {
            ReadAhead r;
            r.file = ZZZZZ::ReadFile(path, kLargestBankFile);
            r.banks = unpack(r.file.status == ZZZZZ::ReadStatus::Read ? QByteArrayView(r.file.data) : QByteArrayView(),
                             defaults);
            return r;
        };
        BothAhead both;
        both.factory = readOne(factory);
        both.user = readOne(user);
        return both;
    });
    std::future<BothAhead> both = read->get_future();
    // Not started (no thread to be had, or before the menu bar exists): the files are
    // read where they are taken in.
    if (HelperThreads::start([read] { (*read)(); })) readAhead() = std::move(both);
}

bool TakeBankFilesAtStart() {
    std::future<BothAhead>& ahead = readAhead();
    if (!bankFilesPending()) {
        if (ahead.valid()) ahead.get();  // a start-up read done meanwhile: the reader's is not wanted
        return true;
    }
    if (!ahead.valid()) {
        LoadBankFilesAtStart();
        return true;
    }
    // Waits a moment so as not to spin the event loop while the reader works.
    if (ahead.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) return false;
    BothAhead both = ahead.get();
    bankFilesPending() = false;
    takeIn(factoryFilePath(), both.factory, 5);
    takeIn(userFilePath(), both.user, 0);
    return true;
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
