#pragma once
#include <QImage>

// Pictures made in memory that is mapped with all its pages in place. Memory touched
// for the first time costs a page fault per 4 KB; on a virtual machine each fault is
// slow enough that filling a 1280 x 900 picture took tens of milliseconds of the
// start-up. Mapped whole, the same picture takes about one.
namespace MappedMemory {

// Pictures smaller than this come from the ordinary allocator.
constexpr qsizetype kLeastBytes = 64 * 1024;

// A new picture of the given size and format with every pixel zero (transparent or
// black); a null picture for an empty size.
QImage image(int width, int height, QImage::Format format);

}  // namespace MappedMemory
