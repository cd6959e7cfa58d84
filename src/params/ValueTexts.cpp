// Value texts: the instrument's vocabulary for every value-text kind. Total for
// any value: a value without a text gives the empty text, never a fault.
#include <QStringList>

#include "params/Zuruzov_DA1_Module.h"

namespace Zuruzov_DA1_Module {

namespace {

// Decimal text of a wide number, so that offsets never overflow at the extremes.
QString wideText(__int128 r) {
    // Values that fit in int64 use QString::number; only larger magnitudes take the digit loop
    // below.
    if (r >= INT64_MIN && r <= INT64_MAX)
        return QString::number(static_cast<qint64>(r));
    const bool negative = r < 0;
    // Negating in unsigned form gives the magnitude without signed overflow.
    auto u = negative ? -static_cast<unsigned __int128>(r) : static_cast<unsigned __int128>(r);
    QString digits;
    // Digits are prepended lowest first, e.g. 9223372036854775808 gets its final "8" first.
    do {
        digits.prepend(QChar(static_cast<char16_t>(u'0' + static_cast<int>(u % 10))));
        u /= 10;
    } while (u != 0);
    return negative ? QStringLiteral("-") + digits : digits;
}

// The sum is taken in 128 bits, so INT64_MIN with offset -127 still prints its exact value.
QString offsetText(int64_t v, int64_t offset) { return wideText(static_cast<__int128>(v) + offset); }

template <size_t N>
QString fromList(const char* const (&list)[N], int64_t v) {
    // Negative and past-the-end values give the empty text, and valueMenu in ValueMenus.cpp stops
    // its menu at the first such value.
    if (v < 0 || v >= static_cast<int64_t>(N))
        return QString();
    return QString::fromLatin1(list[v]);
}

// Note name and octave: 0 gives C0, 60 gives C5. Notes are never negative.
QString noteName(int64_t v) {
    static const char* const kNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                         "F#", "G",  "G#", "A",  "A#", "B"};
    if (v < 0)
        return QString();
    // The octave is v/12 and the name is the rest, e.g. 61 gives octave 5, index 1, "C#5". The
    // negative check keeps the index within 0..11.
    const int64_t octave = v / 12;
    return QString::fromLatin1(kNames[v - 12 * octave]) + QString::number(octave);
}

}  // namespace

QString ValDes_arpmode(int64_t v) {
    static const char* const k[] = {"Up", "Down", "Up + Down", "Random", "Assign"};
    return fromList(k, v);
}

QString ValDes_arpTimeSig(int64_t v) {
    static const char* const k[] = {"Half Note",   "1/4 Note",  "1/8 D",     "1/8 Full",
                                    "1/8 Swing",   "1/8 Triplet", "1/16 Full", "1/16 Swing",
                                    "1/16 Triplet", "1/32"};
    return fromList(k, v);
}

QString ValDes_DlyTmSync(int64_t v) {
    static const char* const k[] = {"64th", "32nd", "32nd.",       "16th", "16th.", "8th",
                                    "8th.", "1/4",  "Dotted 1/4.", "1/2",  "1/2.",  "Whole"};
    return fromList(k, v);
}

QString ValDes_GlideMode(int64_t v) {
    static const char* const k[] = {"FixRate", "FixTime", "FixRate A", "FixTime A"};
    return fromList(k, v);
}

QString ValDes_LfoFrqSync(int64_t v) {
    // With the LFO sync switch off the frequency is the plain number.
    if (ParV[61].xValue == 0)
        return offsetText(v, 0);
    struct Band {
        int64_t upTo;  // last value of the band
        const char* text;
    };
    static const Band kBands[] = {
        {13, "32 Qrtr"},   {27, "16 Qrtr"},   {41, "8 Qrtr"},    {55, "6 Qrtr"},
        {69, "4 Qrtr"},    {84, "3 Qrtr "},   {97, "1/2 Note"},  {111, "1 Dot"},
        {125, "1"},        {139, "1 Trip"},   {153, "8  Dot"},   {167, "8th"},
        {181, "8th Trip"}, {195, "16th Dot"}, {209, "16th"},     {223, "16th Trip"},
        {237, "32nd"},
    };
    // Bands are tried in ascending upTo order and the first match wins, e.g. 20 passes 13 and
    // stops at 27, giving "16 Qrtr". The table must stay sorted, and negative values land in the
    // first band.
    for (const Band& b : kBands)
        if (v <= b.upTo)
            return QString::fromLatin1(b.text);
    // Every value above 237 falls through to here.
    return QStringLiteral("32nd Trip");
}

