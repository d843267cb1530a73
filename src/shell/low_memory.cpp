#include "shell/low_memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>

namespace vantor::shell {
namespace {

// Plain arrays: the handler runs when memory is short and must not allocate.
std::array<CacheEmptier, kMaxCacheEmptiers> gEmptiers{};
std::size_t gEmptierCount = 0;
std::new_handler gPrevious = nullptr;
bool gInstalled = false;
std::atomic<std::size_t> gCalls{0};
thread_local bool gInHandler = false;

void LowMemoryHandler() {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    // An emptier that itself ran out of memory gets no second chance.
    if (gInHandler) throw std::bad_alloc();
    gInHandler = true;
    const std::size_t freed = EmptyCaches();
    gInHandler = false;
    if (freed == 0) throw std::bad_alloc();
    // Returning makes operator new try again.
}

}  // namespace

bool AddCacheEmptier(CacheEmptier emptier) {
    if (emptier == nullptr) return false;
    const auto end = gEmptiers.begin() + static_cast<long>(gEmptierCount);
    if (std::find(gEmptiers.begin(), end, emptier) != end) return true;
    if (gEmptierCount == gEmptiers.size()) return false;
    gEmptiers[gEmptierCount++] = emptier;
    return true;
}

void RemoveCacheEmptiers() {
    gEmptiers.fill(nullptr);
    gEmptierCount = 0;
}

std::size_t EmptyCaches() {
    std::size_t freed = 0;
    for (std::size_t i = 0; i < gEmptierCount; ++i) freed += gEmptiers[i]();
    return freed;
}

void InstallLowMemoryHandler() {
    if (gInstalled) return;
    gPrevious = std::set_new_handler(LowMemoryHandler);
    gInstalled = true;
}

void RemoveLowMemoryHandler() {
    if (!gInstalled) return;
    std::set_new_handler(gPrevious);
    gPrevious = nullptr;
    gInstalled = false;
}

bool LowMemoryHandlerInstalled() {
    return gInstalled;
}

std::size_t LowMemoryCalls() {
    return gCalls.load(std::memory_order_relaxed);
}

}  // namespace vantor::shell
