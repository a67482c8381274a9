/*
 * Gives glibc's unused heap pages back to the system; elsewhere does nothing.
 */
#include "platform/HeapRelease.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapRelease::returnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
