#pragma once

#include <malloc.h>

// A filling benchmark's repetition records into room nobody has used, as the application's ring
// does while it fills. Without this the narrow widths reuse the pages the repetition before gave
// back to the heap, while the wide ones (whose room the heap returns to the system by itself) pay
// the first-touch faults, and the per-value ratio between the widths measures the heap.
inline void returnFreePagesToTheSystem()
{
    malloc_trim(0);
}
