#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "actors/contact_interface.hpp"
#include "actors/contact_params.hpp"
#include "actors/raycast_interface.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/pool_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/ui/label.hpp"
#include "tests/src/config/config_fixture.hpp"
#include "tests/src/core/installed_content.hpp"
#include "ui/capacity_ui.hpp"
#include "ui/popup_manager.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/base_gun.hpp"
#include "weapons/bullet_templates.hpp"

namespace weapons_test {

// Shots of these tests: a hero's arrow that lives 0.5 s and looks 20 units ahead from its tip, an
// enemy's bolt of another class with the same id, and a lightning strike.
inline constexpr const char* kTemplates = R"({"bullets": [
  {"name": "arrow", "class": "BulletPlayer", "id": 1, "coolDown": 0.5, "checkTarget": true, "rayDistance": 20,
   "rays": [[0, 0]], "layer": "Bullet_Player", "maskIris": ["Iris"], "maskTarget": ["Enemy", "Default"],
   "trigger": [0.12, 1.3],
   "look": {"size": 1, "sortingLayer": 2, "sortingOrder": 10,
            "shapes": [{"type": "line", "points": [[50, 0], [50, 100]], "width": 4, "color": "#FFFFFF"}]},
   "trail": {"time": 0.1, "minVertexDistance": 0.05, "startWidth": 0.05, "endWidth": 0,
             "startColor": "#FFFFFFFF", "endColor": "#FFFFFF00"},
   "stuck": {"size": 1, "sortingLayer": 2, "sortingOrder": 9,
             "shapes": [{"type": "line", "points": [[50, 0], [50, 60]], "width": 4, "color": "#FFFFFF"}]}},
  {"name": "bolt", "class": "BulletEnemy", "id": 1, "coolDown": 0.5, "checkTarget": false, "rayDistance": 0,
   "rays": [], "layer": "Bullet_Enemy", "maskIris": [], "maskTarget": ["Player", "Default"],
   "trigger": [0.1, 0.8], "look": {"size": 1, "sortingLayer": 2, "sortingOrder": 10, "shapes": []}},
  {"name": "lightning", "class": "BulletLightningBoss", "id": 5, "coolDown": 1.0, "checkTarget": false,
   "rayDistance": 0, "rays": [], "layer": "Bullet_Enemy", "maskIris": [], "maskTarget": ["Default"],
   "trigger": [0.1, 0.1], "look": {"size": 0.1, "sortingLayer": 2, "sortingOrder": 10, "shapes": []},
   "lightning": {"boltCount": 3, "generation": 4, "duration": 0.6, "delay": 0.1, "chaosFactor": 0.2,
                 "trunkWidth": 0.05, "intensity": 1, "glowIntensity": 0.3, "glowWidthMultiplier": 3,
                 "forkedness": 0.2, "fadePercent": 0.1, "growthMultiplier": 0.5, "endWidthMultiplier": 0.5,
                 "sortingLayer": 3}}
]})";

// A target: counts the look-ahead locks and keeps a copy of every hit it receives.
class Probe : public engine::Component, public game::ContactInterface, public game::RaycastInterface {
 public:
  std::vector<game::AttackParams> hits;
  int locks = 0;
  void OnContact(game::ContactParams& params) override {
    if (auto* attack = dynamic_cast<game::AttackParams*>(&params)) hits.push_back(*attack);
  }
  void OnRaycastIn() override {}
  void OnRaycastOut() override {}
  void OnRaycastLock() override { ++locks; }
};

// The shipped catalogue and physics layers, a level controller with a HUD magazine counter, the
// test templates installed in a content registry, and a live profile whose day holds the
// Fire_Bullets mission.
class WeaponsFixture : public game::test::ConfigFixture {
 protected:
  using DailyQuestType = game::DailyQuestManager::DailyQuestType;

  WeaponsFixture() {
    std::string error;
    EXPECT_TRUE(engine::PhysicsLayers::Load(error)) << error;
    game::PopupManager::ClearRegistrations();
    LiveProfileAtLevel(4);
    Store().SetString(game::DailyQuestManager::kSelectionKey, "4;");
    scene = engine::GameObject::Create("GameScene")->AddComponent<game::GameScene>();
    counter = scene->gameObject().AddComponent<game::CapacityUI>();
    counter->txt = scene->gameObject().AddComponent<engine::Label>();
    scene->capacityUI = counter;
    level = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    level->gameScene = scene;
    UseTemplates(kTemplates);
    Step();
  }
  ~WeaponsFixture() override {
    engine::PhysicsLayers::SetCurrent({});
    game::PopupManager::ClearRegistrations();
  }

  // Makes the templates written in `json` the game's; the test fails when they have faults.
  void UseTemplates(const char* json) {
    std::vector<std::string> faults;
    engine::JsonReader reader(faults);
    const std::optional<engine::JsonValue> doc = reader.Parse(json, "test.json");
    game::BulletTemplates set =
        doc ? game::BulletTemplates::FromJson(*doc, engine::PhysicsLayers::Current()) : game::BulletTemplates{};
    EXPECT_TRUE(faults.empty()) << faults.front();
    content.registry.bullets = std::move(set);
  }

  // A gun of class G on a new object, firing `bullet` at `speed`, already filled with `capacity`.
  template <class G>
  G* Gun(const char* bullet, int capacity, float speed = 30.0f, int bulletPerShot = 1, float timeNextBullet = 0.0f) {
    G* gun = engine::GameObject::Create("gun")->template AddComponent<G>();
    gun->gunData.bullet = bullet;
    gun->gunData.speed = speed;
    gun->gunData.damage = 1;
    gun->gunData.bulletPerShot = bulletPerShot;
    gun->gunData.timeNextBullet = timeNextBullet;
    gun->gunData.maxCapacity = capacity;
    gun->SetCapacity(capacity);
    return gun;
  }

  // A static box of `size` at `at` on the named layer and tag, with a Probe.
  static Probe* Target(const char* name, engine::Vector2 at, engine::Vector2 size, const char* layer, const char* tag,
                       float rotation = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition({at.x, at.y, 0.0f});
    go->transform().SetRotation(rotation);
    go->SetLayer(engine::LayerMask::NameToLayer(layer));
    go->SetTag(tag);
    go->AddComponent<engine::BoxCollider2D>(size);
    return go->AddComponent<Probe>();
  }

  // Every bullet now in flight, in creation order.
  static std::vector<game::BaseBullet*> InFlight() {
    std::vector<game::BaseBullet*> flying;
    for (engine::Component* c : engine::World::Current().components())
      if (auto* b = dynamic_cast<game::BaseBullet*>(c); b != nullptr && b->isInit()) flying.push_back(b);
    return flying;
  }

  // Progress of today's Fire_Bullets mission.
  static int FiredCount() {
    return game::DailyQuestManager::Instance()->GetQuestData(DailyQuestType::Fire_Bullets)->completeCount();
  }

  // True when the level controller drives `update`.
  bool Drives(const game::UpdateMonoBeha* update) const {
    for (const auto& entry : level->updateList)
      if (entry.Get() == update) return true;
    return false;
  }

  testing_support::InstalledContent content;
  game::GameScene* scene = nullptr;
  game::CapacityUI* counter = nullptr;
  game::GameManager* level = nullptr;
};

}  // namespace weapons_test