QString ValDes_LfoShape(int64_t v) {
    static const char* const k[] = {"Triangle", "Rev. Saw", "Sawtooth", "Square", "Random"};
    return fromList(k, v);
}

QString ValDes_OscShape(int64_t v) {
    static const char* const k[] = {
        "Off",          "Sawtooth",     "Super Saw",   "Pulse",        "Triangle",
        "Sine",         "Tines",        "Mellow",      "Church",       "Muted",
        "Nasal",        "Boing",        "Gothic",      "Ahhh",         "Shrill",
        "Ohhhh",        "Buzzzz",       "Meh",         "Super Tines",  "Super Mellow",
        "Super Church", "Super Muted",  "Super Nasal", "Super Boing",  "Super Gothic",
        "Super Ahhh",   "Super Shrll",  "Super Ohhh",  "SuperBuzzz",   "SuperMeh",
        "Red Noise",    "White Noise",  "Violet Noise"};
    return fromList(k, v);
}

QString ValDes_OscWaveLR(int64_t v) {
    static const char* const k[] = {"Tines", "Mellow", "Church", "Muted",  "Nasal",  "Boing",
                                    "Gothic", "Ahhh",  "Shrill", "Ohhhh", "Buzzzz", "Meh"};
    return fromList(k, v);
}

QString ValDes_PitchBR(int64_t v) {
    if (v == 0)
        return QStringLiteral("OFF");
    // 1..11 give semitones and 12 gives the octave; anything past 12 has no text, so a kind-16
    // menu ends at 12.
    if (v >= 1 && v <= 11)
        return QString::number(v) + QStringLiteral(" Semitones");
    if (v == 12)
        return QStringLiteral("1 Octave");
    return QString();
}

QString ValDes_uKeyAss(int64_t v) {
    static const char* const k[] = {"Low Note", "High Note", "Last Note", "Paraphonic"};
    return fromList(k, v);
}

QString ValDes_GateSource(int64_t v) {
    static const char* const k[] = {"Keyboard", "Ext Audio", "CV 1", "CV 2", "CV 3", "CV 4"};
    return fromList(k, v);
}

QString ValDes_PlayMode(int64_t v) {
    static const char* const k[] = {"Normal", "Step", "Play Once"};
    return fromList(k, v);
}

QString ValDes_PlaySource(int64_t v) {
    static const char* const k[] = {"Sequencer", "Key", "Ext In", "CV 1", "CV 2", "CV 3", "CV 4"};
    return fromList(k, v);
}

QString ValDes_KeyMode(int64_t v) {
    static const char* const k[] = {"Low",        "High",        "Last",
                                    "Low Retrig", "High Retrig", "Last Retrig"};
    return fromList(k, v);
}

QString ValDes_FX1(int64_t v) {
    static const char* const k[] = {"OFF", "BB DELAY", "DISTORT", "RING MOD"};
    return fromList(k, v);
}

QString ValDes_FX2(int64_t v) {
    static const char* const k[] = {"OFF", "CHORUS", "PHASER H", "PHASER L", "PHASER M"};
    return fromList(k, v);
}

// The four effect parameter kinds show the plain number.
QString ValDes_FX1_Par1(int64_t v) { return offsetText(v, 0); }
QString ValDes_FX1_Par2(int64_t v) { return offsetText(v, 0); }
QString ValDes_FX2_Par1(int64_t v) { return offsetText(v, 0); }
QString ValDes_FX2_Par2(int64_t v) { return offsetText(v, 0); }

