// AllocationCounter.h -- counts every heap allocation of the process, the simplest honest measure of "allocates
// nothing per frame / per buffer". It replaces the C allocator's entry points (operator new reaches them too), so
// the calls SDL, SDL_ttf and the other libraries make are counted as well as ours. Include it in exactly one
// file of a benchmark or a test program of its own; not under the sanitizers, whose allocator it would bypass.
// glibc only: the counted calls forward to glibc's own allocator.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace qb::bench {

inline std::atomic<long> g_allocations{0};  // every malloc, calloc, realloc and aligned allocation so far

inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace qb::bench

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;

// Defined in the program, these take the place of libc's for every library in the process (symbol interposition).
void* malloc(size_t size) noexcept {
  qb::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  qb::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
  qb::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
  qb::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
