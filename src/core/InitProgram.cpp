#include "core/InitProgram.h"

#include <QFile>
#include <cstdio>

#include "params/SoundRows.h"

namespace InitProgram {

QByteArray compiledCopy() {
    QByteArray d(1024, '\0');
    auto set = [&d](int i, int v) { d[i] = static_cast<char>(v); };
    // Start from the bottom of every range, then give the sound a plain, open voice.
    for (int i = 0; i < DA1_Module::kSoundRowCount; ++i) set(i, DA1_Module::SoundRowLimitsOf(i).min);
    set(0, 24);    // oscillator 1 pitch C2
    set(1, 24);    // oscillator 2 pitch C2
    set(2, 127);   // fine tune centre
    set(5, 127);   // pulse widths centred
    set(6, 127);
    set(7, 127);   // oscillator 1 at full level, the rest of the mixer closed
    set(12, 1);    // oscillator 2 follows the keyboard
    set(17, 2);    // pitch-bend range
    set(19, 164);  // low-pass filter open
    set(27, 100);  // program volume
    for (int i : {29, 30, 70, 77, 78, 97, 98, 99, 100, 101, 102, 103}) set(i, 127);  // bipolar amounts at 0
    set(31, 127);  // amplifier envelope amount
    set(37, 64);   // filter envelope decay
    set(38, 64);   // amplifier envelope decay
    set(39, 127);  // sustains full
    set(40, 127);
    set(41, 20);   // short releases
    set(42, 20);
    set(59, 64);   // LFO frequency
    set(87, 120);  // tempo
    set(91, 0);    // arpeggiator off
    set(95, 15);   // sequence of 16 steps
    set(106, 0);   // category "- Not Assigned -"
    const QByteArray name = QByteArray("Basic Program").leftJustified(20, ' ');
    for (int k = 0; k < 20; ++k) d[107 + k] = name[k];
    set(127, 0);
    for (int s = 0; s < 64; ++s) {
        set(128 + s, 60);                // step notes C5, no ties
        set(192 + s, s <= 15 ? 0x80 : 0);  // no notes; bit 7 marks the 16 steps in use
        set(256 + s, 0);                 // no slew
    }
    return d;
}

const QByteArray& BasicProgram_DA1() {
    static const QByteArray content = [] {
        QFile f(":/BasicProgram_DA1.da1_p");
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return f.readAll();
    }();
    return content;
}

const QByteArray& bytes() {
    static const QByteArray chosen = [] {
        const QByteArray& file = BasicProgram_DA1();
        if (file.size() == 1024) return file;
        std::fprintf(stderr,
                     "da1editor: the bundled init program is missing or not 1024 bytes (%lld); "
                     "using the built-in copy\n",
                     static_cast<long long>(file.size()));
        return compiledCopy();
    }();
    return chosen;
}

}  // namespace InitProgram