QString Val_Des_BBDSync(int64_t v) {
    static const char* const k[] = {"64th", "32nd", "1/32D", "16th", "1/16D", "8th",
                                    "8thD", "Qrtr", "QrtrD", "Half", "HalfD", "Whole"};
    return fromList(k, v);
}

// Dispatches on the value-text kind; a kind without a case gives the empty text for every value.
QString SndValDes(int64_t kind, int64_t v) {
    switch (kind) {
    case 0: return offsetText(v, 0);
    case 2: return ValDes_arpmode(v);
    case 3: {
        static const char* const k[] = {"1 Octave", "2 Octaves", "3 Octaves"};
        return fromList(k, v);
    }
    // Only 0..3 are worded, so a kind-4 menu offers just those four values.
    case 4: return v < 4 ? offsetText(v, 0) : QString();
    case 5: return ValDes_arpTimeSig(v);
    // Every value gets a text here, so a kind-6 menu runs to its upper bound.
    case 6: return offsetText(v, 0) + QStringLiteral(" bpm");
    case 7: return ValDes_Destination(v);
    case 8: return ValDes_DlyTmSync(v);
    case 9: return ValDes_GlideMode(v);
    case 10: return ValDes_LfoFrqSync(v);
    case 11: return ValDes_LfoShape(v);
    case 12:
        // Two- and three-state switches: 0 off, 1 on, anything else no text.
        if (v == 0)
            return QStringLiteral("OFF");
        if (v == 1)
            return QStringLiteral("ON");
        return QString();
    case 13: return noteName(v);
    case 14: return ValDes_OscShape(v);
    case 15: return ValDes_OscWaveLR(v);
    case 16: return ValDes_PitchBR(v);
    case 17: return ValDes_Sources(v);
    case 19: return ValDes_uKeyAss(v);
    case 20:
        if (v == 0)
            return QStringLiteral("1 Voice");
        // The count shown is v+1, e.g. 1 gives "2 Voices" and 5 gives "6 Voices".
        if (v >= 1 && v <= 5)
            return QString::number(v + 1) + QStringLiteral(" Voices");
        if (v == 6)
            return QStringLiteral("Chord");
        return QString();
    // Centred on 127: 127 shows 0 and 0 shows -127.
    case 21: return offsetText(v, -127);
    // Centred on 50: 50 shows 0 and 0 shows -50.
    case 22: return offsetText(v, -50);
    // Centred on 64: 64 shows 0 and 127 shows 63.
    case 23: return offsetText(v, -64);
    case 24: return ValDes_GateSource(v);
    case 25:
        // Serial and parallel shares of the filter mix.
        return QStringLiteral("S: ") + wideText(127 - static_cast<__int128>(v)) +
               QStringLiteral(" P: ") + offsetText(v, 0);
    case 26: {
        static const char* const k[] = {"Flt 1", "Filt 2", " F1 + F2", "Osc Split"};
        return fromList(k, v);
    }
    case 27: {
        static const char* const k[] = {"Long", "Short"};
        return fromList(k, v);
    }
    case 28: return ValDes_PlayMode(v);
    case 29: return ValDes_PlaySource(v);
    case 30: {
        static const char* const k[] = {"Forward", "Reverse"};
        return fromList(k, v);
    }
    // Counted from 1: 0 shows "1".
    case 31: return offsetText(v, 1);
    case 32: return ValDes_KeyMode(v);
    case 40: return ValDes_FX1(v);
    case 41: return ValDes_FX2(v);
    case 55:
        if (v == 0)
            return QStringLiteral("TRI");
        if (v == 127)
            return QStringLiteral("SAW");
        if (v == 254)
            return QStringLiteral("PULSE");
        // Values other than the three named points are centred on 127, e.g. 200 shows 73 and 10
        // shows -117.
        return offsetText(v, -127);
    case 420: return ValDes_FX1_Par1(v);
    case 421: return ValDes_FX1_Par2(v);
    case 422: return ValDes_FX2_Par1(v);
    case 423: return ValDes_FX2_Par2(v);
    // This kind uses the same index-into-list rule as the other list kinds.
    case 4201: return Val_Des_BBDSync(v);
    default: return QString();
    }
}

}  // namespace Zuruzov_DA1_Module
