#include "core/TRZ_program.h"

#include <stdexcept>

uint8_t TRZ_program::byteAt(int index) const {
    if (index < 0 || index >= Data.size()) throw std::out_of_range("program byte out of range");
    return static_cast<uint8_t>(Data[index]);
}

void TRZ_program::setByte(int index, uint8_t value) {
    if (index < 0 || index >= Data.size()) throw std::out_of_range("program byte out of range");
    Data[index] = static_cast<char>(value);
}

QString TRZ_program::Name() const {
    if (Data.size() < 127) throw std::out_of_range("program has no name bytes");
    return QString::fromLatin1(Data.constData() + 107, 20);
}

void TRZ_program::SetNameA(const QString& name) {
    if (Data.size() < 127) throw std::out_of_range("program has no name bytes");
    QByteArray text = name.toLatin1() + QByteArray(20, ' ');
    for (int k = 0; k < 20; ++k) Data[107 + k] = text[k];
}

int TRZ_program::Cat() {
    int c = byteAt(106);
    if (c > 25) {
        setByte(106, 0);
        c = 0;
    }
    return c;
}

void TRZ_program::SetCat(int c) { setByte(106, c > 25 ? 0 : static_cast<uint8_t>(c & 0xFF)); }

bool TRZ_program::OK() {
    if (Data.isNull()) Data = QByteArray("", 0);
    return Data.size() == kSize;
}

QByteArray TRZ_program::GetData() const { return QByteArray(Data.constData(), Data.size()); }

void TRZ_program::SetData(const QByteArray& block) { Data = QByteArray(block.constData(), block.size()); }

void TRZ_program::CopyFrom(const TRZ_program& source) {
    if (source.Data.isNull()) throw std::invalid_argument("source program has no block");
    if (&source == this) return;
    SetData(source.Data);
}

bool TRZ_program::Arp_ON() const { return byteAt(91) > 0; }
void TRZ_program::TurnOn_Seq() { setByte(91, 0); }
void TRZ_program::TurnOn_Arp() { setByte(91, 1); }
