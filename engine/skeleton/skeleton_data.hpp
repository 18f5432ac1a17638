#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/animation.hpp"
#include "engine/skeleton/bone_data.hpp"
#include "engine/skeleton/event_data.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/skeleton/slot_data.hpp"

namespace engine {

// Everything a skeleton file describes: the bone tree with its setup pose, the slots in draw
// order, the skins (the first is always "default"), the declared events and the animations.
// Loaded once (SkeletonJson) and shared, read-only, by every skeleton made from it.
class SkeletonData {
 public:
  // Index of the bone of that name, or -1.
  int FindBone(std::string_view boneName) const;
  // Index of the slot of that name, or -1.
  int FindSlot(std::string_view slotName) const;
  // The skin of that name, or nullptr.
  const Skin* FindSkin(std::string_view skinName) const;
  // The animation of that name, or nullptr.
  const Animation* FindAnimation(std::string_view animationName) const;
  // The declared event of that name, or nullptr.
  const EventData* FindEvent(std::string_view eventName) const;
  // The skin every lookup falls back to.
  const Skin& defaultSkin() const { return skins.front(); }

  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Skin> skins;
  std::vector<EventData> events;
  std::vector<Animation> animations;
};

}  // namespace engine
