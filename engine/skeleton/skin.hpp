#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/attachment.hpp"

namespace engine {

// A named set of attachments, each filed under a slot and a name. An outfit is a skin; what a
// skin lacks is looked up in the skeleton's default skin.
class Skin {
 public:
  Skin(std::string name, std::size_t slotCount) : name_(std::move(name)), slots_(slotCount) {}

  const std::string& name() const { return name_; }
  // Files `attachment` under `slotIndex` and its name, replacing one of the same name; the
  // reference stays valid until the next Add to that slot.
  Attachment& Add(int slotIndex, Attachment attachment);
  // The attachment of that slot and name, or nullptr.
  const Attachment* Find(int slotIndex, std::string_view name) const;
  // Every attachment filed under the slot (empty for an unknown slot).
  std::span<const Attachment> AttachmentsOf(int slotIndex) const;

 private:
  std::string name_;
  std::vector<std::vector<Attachment>> slots_;
};

}  // namespace engine
