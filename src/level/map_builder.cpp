/*
 * Turns level data into a tree of game objects under one root that carries the Map component.
 * Build makes the paths, nodes, checkpoints and camera zones first, then the ground and
 * decorations, and last the enemies, boss, props and targets. Camera zones meant for the boss are
 * held back until he has been placed, since they need his object. The caller still has to run
 * Map::Init before the returned map will move anything.
 */
#include "level/map_builder.hpp"

#include <memory>
#include <string>
#include <vector>

#include "actors/boss.hpp"
#include "core/content_registry.hpp"
#include "actors/boss_builder.hpp"
#include "actors/enemy_builder.hpp"
#include "actors/practice_target.hpp"
#include "actors/prop_builder.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "engine/camera2d/camera_cinematics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/path/path_creator.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "level/camera_cinema.hpp"
#include "level/camera_offset_custom.hpp"
#include "level/check_point.hpp"
#include "level/flag_animation.hpp"
#include "level/map.hpp"
#include "level/node_map.hpp"
#include "level/path_follow.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Shapes;
using engine::Vector2;

namespace {

// How deep the drawn ground reaches below its surface line, world units.
constexpr float kGroundDepth = 14.0f;

// A negative answer for a layer name becomes layer 0, so the result can go straight to SetLayer.
int Layer(const char* name) { return std::max(0, engine::PhysicsLayers::Current().NameToLayer(name)); }

// The sorting layers used below keep decorations (-1) behind ground and platforms (0), and mirrors
// (1) in front of both.
engine::ShapeRenderer* Shape(GameObject* go, int layer, int order) {
  auto* r = go->AddComponent<engine::ShapeRenderer>();
  r->SetSortingLayer(layer);
  r->SetSortingOrder(order);
  return r;
}

// `at` is the centre of the box, in the parent's space. Being a trigger, the box reports overlaps
// without blocking movement.
GameObject* TriggerArea(const char* name, engine::Transform& parent, Vector2 at, Vector2 size) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().SetLocalPosition({at.x, at.y, 0.0f});
  go->SetLayer(Layer(StrLayer::Node_Map));
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return go;
}

// Ground and mirror objects stay at the root's origin, so their points go in as the level gives
// them. Platforms are moved to their centre, so their shapes are drawn relative to it.
void BuildGround(const LevelData& level, const WorldLook& look, engine::Transform& root) {
  const Color soil = look.ground;
  const Color rim = look.rim;
  for (std::size_t i = 0; i < level.ground.size(); ++i) {
    const auto& line = level.ground[i];
    GameObject* go = GameObject::Create("Ground " + std::to_string(i + 1), &root);
    go->SetTag(StrTag::Ground);
    go->AddComponent<engine::EdgeCollider2D>()->SetPoints(line);
    auto& mesh = Shape(go, 0, 0)->mesh();
    // One quad per segment down to the ground's depth, so any surface shape fills cleanly.
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      const Vector2 a = line[k];
      const Vector2 b = line[k + 1];
      // The bottom is level and measured from the lower end: heights 2 and 5 both reach down to
      // -12. Taking the lower end keeps the full depth under the whole segment.
      const float bottom = std::min(a.y, b.y) - kGroundDepth;
      Shapes::Polygon(mesh, std::vector<Vector2>{{a.x, bottom}, {b.x, bottom}, b, a}, soil);
      Shapes::Line(mesh, a, b, engine::StrokeStyle::Solid(0.07f, rim));
    }
  }
  for (std::size_t i = 0; i < level.platforms.size(); ++i) {
    const LevelData::Box& box = level.platforms[i];
    GameObject* go = GameObject::Create("Platform " + std::to_string(i + 1), &root);
    go->SetTag(StrTag::Ground);
    // A box from (2, 1) to (6, 2) has its centre at (4, 1.5). The collider then needs a size
    // alone, and the mesh runs from (-2, -0.5) to (2, 0.5). Changing the object's position without
    // the subtraction below would part the drawing from the collider.
    const Vector2 centre = (box.min + box.max) * 0.5f;
    go->transform().SetLocalPosition({centre.x, centre.y, 0.0f});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(box.max - box.min);
    auto& mesh = Shape(go, 0, 1)->mesh();
    Shapes::RoundedRect(mesh, box.min - centre, box.max - centre, 0.08f, soil);
    // Lowered by 0.03, half the stroke's 0.06 width, so the rim ends level with the platform's top
    // instead of standing above the collider.
    Shapes::Line(mesh, {box.min.x - centre.x, box.max.y - centre.y - 0.03f},
                 {box.max.x - centre.x, box.max.y - centre.y - 0.03f}, engine::StrokeStyle::Solid(0.06f, rim));
  }
  for (std::size_t i = 0; i < level.mirrors.size(); ++i) {
    const LevelData::Segment& m = level.mirrors[i];
    GameObject* go = GameObject::Create("Mirror " + std::to_string(i + 1), &root);
    go->SetTag(StrTag::Iris);
    go->SetLayer(Layer(StrLayer::Iris));
    go->AddComponent<engine::EdgeCollider2D>()->SetPoints({m.from, m.to});
    auto& mesh = Shape(go, 1, 5)->mesh();
    // The wide tinted stroke goes in first and the thin white one after it, which leaves a bright
    // core with a coloured edge.
    Shapes::Line(mesh, m.from, m.to, engine::StrokeStyle::Solid(0.16f, Color::FromHex(0x9FE8FF)));
    Shapes::Line(mesh, m.from, m.to, engine::StrokeStyle::Solid(0.05f, Color::FromHex(0xFFFFFF)));
  }
}

