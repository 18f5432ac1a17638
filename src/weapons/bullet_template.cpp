#include "weapons/bullet_template.hpp"

#include <nlohmann/json.hpp>

#include "config/content_reader.hpp"
#include "config/enum_names.hpp"
#include "config/icon_recipe.hpp"
#include "engine/lightning/lightning_bolt_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "weapons/bullet_enemy.hpp"
#include "weapons/bullet_lightning_boss.hpp"
#include "weapons/bullet_player.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using Kind = BulletTemplate::Kind;

constexpr EnumNames<Kind, 3> kKindNames({{
    {Kind::BulletPlayer, "BulletPlayer"},
    {Kind::BulletEnemy, "BulletEnemy"},
    {Kind::BulletLightningBoss, "BulletLightningBoss"},
}});

std::optional<bool> Flag(const nlohmann::json& parent, std::string_view key, const std::string& path,
                         ContentReader& reader) {
  const auto it = parent.find(key);
  if (it == parent.end() || !it->is_boolean()) {
    reader.Fault(ContentReader::Field(path, key), it == parent.end() ? "missing" : "must be true or false");
    return std::nullopt;
  }
  return it->get<bool>();
}

int Layer(const nlohmann::json& parent, std::string_view key, const std::string& path, ContentReader& reader,
          const engine::PhysicsLayers& layers) {
  const std::optional<std::string> name = reader.Text(parent, key, path);
  if (!name) return 0;
  const int layer = layers.NameToLayer(*name);
  if (layer < 0) reader.Fault(ContentReader::Field(path, key), "\"" + *name + "\" is not a physics layer");
  return layer < 0 ? 0 : layer;
}

engine::LayerMask Mask(const nlohmann::json& parent, std::string_view key, const std::string& path,
                       ContentReader& reader, const engine::PhysicsLayers& layers) {
  engine::LayerMask mask;
  const nlohmann::json* names = reader.Array(parent, key, path);
  if (names == nullptr) return mask;
  const std::string field = ContentReader::Field(path, key);
  for (std::size_t i = 0; i < names->size(); ++i) {
    const nlohmann::json& name = (*names)[i];
    const int layer = name.is_string() ? layers.NameToLayer(name.get<std::string>()) : -1;
    if (layer < 0)
      reader.Fault(ContentReader::At(field, i), name.dump() + " is not a physics layer");
    else
      mask = mask | engine::LayerMask(1u << layer);
  }
  return mask;
}

// A look is drawn in a 100 x 100 box (y up) that stands for a square of `size` world units whose
// top middle is the shot's tip, so the drawing trails behind the point that flies.
std::optional<BulletTemplate::Look> LookFromJson(const nlohmann::json& parent, std::string_view key,
                                                 const std::string& parentPath, ContentReader& reader) {
  const nlohmann::json* json = reader.Object(parent, key, parentPath);
  if (json == nullptr) return std::nullopt;
  const std::string path = ContentReader::Field(parentPath, key);
  reader.OnlyKnown(*json, path, {"size", "sortingLayer", "sortingOrder", "shapes"});
  BulletTemplate::Look look;
  const std::optional<float> size = reader.Float(*json, "size", path, 0.01f, 20.0f);
  if (auto v = reader.Int(*json, "sortingLayer", path, -100, 100)) look.sortingLayer = *v;
  if (auto v = reader.Int(*json, "sortingOrder", path, -1000, 1000)) look.sortingOrder = *v;
  const nlohmann::json* shapes = reader.Array(*json, "shapes", path);
  if (size && shapes != nullptr) {
    IconRecipe recipe;
    const std::string shapesPath = ContentReader::Field(path, "shapes");
    recipe.shapes = IconRecipe::ShapesFromJson(*shapes, shapesPath, reader);
    recipe.FillSlots({}, shapesPath, reader);
    IconRecipe::Frame frame;
    frame.min = {-*size * 0.5f, -*size};
    frame.max = {*size * 0.5f, 0.0f};
    recipe.Tessellate(look.mesh, frame);
  }
  return look;
}

std::optional<BulletTemplate::Trail> TrailFromJson(const nlohmann::json& json, const std::string& path,
                                                   ContentReader& reader) {
  if (!reader.IsObject(json, path)) return std::nullopt;
  reader.OnlyKnown(json, path, {"time", "minVertexDistance", "startWidth", "endWidth", "startColor", "endColor"});
  BulletTemplate::Trail trail;
  if (auto v = reader.Float(json, "time", path, 0.0f, 5.0f)) trail.time = *v;
  if (auto v = reader.Float(json, "minVertexDistance", path, 0.0f, 5.0f)) trail.minVertexDistance = *v;
  if (auto v = reader.Float(json, "startWidth", path, 0.0f, 2.0f)) trail.stroke.startWidth = *v;
  if (auto v = reader.Float(json, "endWidth", path, 0.0f, 2.0f)) trail.stroke.endWidth = *v;
  for (const auto& [key, colour] :
       {std::pair{"startColor", &trail.stroke.startColor}, std::pair{"endColor", &trail.stroke.endColor}}) {
    const auto it = json.find(key);
    if (it == json.end()) {
      reader.Fault(ContentReader::Field(path, key), "missing");
    } else if (auto c = reader.ColourValue(*it, ContentReader::Field(path, key))) {
      *colour = *c;
    }
  }
  return trail;
}

