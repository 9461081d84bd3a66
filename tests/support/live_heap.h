#pragma once
// Bytes the process holds on the heap now, for tests that show something does not pile up.
#include <cstddef>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; gcc installs the runtime but not its interface headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

inline size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd; // large blocks are mapped apart
#endif
}
