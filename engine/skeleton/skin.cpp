/*
 * Stores attachments in one list per slot, searched by name, with the number of slots fixed at
 * construction.
 */
#include "engine/skeleton/skin.hpp"

namespace engine {

// An index outside the slots throws std::out_of_range, as a negative one becomes huge when cast;
// Find and AttachmentsOf answer such an index with nothing.
Attachment& Skin::Add(int slotIndex, Attachment attachment) {
  std::vector<Attachment>& list = slots_.at(static_cast<std::size_t>(slotIndex));
  for (Attachment& existing : list)
    if (existing.name == attachment.name) return existing = std::move(attachment);
  return list.emplace_back(std::move(attachment));
}

const Attachment* Skin::Find(int slotIndex, std::string_view name) const {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return nullptr;
  // A slot holds a handful of attachments at most: a scan beats hashing the name.
  for (const Attachment& a : slots_[static_cast<std::size_t>(slotIndex)])
    if (a.name == name) return &a;
  return nullptr;
}

std::span<const Attachment> Skin::AttachmentsOf(int slotIndex) const {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return {};
  return slots_[static_cast<std::size_t>(slotIndex)];
}

}  // namespace engine
