#include "support/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace korvan {

void AskForLargePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
  // A block of a few large pages gains little, and only whole pages inside the block are asked for.
  if (bytes < 4 * kLarge) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace korvan