// Scenery only: these objects get no collider. Each shape is built up from y = 0, so a
// decoration's place in the level is its foot, not its centre.
void BuildDecorations(const LevelData& level, const WorldLook& look, engine::Transform& root) {
  using Decor = LevelData::DecorationKind;
  // The lit side of a crown and the grass are the foliage a little lighter.
  const Color lit = Color::Lerp(look.foliage, Color::White(), 0.12f);
  const Color grass = Color::Lerp(look.foliage, Color::White(), 0.22f);
  for (const LevelData::Decoration& d : level.decorations) {
    GameObject* go = GameObject::Create("Decoration " + std::string(LevelData::DecorationKindName(d.kind)), &root);
    go->transform().SetLocalPosition({d.at.x, d.at.y, 0.0f});
    auto& mesh = Shape(go, -1, 0)->mesh();
    if (d.kind == Decor::Tree) {
      Shapes::Capsule(mesh, {0.0f, 0.0f}, {0.0f, 1.4f}, 0.12f, look.trunk);
      Shapes::Circle(mesh, {0.0f, 1.9f}, 0.8f, look.foliage);
      Shapes::Circle(mesh, {0.45f, 1.5f}, 0.55f, lit);
    } else if (d.kind == Decor::Rock) {
      Shapes::Polygon(mesh,
                      std::vector<Vector2>{{-0.6f, 0.0f}, {0.7f, 0.0f}, {0.45f, 0.5f}, {-0.1f, 0.65f}, {-0.5f, 0.35f}},
                      look.stone);
    } else {
      // Five blades stand at x from -0.3 to 0.3, each leaning 0.06 to the right. Even ones are
      // 0.35 tall and odd ones 0.43. Any kind other than tree and rock ends up here.
      for (int k = 0; k < 5; ++k) {
        const float x = -0.3f + 0.15f * static_cast<float>(k);
        Shapes::Line(mesh, {x, 0.0f}, {x + 0.06f, 0.35f + 0.08f * static_cast<float>(k % 2)},
                     engine::StrokeStyle::Solid(0.04f, grass));
      }
    }
  }
}

}  // namespace

