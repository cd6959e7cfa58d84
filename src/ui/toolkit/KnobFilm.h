#pragma once
#include <QByteArray>
#include <QImage>

// The knob film shared by every knob control: 61 frames of 56 x 56 side by side, frame
// n at (58 n, 0). Cut at start-up from the bundle file "basicrez.dat": 4096 bytes not
// read, then the film picture and its mask picture, 604940 bytes each (a picture file,
// padded). A missing or short file gives a knob drawn in code.
namespace KnobFilm {

constexpr int kFrame = 56;
constexpr int kStride = 58;
constexpr int kFrames = 61;
constexpr int kSkip = 4096;
constexpr int kPieceLength = 604940;

// Frame n drawn in code (transparent background).
QImage drawFrame(int n);
// The whole film drawn in code, and its mask (black where the film is opaque).
QImage drawFilm();
QImage maskOf(const QImage& film);

// Film with the mask applied as transparency (mask black = opaque, white = clear).
QImage decode(const QByteArray& content);
// Builds the content of "basicrez.dat" from a film: the layout decode() reads.
QByteArray encode(const QImage& film);

// Fills KnobFilmImage from the bundle (or the drawn fallback). True when the
// bundle's film was used.
bool Load();
// Has the film cut off the event loop from now on; the next Load() takes it.
void LoadAhead();
// Copies frame n into a 56 x 56 picture (frame clamped to 0..60).
QImage frameAt(int n);

}  // namespace KnobFilm

namespace Additions_Module {
extern QImage KnobFilmImage;   // null until start-up loads it
}
