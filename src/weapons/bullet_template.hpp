#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/json_value.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/shapes.hpp"
#include "weapons/lightning_strike_settings.hpp"

namespace game {

// One bullet template of content/weapons/bullets.json (fields described in
// content/weapons/README.md): the bullet class, its pool id, lifetime and look-ahead, its
// trigger, its look and the lightning settings. Builds new bullet objects of its class.
struct BulletTemplate {
  // The bullet class a template builds.
  enum class Kind { BulletPlayer, BulletEnemy, BulletLightningBoss };

  // A drawing in the bullet's local frame (y along the heading, the tip at the origin).
  struct Look {
    // Triangles in local units; empty draws nothing.
    std::vector<engine::Vertex> mesh;
    int sortingLayer = 2;
    int sortingOrder = 10;
  };
  // The band behind a flying shot.
  struct Trail {
    float time = 0.15f;  // seconds of game time a point lives
    float minVertexDistance = 0.05f;
    engine::StrokeStyle stroke;
  };

  std::string name;
  Kind kind = Kind::BulletEnemy;
  int id = 0;
  float coolDown = 1.0f;
  bool checkTarget = false;
  float rayDistance = 0.0f;
  // Look-ahead ray origins in the bullet's local frame (x across, y along).
  std::vector<engine::Vector2> rays;
  engine::LayerMask maskIris;
  engine::LayerMask maskTarget;
  // The physics layer of the bullet's object.
  int layer = 0;
  // The trigger box: x its width, y its length, reaching back from the tip.
  engine::Vector2 trigger{0.1f, 1.0f};
  Look look;
  std::optional<Trail> trail;
  // The strike's bolts (BulletLightningBoss only) and the sorting layer they are drawn on.
  std::optional<LightningStrikeSettings> lightning;
  int lightningSortingLayer = 3;
  // The arrow left stuck in a body (BulletPlayer only); null leaves nothing. Shared with the
  // stuck-arrow builders of every bullet built from this template.
  std::shared_ptr<const Look> stuck;

  // The class name as written in the file ("BulletPlayer").
  static std::string_view KindName(Kind kind);
  static std::optional<Kind> KindFromName(std::string_view name);

  // A new bullet object of class T under `parent`, active, with this template's settings,
  // kinematic body, trigger, look, trail and ray origins. Owned by the scene.
  template <class T>
  T* Build(engine::Transform& parent) const;

  // The template written in `json`, its layer names resolved in `layers`; nullopt
  // after recording its faults.
  static std::optional<BulletTemplate> FromJson(const engine::JsonValue& json, const engine::PhysicsLayers& layers);
};

}  // namespace game
