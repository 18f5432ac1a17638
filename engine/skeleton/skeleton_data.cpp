/*
 * Looks up the parts of a skeleton by name with a linear search over each list. Bones and slots
 * come back as an index, which also fits the live skeleton's lists built in the same order; the
 * others come back as pointers into this data.
 */
#include "engine/skeleton/skeleton_data.hpp"

namespace engine {

namespace {

// The first match wins when names repeat. The nameOf callbacks return references, so comparing
// copies no strings.
template <class T, class Name>
int IndexByName(const std::vector<T>& list, std::string_view wanted, Name nameOf) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (nameOf(list[i]) == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace

int SkeletonData::FindBone(std::string_view boneName) const {
  return IndexByName(bones, boneName, [](const BoneData& b) -> const std::string& { return b.name; });
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  return IndexByName(slots, slotName, [](const SlotData& s) -> const std::string& { return s.name; });
}

// The pointer refers to an element of the vector, so it holds only while the data lives and its
// skins list isn't reallocated.
const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
  const int i = IndexByName(skins, skinName, [](const Skin& s) -> const std::string& { return s.name(); });
  return i < 0 ? nullptr : &skins[static_cast<std::size_t>(i)];
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  const int i = IndexByName(animations, animationName, [](const Animation& a) -> const std::string& { return a.name; });
  return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

const EventData* SkeletonData::FindEvent(std::string_view eventName) const {
  const int i = IndexByName(events, eventName, [](const EventData& e) -> const std::string& { return e.name; });
  return i < 0 ? nullptr : &events[static_cast<std::size_t>(i)];
}

}  // namespace engine