Map* MapBuilder::Build(const LevelData& level, engine::Transform* parent) {
  GameObject* root = GameObject::Create("Map " + std::to_string(level.id), parent);
  auto* map = root->AddComponent<Map>();
  map->id = level.id;
  map->isBossMap = level.isBossMap;
  map->conTinNum = level.conTinNum;
  // The map holds its own copy, so the caller may change or drop `level` after Build returns.
  map->data = std::make_shared<const LevelData>(level);

  for (std::size_t i = 0; i < level.paths.size(); ++i) {
    GameObject* go = GameObject::Create("Path " + std::to_string(i + 1), &root->transform());
    auto* creator = go->AddComponent<engine::PathCreator>(level.paths[i]);
    auto* follow = go->AddComponent<PathFollow>();
    follow->pathSource = creator;
    // Map runs its followers by index, so the order of the level's paths is the running order.
    map->pathFollows.emplace_back(follow);
  }
  for (const LevelData::Node& n : level.nodes) {
    GameObject* go = TriggerArea("Node", root->transform(), n.at, n.size);
    auto* node = go->AddComponent<NodeMap>();
    node->stateParams = n.stateParams;
    node->followNodeId = n.followNodeId;
    node->nodeId = n.nodeId;
    node->resetFollowNode = n.resetFollowNode;
  }
  for (const LevelData::CheckPointPlace& c : level.checkPoints) {
    GameObject* go = TriggerArea("CheckPoint", root->transform(), c.at, c.size);
    auto* point = go->AddComponent<CheckPoint>();
    // Map finds the revive place by comparing this id with the saved one, so ids should differ
    // within a level: with duplicates the first one placed gives the position.
    point->id = c.id;
    GameObject* flag = GameObject::Create("Flag", &go->transform());
    // The flag stands on the ground at the revive point's height.
    flag->transform().SetPosition({c.at.x, c.revive.y, 0.0f});
    point->skeletonAnimation = flag->AddComponent<FlagAnimation>();
    GameObject* revive = GameObject::Create("Revise", &go->transform());
    // Set as a world position because the parent already stands at c.at; given as a local one, the
    // checkpoint's own place would be added a second time.
    revive->transform().SetPosition({c.revive.x, c.revive.y, 0.0f});
    point->tfRevise = &revive->transform();
  }
  // Remembers the zones that follow the boss, who is not placed until further down.
  std::vector<CameraOffsetCustom*> bossZones;
  for (const LevelData::OffsetZone& z : level.offsetZones) {
    GameObject* go = GameObject::Create("CameraOffset", &root->transform());
    const Vector2 centre = (z.area.min + z.area.max) * 0.5f;
    go->transform().SetLocalPosition({centre.x, centre.y, 0.0f});
    auto* zone = go->AddComponent<CameraOffsetCustom>();
    zone->SetRect(z.area.max - z.area.min);
    zone->OffsetXTarget = z.offsetXTarget;
    zone->OffsetXBase = z.offsetXBase;
    zone->duration = z.duration;
    if (z.boss) bossZones.push_back(zone);
  }
  for (const LevelData::CinemaZone& z : level.cinemaZones) {
    GameObject* go =
        TriggerArea("CameraCinema", root->transform(), (z.area.min + z.area.max) * 0.5f, z.area.max - z.area.min);
    auto* cinematics = go->AddComponent<engine::CameraCinematics>();
    for (std::size_t k = 0; k < z.points.size(); ++k) {
      // The shots hang from the root, not from the zone's object, because their points are level
      // coordinates and would otherwise be shifted by the zone's centre.
      GameObject* point = GameObject::Create("Shot " + std::to_string(k + 1), &root->transform());
      point->transform().SetLocalPosition({z.points[k].x, z.points[k].y, 0.0f});
      cinematics->AddCinematicTarget(point->transform(), 1.0f, z.hold);
    }
    go->AddComponent<CameraCinema>();
  }
  const WorldLook& look = ContentRegistry::Get().WorldOf(level.id);
  BuildGround(level, look, root->transform());
  BuildDecorations(level, look, root->transform());
  EnemyBuilder::Place(level, root->transform());
  // With no boss in the level Place gives null, and the held zones keep tfBoss as it was.
  if (Boss* boss = BossBuilder::Place(level, root->transform()))
    for (CameraOffsetCustom* zone : bossZones) zone->tfBoss = &boss->gameObject();
  PropBuilder::Place(level, root->transform());
  for (const LevelData::TargetPlace& t : level.targets) PracticeTarget::Create(root->transform(), t.at, t.post);
  return map;
}

}  // namespace game
