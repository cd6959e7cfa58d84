// The librarian's paste of more programs than a bank holds, over a real JACK server to
// the simulated instrument program: the 99 slots that fit arrive byte-exact.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "InstrumentProgram.h"
#include "banks/librarian/LibrarianOps.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "protocol/ProtocolHooks.h"
#include "support/VirtualDA1.h"

namespace {

using e2e::waitUntil;

QByteArray librarianBankDigest(int bank) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& p : Declaration_Module::EVL_PROG[size_t(bank)]) hash.addData(p.Data);
    return hash.result().toHex();
}

TEST(JackLibrarian, PastedProgramsArriveByteExact) {
    e2e::useRealPorts();
    MIDI_IO_Core::instance().reset();
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    MIDI_Module::StartMIDI();
    ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == "Vavede DA-1 ON-LINE"; }, 15000))
        << qPrintable(MIDI_IO_Core::instance().StatText);

    for (int i = 0; i < 120; ++i)
        Declaration_Module::COPY_PRG[size_t(i)].SetData(da1test::VirtualDA1::testRecord(12000 + i));
    Declaration_Module::COPY_PROG_COUNT = 120;
    QStringList asked;
    ProtocolHooks::askMOK = [&](const QString& q, bool, bool, bool) {
        asked << q;
        return 1;
    };
    Librarian::PasteTo_Bank(3, 0, {});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("U-4 P 01  . . . U-4 P 99"));
    for (int p = 0; p < 99; ++p)
        ASSERT_EQ(Declaration_Module::EVL_PROG[3][size_t(p)].Data, Declaration_Module::COPY_PRG[size_t(p)].Data);
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 120);
    // 99 programs at MIDI speed take about 40 s on the wire; a busy machine stretches that.
    EXPECT_TRUE(waitUntil([&] { return instrument.bankDigest(3) == librarianBankDigest(3); }, 240000));

    for (int i = 0; i < 120; ++i) Declaration_Module::COPY_PRG[size_t(i)] = TRZ_program();
    Declaration_Module::COPY_PROG_COUNT = 0;
    ProtocolHooks::reset();
    e2e::leaveRealPorts();
    instrument.stop();
}

}  // namespace
