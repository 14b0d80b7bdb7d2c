// The heap in large pages from the start.
//
// A start of the program fills some 25 MB of fresh heap, and the first touch of every 4 KiB page of it is
// a page fault. On the machines Vexta is measured on a fault costs 10 to 20 microseconds (a plain C loop
// over fresh pages shows it), which made the faults a third of the time to the control panel's first
// paint. So the heap is grown once by a wide margin and the kernel is asked to back that part with
// transparent huge pages (MADV_HUGEPAGE, what the kernel's "madvise" mode waits for): the start then
// faults in 2 MiB at a time. Where the kernel has no such pages the advice is ignored and nothing
// changes.
#pragma once

namespace vexta {

// First thing in main, before anything allocates much.
void KeepHeapInLargePages();

}  // namespace vexta
