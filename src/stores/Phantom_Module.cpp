#include "stores/Phantom_Module.h"

#include <QFile>

#include "protocol/SysexFile.h"

namespace Phantom_Module {

std::array<std::array<TRZ_program, kSlots>, kBanks> PHANP;
int PhantomBank = 0;
std::array<bool, kBanks> PhantomBankChg{};
std::array<QString, kBanks> PhantomPath;
Seam<PhantomView*()> phantomView{"Phantom_Module::phantomView"};

namespace {
bool validBank(int bank) { return bank >= 0 && bank < kBanks; }

QByteArray readWhole(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
}  // namespace

void InstertInitialPrograms() {
    if (!validBank(PhantomBank)) return;
    PhantomView* v = phantomView();
    if (v) v->setProgramListVisible(false);
    bool filled = false;
    for (int s = 0; s < kSlots; ++s) {
        TRZ_program& p = PHANP[size_t(PhantomBank)][size_t(s)];
        if (p.OK()) continue;
        p = TRZ_program();
        p.INITIALIZE();
        filled = true;
        if (v) v->programRow(s);
    }
    if (filled) PhantomBankChg[size_t(PhantomBank)] = true;
    if (v) v->setProgramListVisible(true);
}

void LogPhantomPath(const QString& path, int bank) {
    if (!validBank(bank)) return;
    PhantomPath[size_t(bank)] = path;
    if (PhantomView* v = phantomView()) v->bankRow(bank);
}

void Load_Phantom_Bank(int bank, const QByteArray& data, const QString& path) {
    if (!validBank(bank)) return;
    const QByteArray bytes = data.size() < 100 ? readWhole(path) : data;
    const QList<QByteArray> records = SysexFile::ProgramRecords(SysexFile::Split(bytes));
    if (records.size() < kSlots) return;
    PhantomView* v = phantomView();
    for (int s = 0; s < kSlots; ++s) {
        TRZ_program p;
        p.SetData(records[s]);
        PHANP[size_t(bank)][size_t(s)] = std::move(p);
        if (v && bank == PhantomBank) v->programRow(s);
    }
    LogPhantomPath(path, bank);
    if (validBank(PhantomBank)) PhantomBankChg[size_t(PhantomBank)] = false;
}

void ClearPhantomBank(int bank) {
    if (!validBank(bank)) return;
    for (auto& p : PHANP[size_t(bank)]) p = TRZ_program();
    PhantomPath[size_t(bank)].clear();
    PhantomBankChg[size_t(bank)] = false;
    if (PhantomView* v = phantomView()) v->bankRow(bank);
}

void Clear() {
    for (auto& bank : PHANP)
        for (auto& p : bank) p = TRZ_program();
    PhantomBank = 0;
    PhantomBankChg.fill(false);
    for (auto& path : PhantomPath) path.clear();
}

}  // namespace Phantom_Module
