// AllocationCounter.h -- replaces the process's operator new to count heap allocations, the simplest honest
// measure of "allocates nothing per frame / per buffer". Include it in exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace qb::bench {

inline std::atomic<long> g_allocations{0};  // every operator new since the program started

inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace qb::bench

// All out of line: inlined, GCC pairs malloc and free across them and warns of a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  qb::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
