// Writes resources/vorn_user.dat: the five factory banks F1-F5 of 99 neutral programs,
// each a copy of the init program named after its slot ("F1-01 Init").
// Usage: tool_factory_banks [output] [init-record]
//   init-record: a raw 1024-byte program record, or a tagged single-record file
//   (13-byte tag, 1024 bytes, 13-byte tag). Without it the editor's init program is used.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "core/InitProgram.h"
#include "core/TRZ_program.h"
#include "platform/AtomicFile.h"
#include "protocol/FactoryBanks.h"

namespace {
QByteArray initRecord(const QString& path) {
    if (path.isEmpty()) return InitProgram::bytes();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    if (data.size() == 1024) return data;
    if (data.size() == 1024 + 26) return data.mid(13, 1024);
    return {};
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = args.value(1, QStringLiteral("resources/vorn_user.dat"));
    const QByteArray init = initRecord(args.value(2));
    if (init.size() != 1024) {
        std::fprintf(stderr, "init record must be 1024 bytes\n");
        return 1;
    }
    QByteArray payload;
    payload.reserve(FactoryBanks::kPayloadSize);
    for (int bank = 0; bank < 5; ++bank) {
        for (int slot = 0; slot < 99; ++slot) {
            TRZ_program p;
            p.SetData(init);
            p.SetNameA(QStringLiteral("F%1-%2 Init").arg(bank + 1).arg(slot + 1, 2, 10, QLatin1Char('0')));
            payload += p.Data;
        }
    }
    if (!AtomicFile::write(out, FactoryBanks::Wrap(payload))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("wrote %s (%lld payload bytes)\n", qPrintable(out), static_cast<long long>(payload.size()));
    return 0;
}
