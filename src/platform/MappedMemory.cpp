#include "platform/MappedMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#include <thread>
#include <vector>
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

void prepareHeapAhead(std::size_t bytes) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_WRITE) && !defined(__SANITIZE_ADDRESS__)
    static void* cap = nullptr;  // kept for good
    if (cap || bytes == 0) return;
    // Blocks small enough to come from the heap; the block after them stays taken,
    // so that the room they leave is kept for the allocations that follow instead of
    // being given back to the system.
    constexpr std::size_t kBlock = 60 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t got = 0; got < bytes; got += kBlock)
        if (char* b = static_cast<char*>(malloc(kBlock))) blocks.push_back(b);
    cap = malloc(kBlock);
    if (blocks.empty() || !cap) return;
    char* const low = *std::min_element(blocks.begin(), blocks.end());
    char* const high = static_cast<char*>(cap);
    for (char* b : blocks) free(b);
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(low) + page - 1) & ~(page - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(high) & ~(page - 1);
    // Only where the blocks lay side by side (an allocator of another kind, a
    // sanitizer's for one, may place them far apart).
    if (last <= first || last - first > 2 * bytes) return;
    // Pages in place already are left as they are: safe beside the allocations that
    // take this room meanwhile.
    try {
        std::thread([first, last] { madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE); })
            .detach();
    } catch (...) {
        // No thread to spare: the pages come when they are first written, as usual.
    }
#else
    (void)bytes;
#endif
}

}  // namespace MappedMemory
