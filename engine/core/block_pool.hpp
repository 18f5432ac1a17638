#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Recycles small blocks of memory by size class (multiples of 64 bytes up to 2 KiB): the engine's
// short-lived objects (routine frames and their book-keeping) come and go every frame, and once
// each size has been seen they cost no heap allocation. Larger blocks go to the heap as usual.
// Main thread only, like everything that uses it.
class BlockPool {
 public:
  // A block of at least `bytes`, aligned for any ordinary type; never null (throws when out of memory).
  static void* Allocate(std::size_t bytes);
  // Gives back a block from Allocate of the same `bytes`.
  static void Free(void* block, std::size_t bytes) noexcept;
};

// A standard allocator drawing from the BlockPool (for std::allocate_shared and the like).
template <class T>
struct BlockPoolAllocator {
  using value_type = T;
  BlockPoolAllocator() = default;
  template <class U>
  BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockPoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
