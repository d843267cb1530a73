// The low-memory handler. When an allocation fails, the C++ run-time calls
// the installed new-handler before giving up; ours empties the caches that
// can be read again on demand (star blocks, surface maps) and lets the
// allocation retry. When there is nothing left to free it lets the
// allocation fail with std::bad_alloc, which the program reports with the
// memory requester and ends with exit status 20.
//
// A cache registers an emptier: a plain function that frees what it holds
// and returns how much it freed (0 when it held nothing). Emptiers must not
// allocate.
#pragma once

#include <cstddef>

namespace vantor::shell {

using CacheEmptier = std::size_t (*)();

inline constexpr std::size_t kMaxCacheEmptiers = 8;

// Registers a cache; false when the table is full. Registering the same
// function twice keeps one entry.
bool AddCacheEmptier(CacheEmptier emptier);
void RemoveCacheEmptiers();

// Empties every registered cache; the total they report.
std::size_t EmptyCaches();

// Makes the handler the program's new-handler (the previous one is kept and
// put back by RemoveLowMemoryHandler).
void InstallLowMemoryHandler();
void RemoveLowMemoryHandler();
bool LowMemoryHandlerInstalled();

// How often the handler ran since start; for the diagnostics and tests.
std::size_t LowMemoryCalls();

}  // namespace vantor::shell
