#include "platform/MappedMemory.h"

#include <cstddef>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace MappedMemory {
namespace {

#if defined(__linux__)
// The mapping's length sits in front of the pixels, a cache line ahead, so the
// scan lines stay aligned.
constexpr std::size_t kHeader = 64;

void unmap(void* pixels) {
    void* base = static_cast<char*>(pixels) - kHeader;
    ::munmap(base, *static_cast<std::size_t*>(base));
}

uchar* mapped(std::size_t bytes) {
    const std::size_t length = bytes + kHeader;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    *static_cast<std::size_t*>(base) = length;
    return static_cast<uchar*>(base) + kHeader;
}
#endif

}  // namespace

QImage image(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return {};
#if defined(__linux__)
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype line = ((qsizetype(width) * depth + 31) / 32) * 4;
    const qsizetype bytes = line * height;
    if (bytes >= kLeastBytes) {
        if (uchar* pixels = mapped(std::size_t(bytes))) {
            QImage img(pixels, width, height, line, format, unmap, pixels);
            if (!img.isNull()) return img;
            unmap(pixels);
        }
    }
#endif
    QImage img(width, height, format);
    if (!img.isNull()) img.fill(0);
    return img;
}

}  // namespace MappedMemory
