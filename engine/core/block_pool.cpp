#include "engine/core/block_pool.hpp"

#include <array>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every block is a heap block of its own, so a use after free is
// still caught.
void* BlockPool::Allocate(std::size_t bytes) { return ::operator new(bytes); }
void BlockPool::Free(void* block, std::size_t) noexcept { ::operator delete(block); }
#else
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
  static std::array<FreeBlock*, kClasses> lists{};
  return lists;
}

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 1 : (bytes + kGranule - 1) / kGranule; }

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c > kClasses) return ::operator new(bytes);
  FreeBlock*& head = FreeLists()[c - 1];
  if (head != nullptr) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  return ::operator new(c * kGranule);
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  const std::size_t c = ClassOf(bytes);
  if (c > kClasses) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  FreeBlock*& head = FreeLists()[c - 1];
  freed->next = head;
  head = freed;
}
#endif

}  // namespace engine
