/*
 * Replaces the program's global operator new and delete with versions built on malloc and free, so
 * that allocations can be counted. The flag and the total are process-wide atomics: work on any
 * thread counts while the flag is set, and stopping leaves the total as it is.
 */
#include "bench/support/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> counted{0};

// A request for zero bytes asks malloc for one, since malloc(0) may return null and would then
// look like exhausted memory. The count rises before malloc runs, so a failed request counts too.
void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

void AllocationCounter::Start() { counting.store(true, std::memory_order_relaxed); }
void AllocationCounter::Stop() { counting.store(false, std::memory_order_relaxed); }
long AllocationCounter::Count() { return counted.load(); }
void AllocationCounter::Reset() { counted.store(0); }

}  // namespace bench
