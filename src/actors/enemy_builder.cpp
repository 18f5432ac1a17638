/*
 * Turns a level's enemy placements into live objects. Place finds the table row for each
 * placement's kind, takes that kind's rig from a cache, and hands both to Build, which assembles
 * skeleton, body, Enemy component, hit boxes, gun, ragdoll and visible bow under the level root.
 * The rig says which bones play which part, while the placement sets position, facing, timing and
 * weapon. The fire type must be settled before the weapon is chosen, because the choice depends on
 * it.
 */
#include "actors/enemy_builder.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "actors/actor_rig.hpp"
#include "actors/character_trigger.hpp"
#include "actors/enemy.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "weapons/gun_factory.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Drawn over the level, under the hero.
constexpr int kEnemyLayer = 1;
constexpr Color kAccent = Color::FromHex(0xD8433B);

using EnemyKind = LevelData::EnemyKind;

struct Kind {
  EnemyKind kind;
  Enemy::EnemyID id;
  const char* rigFile;
};
// Place dereferences the row it finds without testing for the end, so each kind a level can hold
// needs a row here.
constexpr Kind kKinds[] = {
    {EnemyKind::Dung, Enemy::EnemyID::Dung, "skeletons/enemy_dung_rig.json"},
    {EnemyKind::Bay, Enemy::EnemyID::Bay, "skeletons/enemy_bay_rig.json"},
    {EnemyKind::DuDay, Enemy::EnemyID::DuDay, "skeletons/enemy_duday_rig.json"},
};

// Raises a negative lookup result to 0, so SetLayer is not handed an index below zero.
int Layer(const char* name) { return std::max(0, engine::LayerMask::NameToLayer(name)); }

// Each kind's rig is read once per run; a broken one stays absent and its enemies are skipped.
const ActorRig* RigOf(const Kind& kind) {
  // A failed load is stored too, as an empty optional, so its error is logged once and not again
  // for each enemy of that kind.
  static std::map<std::string, std::optional<ActorRig>> rigs;
  auto found = rigs.find(kind.rigFile);
  if (found == rigs.end()) {
    std::string error;
    found = rigs.emplace(kind.rigFile, ActorRig::Load(kind.rigFile, error)).first;
    if (!found->second) spdlog::error("enemy rig {}: {}", kind.rigFile, error);
  }
  // The pointer stays good after the call: entries are never erased, and a std::map does not move
  // its elements when more are added.
  return found->second ? &*found->second : nullptr;
}

// Goes by the catalogue's grouping: an id counts only when an EnemyBow group lists it.
bool IsEnemyWeapon(ItemID id) {
  for (const WeaponGroup& group : ConfigDataManager::Instance()->WeaponDataManager().weaponGroups)
    if (group.groupID == WeaponGroup::WeaponGroupID::EnemyBow)
      for (const GunData& gun : group.weaponDataCollection)
        if (gun.id == id) return true;
  return false;
}

// A listed enemy bow named by the placement wins over the fire type, even for a lightning enemy.
// With no name, or one outside the EnemyBow groups, the fire type picks the weapon.
ItemID WeaponOf(const LevelData::EnemyPlace& place, Enemy::EFireType fireType) {
  const ItemID fallback =
      fireType == Enemy::EFireType::Lightning ? ItemID::WEAPON_ENEMY_LIGHTNING : ItemID::WEAPON_ENEMY;
  if (!place.weapon) return fallback;
  if (!IsEnemyWeapon(*place.weapon)) {
    spdlog::debug("enemy weapon {} is not an enemy bow; {} used", ItemIDName(*place.weapon), ItemIDName(fallback));
    return fallback;
  }
  return *place.weapon;
}

