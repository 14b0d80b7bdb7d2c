#include "platform/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vexta {

namespace {

// Written where the compiler must keep the write: an allocation that nothing reads may be left out.
void* volatile heapGap = nullptr;

}  // namespace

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
    const auto start = reinterpret_cast<std::uintptr_t>(probe);
    const auto from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(probe);
    // A heap that could not grow in place (its top is elsewhere) is left as it is.
    if (top <= from + kLargePage)
        return;
    madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);
    // The heap's next blocks are carved from where the probe was: a block that is never used or freed
    // takes the room up to the first large page, so that they start there (it costs address space, no
    // memory: its pages are never touched).
    constexpr std::uintptr_t kChunkHeader = 2 * sizeof(std::size_t);
    if (from - start > 2 * kChunkHeader)
        heapGap = std::malloc(from - start - kChunkHeader);
}

}  // namespace vexta
