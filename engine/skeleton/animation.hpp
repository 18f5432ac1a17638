#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/skeleton/attachment_timeline.hpp"
#include "engine/skeleton/bone_pose.hpp"
#include "engine/skeleton/bone_timeline.hpp"
#include "engine/skeleton/event.hpp"

namespace engine {

class Skeleton;

// A named motion of a skeleton: bone and attachment timelines and event keys, `duration`
// seconds long. Immutable once loaded; shared by every skeleton of the same data.
class Animation {
 public:
  // The animation an emptied track plays: nothing keyed, no length, named "<empty>".
  static const Animation& Empty();

  // Puts every bone property and slot this animation keys back to the setup pose.
  void ResetKeyed(Skeleton& skeleton) const {
    ResetBones(skeleton);
    ResetAttachments(skeleton);
  }
  // Only the bone properties it keys.
  void ResetBones(Skeleton& skeleton) const;
  // Only the slots it keys (to their setup attachment).
  void ResetAttachments(Skeleton& skeleton) const;
  // Moves each keyed bone property from `base` (one pose per bone) toward its value at `time`
  // by `alpha` (0 leaves it, 1 sets it); with alpha 1 `base` may be empty.
  void ApplyBones(Skeleton& skeleton, float time, float alpha, std::span<const BonePose> base) const;
  // Shows in each keyed slot the attachment named at `time`.
  void ApplyAttachments(Skeleton& skeleton, float time) const;

  std::string name;
  float duration = 0.0f;
  std::vector<BoneTimeline> boneTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;
  // Event keys in time order.
  std::vector<Event> events;
};

}  // namespace engine
