/*
 * Turns the JSON description of a bullet into a checked template, and a template into a complete
 * game object. FromJson reads each field through small helpers that record faults in the reader,
 * and gives a template only when its entry added none. Build then creates the object with its
 * bullet component, ray origins, trigger box and look, and adds the parts that belong to one class
 * alone. The look and the trigger box share a convention: the object's origin is the tip, and the
 * shot extends from there down its local y axis.
 */
#include "weapons/bullet_template.hpp"

#include "config/enum_names.hpp"
#include "config/icon_recipe.hpp"
#include "engine/lightning/lightning_bolt_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/json_reader.hpp"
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

// One table serves both directions, KindName and KindFromName. A new kind needs a row here, a
// larger count and its own Build instantiation below.
constexpr EnumNames<Kind, 3> kKindNames({{
    {Kind::BulletPlayer, "BulletPlayer"},
    {Kind::BulletEnemy, "BulletEnemy"},
    {Kind::BulletLightningBoss, "BulletLightningBoss"},
}});

// Gives layer 0 when there is no name to read or the name is unknown. An unknown name also records
// a fault, so FromJson rejects the entry and the substitute 0 is not used.
int Layer(const engine::JsonValue& parent, std::string_view key, const engine::PhysicsLayers& layers) {
  const std::optional<std::string> name = parent.Text(key);
  if (!name) return 0;
  const int layer = layers.NameToLayer(*name);
  if (layer < 0) parent.FaultAt(key, "\"" + *name + "\" is not a physics layer");
  return layer < 0 ? 0 : layer;
}

// Combines the named layers into one mask, one bit per layer: layers 3 and 5 give 8 | 32 = 40. A
// bad element records a fault and the loop goes on, so one pass reports every bad name in the
// list.
engine::LayerMask Mask(const engine::JsonValue& parent, std::string_view key, const engine::PhysicsLayers& layers) {
  engine::LayerMask mask;
  const std::optional<engine::JsonValue> names = parent.Array(key);
  if (!names) return mask;
  for (const engine::JsonValue& name : names->Elements()) {
    // IsString is tested first, so the text is only dereferenced for an element that is a string;
    // anything else becomes -1 and is faulted below.
    const int layer = name.IsString() ? layers.NameToLayer(*name.AsText(true)) : -1;
    if (layer < 0)
      name.Fault(name.Describe() + " is not a physics layer");
    else
      mask = mask | engine::LayerMask(1u << layer);
  }
  return mask;
}

// A look is drawn in a 100 x 100 box (y up) that stands for a square of `size` world units whose
// top middle is the shot's tip, so the drawing trails behind the point that flies.
std::optional<BulletTemplate::Look> LookFromJson(const engine::JsonValue& parent, std::string_view key) {
  const std::optional<engine::JsonValue> json = parent.Object(key);
  if (!json) return std::nullopt;
  json->OnlyKnown({"size", "sortingLayer", "sortingOrder", "shapes"});
  BulletTemplate::Look look;
  const std::optional<float> size = json->Float("size", 0.01f, 20.0f);
  if (auto v = json->Int("sortingLayer", -100, 100)) look.sortingLayer = *v;
  if (auto v = json->Int("sortingOrder", -1000, 1000)) look.sortingOrder = *v;
  const std::optional<engine::JsonValue> shapes = json->Array("shapes");
  // Without both a size and shapes the mesh stays empty, and AddLook then adds no renderer.
  if (size && shapes) {
    IconRecipe recipe;
    recipe.shapes = IconRecipe::ShapesFromJson(*shapes);
    recipe.FillSlots({}, *json, "shapes");
    IconRecipe::Frame frame;
    // The frame hangs below the origin and is centred on it: a size of 2 spans x from -1 to 1 and
    // y from -2 to 0.
    frame.min = {-*size * 0.5f, -*size};
    frame.max = {*size * 0.5f, 0.0f};
    recipe.Tessellate(look.mesh, frame);
  }
  return look;
}

// A field for which the reader gives no value keeps the default of the Trail struct.
std::optional<BulletTemplate::Trail> TrailFromJson(const engine::JsonValue& json) {
  if (!json.ExpectObject()) return std::nullopt;
  json.OnlyKnown({"time", "minVertexDistance", "startWidth", "endWidth", "startColor", "endColor"});
  BulletTemplate::Trail trail;
  if (auto v = json.Float("time", 0.0f, 5.0f)) trail.time = *v;
  if (auto v = json.Float("minVertexDistance", 0.0f, 5.0f)) trail.minVertexDistance = *v;
  if (auto v = json.Float("startWidth", 0.0f, 2.0f)) trail.stroke.startWidth = *v;
  if (auto v = json.Float("endWidth", 0.0f, 2.0f)) trail.stroke.endWidth = *v;
  if (auto c = json.Colour("startColor")) trail.stroke.startColor = *c;
  if (auto c = json.Colour("endColor")) trail.stroke.endColor = *c;
  return trail;
}

