#pragma once

namespace engine {

// Hands the free memory inside the heap back to the system. A scene change frees the outgoing
// screen's pictures after the incoming one has decoded its own around them; the freed gaps lie
// between live blocks, where the allocator cannot shrink the heap, so without this the resident
// size keeps the high-water mark of every scene change so far.
class HeapRelease {
 public:
  // Returns the free pages of every allocator arena (glibc's malloc_trim); nothing where the
  // allocator has no such call. Costs a walk over the free lists: once per scene change.
  static void returnFreePages();
};

}  // namespace engine
