#pragma once
// Advice for large blocks that are filled right after they are allocated.

#include <cstddef>

namespace korvan {

// Asks the system to back the whole 2 MB pages inside [data, data + bytes) with large pages. A
// block of tens of megabytes filled at once (a scheme file read, its parsed lines, its figures)
// otherwise costs one page fault per 4 KB, which on a virtual machine is most of the time of the
// fill. The content is not changed; where the system refuses or has no large pages, nothing happens.
void AskForLargePages(void* data, std::size_t bytes);

}  // namespace korvan
