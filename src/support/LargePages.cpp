/*
 * Rounds a block inward to 2 MB boundaries and hands that range to madvise with MADV_HUGEPAGE. Its
 * result is ignored, so a refusal changes nothing.
 */
#include "support/LargePages.h"

#include <sys/mman.h>

namespace korvan {

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
}

AddressRange LargePagesInside(std::uintptr_t data, std::size_t bytes) {
  // Blocks under 8 MB get no range, and the second test keeps data + bytes from wrapping.
  if (bytes < 4 * kLargePage || data > UINTPTR_MAX - bytes) return {};
  const std::uintptr_t begin = (data + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (data + bytes) & ~(kLargePage - 1);
  if (end <= begin) return {};
  return {begin, end};
}

void AskForLargePages(void* data, std::size_t bytes) {
  const AddressRange r = LargePagesInside(reinterpret_cast<std::uintptr_t>(data), bytes);
  if (r.end > r.begin) ::madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_HUGEPAGE);
}

}  // namespace korvan
