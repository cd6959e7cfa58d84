#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

// A key zone shown on a miniature keyboard of the 128 MIDI notes, 25 pixels per
// octave: the keyboard dark, the keys of the zone bright. A plain object with its own
// picture; its host asks it to paint at the host's scale.
class ZoneKeyClass_V {
public:
    int64_t KeyL = 0;
    int64_t KeyR = 0;
    int64_t mValueR = 0;
    int64_t mValueL = 0;
    QString LorR;
    int64_t Width = 269;
    int64_t Height = 18;
    int64_t Top = 0;
    int64_t Left = 0;
    bool Visible = false;
    QImage ImageX;

    virtual ~ZoneKeyClass_V() = default;

    virtual void Set_KeyZone(int64_t low, int64_t high, QPainter* g, float scale);
    virtual void Constructor(int64_t left, int64_t top, int64_t width, int64_t height, bool visible);
    virtual void Paint(QPainter* g, float scale);
    virtual bool IsMe(int64_t x, int64_t y) const;

    void MakeZones();

    // Left edge of a key and the width of the bright part for the present zone.
    static int64_t keyLeft(int64_t key);
    static int64_t keyRight(int64_t key);
};
