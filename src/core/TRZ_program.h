#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// One program of the instrument: a block of 1024 bytes whose byte offset is the
// parameter index. Every store copies the whole block; no two records share one.
class TRZ_program {
public:
    static constexpr int kSize = 1024;

    QByteArray Data;         // null until the record gets a block
    bool Dirty = false;
    int64_t mNoteVelocity = 100;

    QString Name() const;
    void SetNameA(const QString& name);
    int Cat();
    void SetCat(int c);
    bool OK();
    QByteArray GetData() const;
    void SetData(const QByteArray& block);
    void CopyFrom(const TRZ_program& source);
    bool Arp_ON() const;
    void TurnOn_Seq();
    void TurnOn_Arp();

    // Byte access that fails (std::out_of_range) on a missing or short block.
    uint8_t byteAt(int index) const;
    void setByte(int index, uint8_t value);
};
