/*
 * Answers lookups in the loaded content and clears the installed pointer when the installed
 * registry is destroyed.
 */
#include "core/content_registry.hpp"

namespace game {

ContentRegistry::~ContentRegistry() {
  // Destroying any other copy must leave the installed one in place.
  if (installed() == this) installed() = nullptr;
}

int ContentRegistry::levelCount() const {
  int count = 0;
  for (const Chapter& chapter : chapters) count += static_cast<int>(chapter.maps.size());
  return count;
}

const ActorRig* ContentRegistry::Rig(std::string_view file) const {
  const auto it = rigs.find(file);
  return it == rigs.end() ? nullptr : &it->second;
}

// An unknown level gets the main scene's look.
const WorldLook& ContentRegistry::WorldOf(int level) const {
  for (const Chapter& chapter : chapters)
    for (const LevelData& map : chapter.maps)
      if (map.id == level) return chapter.look ? *chapter.look : sceneLook.world;
  return sceneLook.world;
}

}  // namespace game
