#pragma once
// Advice for large blocks that are filled right after they are allocated.

#include <cstddef>
#include <cstdint>

namespace korvan {

// The 2 MB pages that lie whole inside [data, data + bytes), as [begin, end); empty (begin == end)
// for a block of fewer than four of them, where the advice gains too little.
struct AddressRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};
AddressRange LargePagesInside(std::uintptr_t data, std::size_t bytes);

// Asks the system to back LargePagesInside the block with large pages. A block of tens of
// megabytes filled at once (a scheme file read, its parsed lines, its figures) otherwise costs one
// page fault per 4 KB, which on a virtual machine was half the time of reading a 60 MB scheme. The
// content is not changed; where the system refuses or has no large pages, nothing happens.
void AskForLargePages(void* data, std::size_t bytes);

}  // namespace korvan
