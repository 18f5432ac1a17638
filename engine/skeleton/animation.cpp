/*
 * Writes an animation's keyed values into a skeleton's bone poses and slots, and puts those same
 * properties back to their setup values. In a cross-fade, AnimationState resets the bones first,
 * copies the poses as the base, then applies each entry by weight. That order matters because
 * partial weights add to whatever the pose already holds.
 */
#include "engine/skeleton/animation.hpp"

#include <cmath>

#include "engine/skeleton/skeleton.hpp"

namespace engine {

namespace {

// The shortest turn from one angle to another, so a blend never spins the long way round.
float TurnBetween(float from, float to) {
  // fmod keeps the sign of its first argument and stays within one turn, so a single correction is
  // enough: 10 to 350 gives 340, then -20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  else if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

const Animation& Animation::Empty() {
  // Built once and kept until the program ends, so track entries can hold its address.
  static const Animation empty = [] {
    Animation a;
    a.name = "<empty>";
    return a;
  }();
  return empty;
}

void Animation::ResetBones(Skeleton& skeleton) const {
  for (const BoneTimeline& t : boneTimelines) {
    Bone& bone = skeleton.bones()[static_cast<std::size_t>(t.bone)];
    const BonePose& setup = bone.data().setup;
    switch (t.property) {
      case BoneTimeline::Property::Rotate:
        bone.pose.rotation = setup.rotation;
        break;
      case BoneTimeline::Property::Translate:
        bone.pose.x = setup.x;
        bone.pose.y = setup.y;
        break;
      case BoneTimeline::Property::Scale:
        bone.pose.scaleX = setup.scaleX;
        bone.pose.scaleY = setup.scaleY;
        break;
    }
  }
}

void Animation::ResetAttachments(Skeleton& skeleton) const {
  for (const AttachmentTimeline& t : attachmentTimelines) {
    Slot& slot = skeleton.slots()[static_cast<std::size_t>(t.slot)];
    skeleton.SetSlotAttachment(slot, slot.data().attachment);
  }
}

void Animation::ApplyBones(Skeleton& skeleton, float time, float alpha, std::span<const BonePose> base) const {
  const bool full = alpha >= 1.0f;
  for (const BoneTimeline& t : boneTimelines) {
    // The same index picks the bone here and its pose in base, so base must follow the skeleton's
    // bone order.
    Bone& bone = skeleton.bones()[static_cast<std::size_t>(t.bone)];
    const Vector2 v = t.ValueAt(time);
    BonePose& p = bone.pose;
    if (full) {
      switch (t.property) {
        case BoneTimeline::Property::Rotate:
          p.rotation = v.x;
          break;
        case BoneTimeline::Property::Translate:
          p.x = v.x;
          p.y = v.y;
          break;
        case BoneTimeline::Property::Scale:
          p.scaleX = v.x;
          p.scaleY = v.y;
          break;
      }
      continue;
    }
    // Partial weights add up across the entries of a track, all measured from the same base,
    // so a cross-fade is a weighted average and a property only one side keys fades to the base.
    const BonePose& b = base[static_cast<std::size_t>(t.bone)];
    switch (t.property) {
      case BoneTimeline::Property::Rotate:
        // With base 0, weight 0.25 toward 40 and 0.75 toward 80 add 10 and 60, giving 70. The sum
        // isn't wrapped: base 350 halfway to 10 gives 360.
        p.rotation += alpha * TurnBetween(b.rotation, v.x);
        break;
      case BoneTimeline::Property::Translate:
        p.x += alpha * (v.x - b.x);
        p.y += alpha * (v.y - b.y);
        break;
      case BoneTimeline::Property::Scale:
        p.scaleX += alpha * (v.x - b.scaleX);
        p.scaleY += alpha * (v.y - b.scaleY);
        break;
    }
  }
}

void Animation::ApplyAttachments(Skeleton& skeleton, float time) const {
  // Names can't be blended, so there is no alpha; during a fade the caller decides whose
  // attachments show.
  for (const AttachmentTimeline& t : attachmentTimelines)
    skeleton.SetSlotAttachment(skeleton.slots()[static_cast<std::size_t>(t.slot)], t.NameAt(time));
}

}  // namespace engine
