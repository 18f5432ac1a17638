#pragma once

#include <string>
#include <vector>

#include "actors/player.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "engine/core/game_object.hpp"
#include "level/camera_manager.hpp"
#include "level/level_data.hpp"
#include "level/map_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/popup_manager.hpp"

namespace testing_support {

// A hero that notes what the level controller asked of it.
class RecordingPlayer : public game::Player {
 public:
  explicit RecordingPlayer(std::vector<std::string>& log) : log_(log) {}
  void OnIdle() override {
    log_.push_back("idle");
    Player::OnIdle();
  }
  void OnRun() override {
    log_.push_back("run");
    Player::OnRun();
  }
  void ClearEnemy() override {
    log_.push_back("clear-enemy");
    Player::ClearEnemy();
  }
  void OnUpdate() override { log_.push_back("player"); }

 private:
  std::vector<std::string>& log_;
};

// A gameplay object that writes its name each time the controller drives it, and can run a
// piece of script from inside its OnUpdate.
class Mover : public game::UpdateMonoBeha {
 public:
  Mover(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  std::function<void()> onUpdate;
  void OnUpdate() override {
    log_.push_back(name_);
    if (onUpdate) onUpdate();
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// The main scene's level controller with everything it drives, built the way the scene
// builder does, on a headless engine (or on a fixture derived from it).
template <class Base>
class LevelFixtureOn : public Base {
 protected:
  using Base::engine;
  using Base::log;
  using Base::Step;
  using Base::Steps;

  LevelFixtureOn() {
    game::PopupManager::ClearRegistrations();
    scene = engine::GameObject::Create("GameScene")->AddComponent<game::GameScene>();
    level = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    level->gameScene = scene;
    input = level->gameObject().AddComponent<game::InputManager>();
    level->inputManager = input;
    level->cameraManager = engine::GameObject::Create("Camera")->AddComponent<game::CameraManager>();
    auto* maps = engine::GameObject::Create("MapManager")->AddComponent<game::MapManager>();
    maps->chapters = {{"test", "", {OneLevel()}, std::nullopt}};
    level->mapManager = maps;
    player = engine::GameObject::Create("Hero")->AddComponent<RecordingPlayer>(log);
    level->player = player;
  }
  ~LevelFixtureOn() override { game::PopupManager::ClearRegistrations(); }

  // A level of one straight path, 20 units long.
  static game::LevelData OneLevel() {
    std::vector<std::string> faults;
    auto data = game::LevelData::Parse(R"({"id": 1, "paths": [[[0, 0], [20, 0]]]})", "test.json", faults);
    return data.value_or(game::LevelData{});
  }

  // A tap of the primary pointer in the middle of the screen, seen by the next frame.
  void Tap() {
    engine.input().QueuePointerDown({270, 700});
    engine.input().QueuePointerUp({270, 700});
  }

  game::GameScene* scene = nullptr;
  game::GameManager* level = nullptr;
  game::InputManager* input = nullptr;
  RecordingPlayer* player = nullptr;
};

using LevelFixture = LevelFixtureOn<EngineFixture>;

}  // namespace testing_support
