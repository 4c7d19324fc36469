#include "engine/canonical/situation_key_set.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ruvok {
namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

}  // namespace

void SituationKeySet::FreeSlots::operator()(std::uint64_t* slots) const noexcept { std::free(slots); }

SituationKeySet::SituationKeySet(std::size_t expected_count)
    : capacity_(std::bit_ceil(std::max<std::size_t>(16, 2 * expected_count))), mask_(capacity_ - 1) {
    // Inserts land on random slots; large pages spare most of the address
    // translation misses of a set that spans hundreds of megabytes.
    const std::size_t bytes = capacity_ * sizeof(std::uint64_t);
    const std::size_t alignment = bytes % HUGE_PAGE == 0 ? HUGE_PAGE : alignof(std::uint64_t);
    slots_.reset(static_cast<std::uint64_t*>(std::aligned_alloc(alignment, bytes)));
    if (!slots_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (alignment == HUGE_PAGE) madvise(slots_.get(), bytes, MADV_HUGEPAGE);
#endif
    std::memset(slots_.get(), 0, bytes);
}

}  // namespace ruvok