std::optional<LightningStrikeSettings> LightningFromJson(const nlohmann::json& json, const std::string& path,
                                                         ContentReader& reader, int& sortingLayer) {
  if (!reader.IsObject(json, path)) return std::nullopt;
  reader.OnlyKnown(
      json, path,
      {"boltCount", "generation", "duration", "delay", "chaosFactor", "trunkWidth", "intensity", "glowIntensity",
       "glowWidthMultiplier", "forkedness", "fadePercent", "growthMultiplier", "endWidthMultiplier", "sortingLayer"});
  LightningStrikeSettings l;
  if (auto v = reader.Int(json, "boltCount", path, 0, 32)) l.boltCount = *v;
  if (auto v = reader.Int(json, "generation", path, 0, engine::LightningBoltRenderer::kMaxGenerations))
    l.generation = *v;
  if (auto v = reader.Int(json, "sortingLayer", path, -100, 100)) sortingLayer = *v;
  const std::pair<const char*, float*> unit[] = {{"chaosFactor", &l.chaosFactor},
                                                 {"intensity", &l.intensity},
                                                 {"glowIntensity", &l.glowIntensity},
                                                 {"forkedness", &l.forkedness},
                                                 {"growthMultiplier", &l.growthMultiplier}};
  for (const auto& [key, field] : unit)
    if (auto v = reader.Float(json, key, path, 0.0f, 1.0f)) *field = *v;
  if (auto v = reader.Float(json, "duration", path, 0.001f, 10.0f)) l.duration = *v;
  if (auto v = reader.Float(json, "delay", path, 0.0f, 10.0f)) l.delay = *v;
  if (auto v = reader.Float(json, "trunkWidth", path, 0.001f, 2.0f)) l.trunkWidth = *v;
  if (auto v = reader.Float(json, "glowWidthMultiplier", path, 0.0f, 20.0f)) l.glowWidthMultiplier = *v;
  if (auto v = reader.Float(json, "fadePercent", path, 0.0f, 0.5f)) l.fadePercent = *v;
  if (auto v = reader.Float(json, "endWidthMultiplier", path, 0.0f, 4.0f)) l.endWidthMultiplier = *v;
  return l;
}

void AddLook(GameObject& go, const BulletTemplate::Look& look) {
  if (look.mesh.empty()) return;
  auto* shape = go.AddComponent<engine::ShapeRenderer>();
  shape->mesh() = look.mesh;
  shape->SetSortingLayer(look.sortingLayer);
  shape->SetSortingOrder(look.sortingOrder);
}

}  // namespace

std::string_view BulletTemplate::KindName(Kind kind) { return kKindNames.Name(kind); }

std::optional<BulletTemplate::Kind> BulletTemplate::KindFromName(std::string_view name) {
  return kKindNames.FromName(name);
}

template <class T>
T* BulletTemplate::Build(engine::Transform& parent) const {
  GameObject* go = GameObject::Create(name, &parent);
  go->SetLayer(layer);
  T* bullet = go->AddComponent<T>();
  bullet->id = id;
  bullet->coolDown = coolDown;
  bullet->checkTarget = checkTarget;
  bullet->maskIris = maskIris;
  bullet->maskTarget = maskTarget;
  bullet->rayDistance = rayDistance;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    GameObject* origin = GameObject::Create("ray" + std::to_string(i), &go->transform());
    origin->transform().SetLocalPosition({rays[i].x, rays[i].y, 0.0f});
    bullet->tfLocalRays.emplace_back(origin);
  }
  go->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
  auto* box = go->AddComponent<engine::BoxCollider2D>(trigger);
  box->SetOffset({0.0f, -trigger.y * 0.5f});
  box->SetIsTrigger(true);
  AddLook(*go, look);

  if constexpr (std::is_same_v<T, BulletPlayer>) {
    if (trail) {
      auto* band = go->AddComponent<engine::TrailRenderer>();
      band->SetTime(trail->time);
      band->SetMinVertexDistance(trail->minVertexDistance);
      band->SetStroke(trail->stroke);
      band->SetSortingLayer(look.sortingLayer);
      band->SetSortingOrder(look.sortingOrder - 1);
      bullet->trail = band;
    }
    if (stuck) {
      bullet->objClone = [stuckLook = stuck, stuckName = name + " stuck"](engine::Transform* at) {
        GameObject* copy = GameObject::Create(stuckName, at);
        AddLook(*copy, *stuckLook);
        return copy;
      };
    }
  }
  if constexpr (std::is_same_v<T, BulletLightningBoss>) {
    if (lightning) {
      static_cast<LightningStrikeSettings&>(*bullet) = *lightning;
      // The drawer is a sibling, not a child: bolts still fading out when the strike's bullet is
      // hidden keep being drawn.
      GameObject* drawer = GameObject::Create(name + " bolts", &parent);
      auto* bolts = drawer->AddComponent<engine::LightningBoltRenderer>();
      bolts->SetSortingLayer(lightningSortingLayer);
      bullet->lightningBoltRenderer = bolts;
    }
  }
  return bullet;
}