// The sorting layer goes out through a reference because it belongs to the drawer and is stored in
// the template beside the strike settings. It is left untouched when the reader gives no value.
std::optional<LightningStrikeSettings> LightningFromJson(const engine::JsonValue& json, int& sortingLayer) {
  if (!json.ExpectObject()) return std::nullopt;
  json.OnlyKnown({"boltCount", "generation", "duration", "delay", "chaosFactor", "trunkWidth", "intensity",
                  "glowIntensity", "glowWidthMultiplier", "forkedness", "fadePercent", "growthMultiplier",
                  "endWidthMultiplier", "sortingLayer"});
  LightningStrikeSettings l;
  if (auto v = json.Int("boltCount", 0, 32)) l.boltCount = *v;
  if (auto v = json.Int("generation", 0, engine::LightningBoltRenderer::kMaxGenerations)) l.generation = *v;
  if (auto v = json.Int("sortingLayer", -100, 100)) sortingLayer = *v;
  // The five settings that share the range 0 to 1, paired with pointers into the local l, so one
  // loop reads them all.
  const std::pair<const char*, float*> unit[] = {{"chaosFactor", &l.chaosFactor},
                                                 {"intensity", &l.intensity},
                                                 {"glowIntensity", &l.glowIntensity},
                                                 {"forkedness", &l.forkedness},
                                                 {"growthMultiplier", &l.growthMultiplier}};
  for (const auto& [key, field] : unit)
    if (auto v = json.Float(key, 0.0f, 1.0f)) *field = *v;
  if (auto v = json.Float("duration", 0.001f, 10.0f)) l.duration = *v;
  if (auto v = json.Float("delay", 0.0f, 10.0f)) l.delay = *v;
  if (auto v = json.Float("trunkWidth", 0.001f, 2.0f)) l.trunkWidth = *v;
  if (auto v = json.Float("glowWidthMultiplier", 0.0f, 20.0f)) l.glowWidthMultiplier = *v;
  if (auto v = json.Float("fadePercent", 0.0f, 0.5f)) l.fadePercent = *v;
  if (auto v = json.Float("endWidthMultiplier", 0.0f, 4.0f)) l.endWidthMultiplier = *v;
  return l;
}

void AddLook(GameObject& go, const BulletTemplate::Look& look) {
  if (look.mesh.empty()) return;
  auto* shape = go.AddComponent<engine::ShapeRenderer>();
  // Copies the mesh, so each object has its own and the template's stays unchanged.
  shape->mesh() = look.mesh;
  shape->SetSortingLayer(look.sortingLayer);
  shape->SetSortingOrder(look.sortingOrder);
}

}  // namespace

std::string_view BulletTemplate::KindName(Kind kind) { return kKindNames.Name(kind); }

std::optional<BulletTemplate::Kind> BulletTemplate::KindFromName(std::string_view name) {
  return kKindNames.FromName(name);
}

