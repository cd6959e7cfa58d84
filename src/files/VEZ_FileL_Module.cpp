#include "files/VEZ_FileL_Module.h"

#include <QFile>

#include "core/Declarations.h"
#include "core/InitProgram.h"
#include "platform/FileIO.h"

namespace VEZ_FileL_Module {

const QByteArray kBankStartTag("Rozav12 Data>");
const QByteArray kBankEndTag("<Rozav12 Data");

Seam<void(int)> UpdateBanks{"VEZ_FileL_Module::UpdateBanks"};

QByteArray GET_DATA_FROM_FILE(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    const qsizetype s = data.indexOf(startTag);
    if (s < 0 || startTag.isEmpty()) return {};
    const qsizetype e = data.indexOf(endTag, 14);
    if (e < 0 || e <= s) return {};
    const qsizetype begin = s + startTag.size();
    if (e < begin) return {};
    return data.mid(begin, e - begin);
}

const QByteArray& DefaultBankData() {
    static const QByteArray content = [] {
        QFile f(":/vorn_user.dat");
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return f.readAll();
    }();
    return content;
}

void Load_Synth_Bank_Data(Declaration_Module::BankStore& banks, int bank, const QByteArray& data) {
    if (bank < 0 || bank >= Declaration_Module::kBanks) return;
    if (data.size() < 1024) return;
    QByteArray filled = data;
    const QByteArray first = data.left(1024);
    while (filled.size() < kProgBankLen) filled += first;
    for (int p = 0; p < 99; ++p) {
        TRZ_program fresh;
        fresh.SetData(filled.mid(p * 1024, 1024));
        banks[bank][p] = fresh;
    }
    UpdateBanks(bank);
}

namespace {

void preload(const QByteArray& contents, int firstBank) {
    auto& store = Declaration_Module::EVL_PROG;
    for (int b = firstBank; b < firstBank + 5; ++b)
        for (int p = 0; p < 99; ++p) store[b][p] = TRZ_program();
    QByteArray payload = GET_DATA_FROM_FILE(kBankStartTag, kBankEndTag, contents);
    if (payload.size() != kUserBanksSize) payload = GET_DATA_FROM_FILE(kBankStartTag, kBankEndTag, DefaultBankData());
    for (int b = firstBank; b < firstBank + 5; ++b)
        Load_Synth_Bank_Data(store, b, payload.mid((b - firstBank) * kProgBankLen, kProgBankLen));
    // Without usable default data a slot would hold no program at all; give it the
    // init program so every view and save finds a whole record.
    for (int b = firstBank; b < firstBank + 5; ++b)
        for (int p = 0; p < 99; ++p)
            if (store[b][p].Data.size() != TRZ_program::kSize) store[b][p].INITIALIZE();
}

QByteArray formatBanks(int firstBank) {
    QByteArray out;
    out.reserve(kUserBanksSize);
    for (int b = firstBank; b < firstBank + 5; ++b)
        for (int p = 0; p < 99; ++p) out += Declaration_Module::EVL_PROG[b][p].GetData();
    return out;
}

}  // namespace

void PreLoad_Factory(const QByteArray& contents) { preload(contents, 5); }
void PreLoad_App(const QByteArray& contents) { preload(contents, 0); }

QByteArray FormatUser() { return formatBanks(0); }
QByteArray FormatFactory() { return formatBanks(5); }
QByteArray Save_Synth_All_Banks() { return kBankStartTag + FormatUser() + kBankEndTag; }
QByteArray Save_Synth_Factory_Banks() { return kBankStartTag + FormatFactory() + kBankEndTag; }

bool Save_Synth(const QString& path, bool) { return ZZZZZ::Save_Settings(path, Save_Synth_All_Banks()); }
bool Save_Factory(const QString& path) { return ZZZZZ::Save_Settings(path, Save_Synth_Factory_Banks()); }

bool PreSave_App() {
    Declaration_Module::BULL = Save_Synth(Declarations::App_App_Path + Declaration_Module::Data_User_File_Name(), true);
    return Declaration_Module::BULL;
}

bool PreSave_Factory() {
    return Save_Factory(Declarations::App_App_Path + Declaration_Module::Data_Factory_File_Name());
}

}  // namespace VEZ_FileL_Module
