#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>

// The printed legend of the instrument's panel: section frames and names, the
// captions of the controls that do not draw their own, and the labels beside the
// LEDs of the LED lists, all at the places where the group panels and the LED lists
// take their pieces of the panel artwork.
namespace ParamArtwork {

// The piece of the panel artwork that the panel of group g shows as its background
// (empty for a group without a panel). The header's panels take theirs from the top
// rows, the voice page's from 100 rows down.
QRect pieceOf(int64_t g);

// Prints the legend over the plain panel artwork handed over (a copy is made only
// when it is shared); the LED lists' places get the unlit LED picture.
QImage withLegend(QImage plain, const QImage& unlitLed);

}  // namespace ParamArtwork
