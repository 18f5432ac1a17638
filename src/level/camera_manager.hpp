#pragma once

#include "core/update_mono_beha.hpp"

namespace game {

// The level's camera rig. For now it only keeps the main camera where the scene put it;
// following the hero, zones and cinematics come with the camera package.
class CameraManager : public UpdateMonoBeha {
 public:
  // Gets the rig ready for a new level attempt.
  virtual void Init() {}
  void OnUpdate() override {}
};

}  // namespace game