// The enemy bow, in the hand's space: wooden limbs on an arc about kBowCentre, a pale string
// across their tips and a red wrap where the hand holds it, so it reads as a bow in the hand
// and lying on the dark ground alike.
constexpr Vector2 kBowCentre{-0.42f, 0.0f};
// Equal to the centre's distance from the hand, so the middle of the limb's inner edge falls on
// the hand itself: -0.42 + 0.42 = 0.
constexpr float kBowInner = 0.42f;
constexpr float kBowOuter = 0.47f;
// Degrees to either side of the middle, 124 in all; the inner tips lie about 0.37 above and below
// the hand.
constexpr float kBowHalfSweep = 62.0f;
constexpr Color kBowWood = Color::FromHex(0x9A6A42);
constexpr Color kBowEdge = Color::FromHex(0x4A3020);
constexpr Color kBowString = Color::FromHex(0xE8DCC4);

Vector2 OnBowArc(float radius, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {kBowCentre.x + radius * std::cos(a), kBowCentre.y + radius * std::sin(a)};
}

// The drawn bow's outline (convex, counter-clockwise): what the dropped bow lies on.
std::vector<Vector2> BowOutline() {
  // Seven points: the lower inner tip, outer points at -62, -31, 0, 31 and 62 degrees, and the
  // upper inner tip. The inner curve is left out, since following it would break convexity; the
  // closing edge runs along the string.
  std::vector<Vector2> outline{OnBowArc(kBowInner, -kBowHalfSweep)};
  // The 0.1 of slack keeps the last point, at 62, should the 31-degree steps round to slightly
  // above the limit.
  for (float d = -kBowHalfSweep; d <= kBowHalfSweep + 0.1f; d += kBowHalfSweep / 2.0f)
    outline.push_back(OnBowArc(kBowOuter, d));
  outline.push_back(OnBowArc(kBowInner, kBowHalfSweep));
  return outline;
}

// The held bow, drawn around the hand it hangs from.
GameObject* MakeBow(GameObject& parent, engine::SkeletonAnimation& skeleton, const std::string& hand) {
  GameObject* bow = GameObject::Create("Cung", &parent.transform());
  auto* drawn = bow->AddComponent<engine::ShapeRenderer>();
  drawn->SetSortingLayer(kEnemyLayer);
  drawn->SetSortingOrder(1);
  std::vector<engine::Vertex>& mesh = drawn->mesh();
  // Goes in first and 0.012 wider on both sides, so the wood laid over it leaves a dark rim.
  engine::Shapes::Arc(mesh, kBowCentre, kBowInner - 0.012f, kBowOuter + 0.012f, -kBowHalfSweep, kBowHalfSweep, kBowEdge);
  engine::Shapes::Arc(mesh, kBowCentre, kBowInner, kBowOuter, -kBowHalfSweep, kBowHalfSweep, kBowWood);
  engine::Shapes::Line(mesh, OnBowArc(kBowInner, -kBowHalfSweep), OnBowArc(kBowInner, kBowHalfSweep),
                       engine::StrokeStyle::Solid(0.018f, kBowString));
  engine::Shapes::Arc(mesh, kBowCentre, kBowInner - 0.01f, kBowOuter + 0.01f, -9.0f, 9.0f, kAccent);
  auto* follower = bow->AddComponent<engine::BoneFollower>(&skeleton, hand);
  follower->SetFollowRotation(true);
  follower->SetFollowFlip(true);
  return bow;
}

// One hit box on its bone; the head's also carries the head line at its lower edge.
CharacterTrigger* MakeHitShape(GameObject& parent, engine::SkeletonAnimation& skeleton, Enemy& enemy,
                               const ActorRig::HitShape& shape) {
  GameObject* go = GameObject::Create(shape.head ? "HitHead" : "Hit", &parent.transform());
  go->SetTag(StrTag::Enemy);
  go->SetLayer(Layer(StrLayer::Enemy));
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(shape.size);
  box->SetOffset(shape.offset);
  // The head box is placed by the enemy each frame; the others ride their bones.
  if (!shape.head) go->AddComponent<engine::BoneFollower>(&skeleton, shape.bone)->SetFollowRotation(false);
  auto* trigger = go->AddComponent<CharacterTrigger>();
  trigger->character = &enemy;
  trigger->raycastTrigger = true;
  trigger->bone = shape.bone;
  if (shape.head) {
    GameObject* line = GameObject::Create("HeadLine", &go->transform());
    // Half the height below the box's centre: an offset of 0.1 and a height of 0.4 put the line at
    // -0.1. As a child of the box object it moves along with the head.
    line->transform().SetLocalPosition({0.0f, shape.offset.y - shape.size.y * 0.5f, 0.0f});
    enemy.tfHead = line;
  }
  return trigger;
}

