#pragma once
#include <QImage>

// The printed legend of the instrument's panel: section frames and names, the
// captions of the controls that do not draw their own, and the labels beside the
// LEDs of the LED lists, all at the places where the group panels and the LED lists
// take their pieces of the panel artwork.
namespace ParamArtwork {

// Prints the legend over the plain panel artwork handed over (a copy is made only
// when it is shared); the LED lists' places get the unlit LED picture.
QImage withLegend(QImage plain, const QImage& unlitLed);

}  // namespace ParamArtwork
