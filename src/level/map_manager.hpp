#pragma once

#include "core/update_mono_beha.hpp"
#include "engine/core/ref.hpp"
#include "level/map.hpp"

namespace game {

// The catalogue of levels and the map being played. Until the level catalogue exists it holds
// a single map made in place for whatever level the profile is on.
class MapManager : public UpdateMonoBeha {
 public:
  // Number of levels the game ships.
  int levelCount = 1;

  // Makes the map of the profile's current level.
  virtual void Init();
  // The map being played; null before Init.
  Map* currentMap() const { return currentMap_.Get(); }
  void OnUpdate() override;

 private:
  engine::Ref<Map> currentMap_;
};

}  // namespace game
