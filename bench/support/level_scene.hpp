#pragma once

#include <memory>
#include <string>

#include "core/game_manager.hpp"
#include "engine/core/engine.hpp"

namespace engine {
class RenderBackend;
}  // namespace engine

namespace game {
class ContentRegistry;
}  // namespace game

namespace bench {

// The main scene of one level of the shipped content as the game builds it (its scene
// builders, a live profile that has finished every level before it, an empty in-memory device
// store), on an engine that advances 1/60 s per frame. One exists at a time; the live profile is its own.
class LevelScene {
 public:
  // Points the game at the shipped content, checks it, loads it into `registry` and installs that
  // (it must outlive the scenes); false with `error` set to the first fault.
  static bool LoadShippedContent(game::ContentRegistry& registry, std::string& error);

  // Builds level `level` and runs the scene's first 3 frames. With `heroNeverDies` the hero
  // keeps running whatever hits him. `backend` (not owned; null skips the draw phase) is where
  // frames are drawn.
  LevelScene(int level, bool heroNeverDies, engine::RenderBackend* backend = nullptr);
  // Ends the engine with its scene, then the live profile.
  ~LevelScene();
  LevelScene(const LevelScene&) = delete;
  LevelScene& operator=(const LevelScene&) = delete;

  engine::Engine& engine() { return *engine_; }
  // The level's controller.
  game::GameManager& level();
  // The start tap: the level runs, 2 frames played.
  void Run();
  // Arrows of the level's update list that are out (fired and not yet ended).
  int BulletsInFlight() const;

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