// Creates a new object under parent on each call and returns its bullet component. The flight is
// not started here; Init does that when the bullet is fired.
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
  // The origins are children of the bullet, so they move and turn with it, and the look-ahead can
  // read their world positions after the shot is placed.
  for (std::size_t i = 0; i < rays.size(); ++i) {
    GameObject* origin = GameObject::Create("ray" + std::to_string(i), &go->transform());
    origin->transform().SetLocalPosition({rays[i].x, rays[i].y, 0.0f});
    bullet->tfLocalRays.emplace_back(origin);
  }
  // The bullet moves its own transform in OnUpdate, so the body is kinematic.
  go->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
  auto* box = go->AddComponent<engine::BoxCollider2D>(trigger);
  // Shifts the box down by half its length so that its front edge lies at the tip: a trigger of
  // 0.2 by 1 is centred at y = -0.5 and covers y from -1 to 0.
  box->SetOffset({0.0f, -trigger.y * 0.5f});
  box->SetIsTrigger(true);
  AddLook(*go, look);

  // The test must be if constexpr: trail and objClone exist only in BulletPlayer, and the other
  // instantiations would not compile with this block.
  if constexpr (std::is_same_v<T, BulletPlayer>) {
    if (trail) {
      auto* band = go->AddComponent<engine::TrailRenderer>();
      band->SetTime(trail->time);
      band->SetMinVertexDistance(trail->minVertexDistance);
      band->SetStroke(trail->stroke);
      band->SetSortingLayer(look.sortingLayer);
      // One order below the look, so the arrow is drawn over its own trail.
      band->SetSortingOrder(look.sortingOrder - 1);
      bullet->trail = band;
    }
    if (stuck) {
      // Captures a shared pointer to the look and a copy of the name, not this template, so the
      // builder keeps working after the template is moved or destroyed.
      bullet->objClone = [stuckLook = stuck, stuckName = name + " stuck"](engine::Transform* at) {
        GameObject* copy = GameObject::Create(stuckName, at);
        AddLook(*copy, *stuckLook);
        return copy;
      };
    }
  }
  if constexpr (std::is_same_v<T, BulletLightningBoss>) {
    if (lightning) {
      // Assigns only the LightningStrikeSettings part of the bullet; the id, masks and other base
      // fields set above stay as they are.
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

// The body of Build is defined in this file, so other files can link only to the classes
// instantiated here.
template BulletPlayer* BulletTemplate::Build<BulletPlayer>(engine::Transform&) const;
template BulletEnemy* BulletTemplate::Build<BulletEnemy>(engine::Transform&) const;
template BulletLightningBoss* BulletTemplate::Build<BulletLightningBoss>(engine::Transform&) const;

// Reads on after a fault instead of stopping at the first, so one load reports as many problems of
// an entry as it can.
std::optional<BulletTemplate> BulletTemplate::FromJson(const engine::JsonValue& json,
                                                       const engine::PhysicsLayers& layers) {
  if (!json.ExpectObject()) return std::nullopt;
  // The reader's count may already include faults from elsewhere in the document, so only the
  // growth from here on decides about this entry.
  const std::size_t before = json.faultCount();
  json.OnlyKnown({"name", "class", "id", "coolDown", "checkTarget", "rayDistance", "rays", "layer", "maskIris",
                  "maskTarget", "trigger", "look", "trail", "stuck", "lightning"});
  BulletTemplate t;
  if (auto v = json.Text("name")) t.name = *v;
  if (auto v = json.Named<Kind>("class", "a bullet class", KindFromName)) t.kind = *v;
  if (auto v = json.Int("id", 0, 1 << 20)) t.id = *v;
  if (auto v = json.Float("coolDown", 0.01f, 60.0f)) t.coolDown = *v;
  if (auto v = json.Bool("checkTarget")) t.checkTarget = *v;
  if (auto v = json.Float("rayDistance", 0.0f, 500.0f)) t.rayDistance = *v;
  if (const std::optional<engine::JsonValue> rays = json.Array("rays")) {
    for (const engine::JsonValue& ray : rays->Elements())
      if (auto p = ray.AsPoint(-10.0f, 10.0f)) t.rays.push_back(*p);
  }
  // CheckTarget casts from each ray origin, so without one the look-ahead would lock nothing.
  if (t.checkTarget && t.rays.empty()) json.FaultAt("rays", "a look-ahead (checkTarget) needs at least one ray origin");
  // Written as a negated comparison so that it would reject NaN as well as 0.
  if (t.checkTarget && !(t.rayDistance > 0.0f))
    json.FaultAt("rayDistance", "a look-ahead (checkTarget) needs rays longer than 0");
  t.layer = Layer(json, "layer", layers);
  t.maskIris = Mask(json, "maskIris", layers);
  t.maskTarget = Mask(json, "maskTarget", layers);
  if (auto size = json.Point("trigger", 0.0f, 20.0f)) {
    // The range given to the reader starts at 0, so a flat box such as 0 by 1 has to be refused
    // here.
    if (size->x > 0.0f && size->y > 0.0f)
      t.trigger = *size;
    else
      json.FaultAt("trigger", "width and length must be above 0");
  }
  if (auto look = LookFromJson(json, "look")) t.look = std::move(*look);

  const bool player = t.kind == Kind::BulletPlayer;
  const bool lightning = t.kind == Kind::BulletLightningBoss;
  // A part that the class would not use is a fault, not something silently ignored.
  for (const char* key : {"trail", "stuck"})
    if (json.Has(key) && !player) json.FaultAt(key, "only a BulletPlayer has one");
  if (const std::optional<engine::JsonValue> trail = json.OptionalField("trail"); trail && player)
    t.trail = TrailFromJson(*trail);
  if (player && json.Has("stuck")) {
    // Held as a shared constant, so the builders of all bullets made from this template use one
    // look.
    if (auto stuck = LookFromJson(json, "stuck")) t.stuck = std::make_shared<const Look>(std::move(*stuck));
  }
  if (lightning && !json.Has("lightning"))
    json.FaultAt("lightning", "missing: a BulletLightningBoss needs its bolt settings");
  if (!lightning && json.Has("lightning")) json.FaultAt("lightning", "only a BulletLightningBoss has one");
  if (const std::optional<engine::JsonValue> bolts = json.OptionalField("lightning"); bolts && lightning)
    t.lightning = LightningFromJson(*bolts, t.lightningSortingLayer);
  // BulletLightningBoss::Init cuts the duration to coolDown, so a duration of 2 with a coolDown of
  // 1.5 is refused here instead of being shortened in play. The fault's path is joined by hand
  // because json is the whole entry, not the lightning object.
  if (t.lightning && t.lightning->duration > t.coolDown)
    json.reader().Fault(engine::JsonValue::Join(engine::JsonValue::Join(json.path(), "lightning"), "duration"),
                        "is longer than the bullet's coolDown; the strike would be cut to it");
  // Any fault since the start discards the entire template, including the fields that were read
  // correctly.
  if (json.faultCount() != before) return std::nullopt;
  return t;
}

}  // namespace game
