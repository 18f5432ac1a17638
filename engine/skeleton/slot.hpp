#pragma once

#include <string>

#include "engine/math/color.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/bone.hpp"
#include "engine/skeleton/slot_data.hpp"

namespace engine {

// One slot of a live skeleton: the bone it rides, its tint and the attachment it shows.
// Attachments are chosen by name through Skeleton (skin first, then the default skin).
class Slot {
 public:
  Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone), color(data.color) {}

  const SlotData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  Bone& bone() const { return *bone_; }
  // What the slot shows, or nullptr.
  const Attachment* attachment() const { return attachment_; }
  // The name asked for last (kept when no skin has it, so a later skin change can find it).
  const std::string& attachmentName() const { return attachmentName_; }

 private:
  friend class Skeleton;
  const SlotData* data_;
  Bone* bone_;

 public:
  // Multiplies the attachment's colours.
  Color color;

 private:
  const Attachment* attachment_ = nullptr;
  std::string attachmentName_;
};

}  // namespace engine
