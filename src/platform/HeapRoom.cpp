#include "platform/HeapRoom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapRoom {

Span keep(std::size_t bytes, std::size_t largest) {
#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (bytes == 0) return {};
    // The allocator's own settings: the room is kept through every later growth and
    // trim of the heap, with nothing held for it. Setting the room stops the allocator
    // from raising on its own the size from which it maps blocks apart from the heap,
    // so that size is set here as well.
    constexpr std::size_t most = std::size_t(std::numeric_limits<int>::max());
    if (bytes > most || largest > most || !mallopt(M_MMAP_THRESHOLD, int(largest)) ||
        !mallopt(M_TOP_PAD, int(bytes)))
        return {};
    // Grow the heap now, while nothing else allocates, so that the room is there to be
    // brought in: blocks are taken from the top until the heap's end moves. The top
    // block, which runs to the heap's end, is what the allocator could give back.
    if (mallinfo2().keepcost < bytes) {
        // Well below the size the allocator maps on its own instead.
        const std::size_t block = std::min<std::size_t>(largest / 4, 64 * 1024);
        if (block == 0) return {};
        void* const end = sbrk(0);
        std::vector<void*> taken;
        taken.reserve(bytes / block + 2);
        while (sbrk(0) == end && taken.size() < bytes / block + 2)
            if (void* b = std::malloc(block)) taken.push_back(b);
            else break;
        for (void* b : taken) std::free(b);
        // A heap that could not grow in place (the allocator then maps its room
        // elsewhere): nothing here is known to be its room.
        if (sbrk(0) == end) return {};
    }
    const std::size_t top = mallinfo2().keepcost;
    auto* const heapEnd = static_cast<char*>(sbrk(0));
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(heapEnd - top) + page - 1) & ~(page - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(heapEnd) & ~(page - 1);
    if (last <= first) return {};
    return {reinterpret_cast<void*>(first), last - first};
#else
    (void)bytes;
    (void)largest;
    return {};
#endif
}

bool bringIn(Span span) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (span.empty()) return false;
    return madvise(span.start, span.length, MADV_POPULATE_WRITE) == 0;
#else
    (void)span;
    return false;
#endif
}

}  // namespace HeapRoom
