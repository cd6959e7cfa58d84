#pragma once
#include <QByteArray>

// The init program: a neutral sound that INITIALIZE loads into a record.
namespace InitProgram {

// Built in code: every sound byte inside its range, name "Basic Program", category 0,
// 120 BPM, arpeggiator off, a 16-step empty sequence. The bundle file is made from it.
QByteArray compiledCopy();

// The bundle file "BasicProgram_DA1.da1_p", read on first use and kept for the run
// ("" when it is missing).
const QByteArray& BasicProgram_DA1();

// What INITIALIZE uses: the bundle file when it holds 1024 bytes, else the compiled
// copy (said once on stderr).
const QByteArray& bytes();

}  // namespace InitProgram