Enemy* Build(const Kind& kind, const ActorRig& rig, const LevelData::EnemyPlace& placement, engine::Transform& root) {
  GameObject* go = GameObject::Create("Enemy_" + std::string(LevelData::EnemyKindName(kind.kind)), &root);
  go->SetTag(StrTag::Enemy);
  go->transform().SetLocalPosition({placement.at.x, placement.at.y, 0.0f});
  auto* skeleton = go->AddComponent<engine::SkeletonAnimation>(rig.skeletonData);
  skeleton->SetSortingLayer(kEnemyLayer);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);

  auto* enemy = go->AddComponent<Enemy>();
  enemy->skeletonAnimation = skeleton;
  enemy->renderer = skeleton;
  enemy->animAssets = rig.animAssets;
  enemy->enemyID = kind.id;
  enemy->strBoneAim = rig.Bone("aim");
  enemy->strBoneBullet = rig.Bone("bullet");
  enemy->strBoneHead = rig.Bone("head");
  enemy->strBoneArm = rig.Bone("arm");
  enemy->flip = placement.flip;
  // A placement without its own value keeps the Enemy default: 1 here, 0.1 seconds for the
  // smoothing below.
  enemy->delayFire = placement.delayFire.value_or(enemy->delayFire);
  enemy->smoothTime = placement.smoothTime.value_or(enemy->smoothTime);
  enemy->skipAutoFlip = placement.skipAutoFlip;
  // Has to come before the gun is added, since WeaponOf is given this fire type.
  if (placement.lightning) enemy->fireType = Enemy::EFireType::Lightning;

  // The head box first: the enemy moves it onto the head bone.
  std::vector<const ActorRig::HitShape*> shapes;
  for (const ActorRig::HitShape& shape : rig.hitShapes) shapes.push_back(&shape);
  // Stable, so the other boxes keep the rig's order: body, head, leg becomes head, body, leg.
  // Pointers are reordered because the rig itself is const and shared by all enemies of its kind.
  std::stable_partition(shapes.begin(), shapes.end(), [](const ActorRig::HitShape* h) { return h->head; });
  for (const ActorRig::HitShape* shape : shapes)
    enemy->characterTriggers.emplace_back(MakeHitShape(*go, *skeleton, *enemy, *shape));

  GameObject* guns = GameObject::Create("Gun", &go->transform());
  enemy->gun = GunFactory::AddGun(*guns, WeaponOf(placement, enemy->fireType));
  enemy->tfParentBulletClone = GameObject::Create("StuckArrows", &go->transform());
  enemy->raggedySpine = rig.AddRagdoll(*go);
  // A rig that names no weapon bone gives an enemy without a visible bow; the outline stays empty,
  // so nothing drops. The gun added above does not depend on this.
  if (const std::string& hand = rig.Bone("weapon"); !hand.empty()) {
    GameObject* bow = MakeBow(*go, *skeleton, hand);
    enemy->objCung = bow;
    enemy->cungBoneFollower = bow->GetComponent<engine::BoneFollower>();
    enemy->cungOutline = BowOutline();
  }
  return enemy;
}

}  // namespace

void EnemyBuilder::Place(const LevelData& level, engine::Transform& root) {
  for (const LevelData::EnemyPlace& placement : level.enemies) {
    const Kind* kind =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return placement.kind == k.kind; });
    if (const ActorRig* rig = RigOf(*kind)) {
      Build(*kind, *rig, placement, root);
      spdlog::debug("{}: enemy {} at ({}, {})", level.file, LevelData::EnemyKindName(kind->kind), placement.at.x,
                    placement.at.y);
    }
  }
}

}  // namespace game