template BulletPlayer* BulletTemplate::Build<BulletPlayer>(engine::Transform&) const;
template BulletEnemy* BulletTemplate::Build<BulletEnemy>(engine::Transform&) const;
template BulletLightningBoss* BulletTemplate::Build<BulletLightningBoss>(engine::Transform&) const;

std::optional<BulletTemplate> BulletTemplate::FromJson(const nlohmann::json& json, const std::string& path,
                                                       ContentReader& reader, const engine::PhysicsLayers& layers) {
  if (!reader.IsObject(json, path)) return std::nullopt;
  const std::size_t before = reader.faultCount();
  reader.OnlyKnown(json, path,
                   {"name", "class", "id", "coolDown", "checkTarget", "rayDistance", "rays", "layer", "maskIris",
                    "maskTarget", "trigger", "look", "trail", "stuck", "lightning"});
  BulletTemplate t;
  if (auto v = reader.Text(json, "name", path)) t.name = *v;
  if (auto v = reader.NamedField<Kind>(json, "class", path, "a bullet class", KindFromName)) t.kind = *v;
  if (auto v = reader.Int(json, "id", path, 0, 1 << 20)) t.id = *v;
  if (auto v = reader.Float(json, "coolDown", path, 0.01f, 60.0f)) t.coolDown = *v;
  if (auto v = Flag(json, "checkTarget", path, reader)) t.checkTarget = *v;
  if (auto v = reader.Float(json, "rayDistance", path, 0.0f, 500.0f)) t.rayDistance = *v;
  if (const nlohmann::json* rays = reader.Array(json, "rays", path)) {
    for (std::size_t i = 0; i < rays->size(); ++i)
      if (auto p = reader.PointValue((*rays)[i], ContentReader::At(ContentReader::Field(path, "rays"), i)))
        t.rays.push_back(*p);
  }
  if (t.checkTarget && t.rays.empty())
    reader.Fault(ContentReader::Field(path, "rays"), "a look-ahead (checkTarget) needs at least one ray origin");
  if (t.checkTarget && !(t.rayDistance > 0.0f))
    reader.Fault(ContentReader::Field(path, "rayDistance"), "a look-ahead (checkTarget) needs rays longer than 0");
  t.layer = Layer(json, "layer", path, reader, layers);
  t.maskIris = Mask(json, "maskIris", path, reader, layers);
  t.maskTarget = Mask(json, "maskTarget", path, reader, layers);
  if (const auto it = json.find("trigger"); it == json.end()) {
    reader.Fault(ContentReader::Field(path, "trigger"), "missing");
  } else if (auto size = reader.PointValue(*it, ContentReader::Field(path, "trigger"))) {
    if (size->x > 0.0f && size->y > 0.0f)
      t.trigger = *size;
    else
      reader.Fault(ContentReader::Field(path, "trigger"), "width and length must be above 0");
  }
  if (auto look = LookFromJson(json, "look", path, reader)) t.look = std::move(*look);

  const bool player = t.kind == Kind::BulletPlayer;
  const bool lightning = t.kind == Kind::BulletLightningBoss;
  for (const char* key : {"trail", "stuck"})
    if (json.contains(key) && !player) reader.Fault(ContentReader::Field(path, key), "only a BulletPlayer has one");
  if (player && json.contains("trail"))
    t.trail = TrailFromJson(json["trail"], ContentReader::Field(path, "trail"), reader);
  if (player && json.contains("stuck")) {
    if (auto stuck = LookFromJson(json, "stuck", path, reader))
      t.stuck = std::make_shared<const Look>(std::move(*stuck));
  }
  if (lightning && !json.contains("lightning"))
    reader.Fault(ContentReader::Field(path, "lightning"), "missing: a BulletLightningBoss needs its bolt settings");
  if (!lightning && json.contains("lightning"))
    reader.Fault(ContentReader::Field(path, "lightning"), "only a BulletLightningBoss has one");
  if (lightning && json.contains("lightning"))
    t.lightning =
        LightningFromJson(json["lightning"], ContentReader::Field(path, "lightning"), reader, t.lightningSortingLayer);
  if (t.lightning && t.lightning->duration > t.coolDown)
    reader.Fault(ContentReader::Field(ContentReader::Field(path, "lightning"), "duration"),
                 "is longer than the bullet's coolDown; the strike would be cut to it");
  if (reader.faultCount() != before) return std::nullopt;
  return t;
}

}  // namespace game
