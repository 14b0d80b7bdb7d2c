#include "platform/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vexta {

void KeepHeapInLargePages()
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    constexpr std::size_t kGrowth = 64 * kMiB;
    constexpr std::uintptr_t kLargePage = 2 * kMiB;
    // Any of these settings stops glibc's sliding thresholds, so they are set where the sliding would
    // end: blocks below 32 MiB come from the heap (and so from its large pages), and the heap's top is
    // given back only beyond twice the growth.
    mallopt(M_MMAP_THRESHOLD, int(32 * kMiB));
    mallopt(M_TRIM_THRESHOLD, int(2 * kGrowth));
    mallopt(M_TOP_PAD, int(kGrowth));
    // A block larger than what is left at the heap's top makes the heap grow now, by the block and the
    // growth; none of it is touched yet.
    void* probe = std::malloc(4 * kMiB);
    if (!probe)
        return;
    const auto from = (reinterpret_cast<std::uintptr_t>(probe) + kLargePage - 1) & ~(kLargePage - 1);
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A heap that could not grow in place (its top is elsewhere) is left as it is.
    if (top > from + kLargePage)
        madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);
    std::free(probe);
}

}  // namespace vexta
