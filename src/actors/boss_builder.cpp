#include "actors/boss_builder.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "actors/actor_rig.hpp"
#include "actors/boss.hpp"
#include "actors/character_trigger.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "core/content_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "profile/item_id.hpp"
#include "weapons/base_gun.hpp"
#include "weapons/gun_factory.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// Drawn with the bodies of the level, under the hero's aim line.
constexpr int kBossLayer = 2;

int BossLayer(const char* name) { return std::max(0, engine::LayerMask::NameToLayer(name)); }

using BossKind = LevelData::BossKind;

// The rig a kind of boss is drawn with when the level names none.
std::string DefaultRig(BossKind kind) {
  return kind == BossKind::ThangDung ? "skeletons/boss_storm_rig.json" : "skeletons/boss_brute_rig.json";
}

// The weapon the level gives: "weapon", or one of "weapons" drawn when the level is built.
std::optional<ItemID> PickWeapon(const std::vector<ItemID>& weapons) {
  if (weapons.empty()) return std::nullopt;
  return weapons[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(weapons.size())))];
}

// Lowest point of the head box in the setup pose, skeleton space: the head line.
float HeadLine(const ActorRig& rig) {
  engine::Skeleton pose(rig.skeletonData);
  pose.UpdateWorldTransform();
  float line = 1e9f;
  for (const ActorRig::HitShape& shape : rig.hitShapes) {
    const engine::Bone* bone = shape.head ? pose.FindBone(shape.bone) : nullptr;
    if (bone == nullptr) continue;
    const Vector2 half = shape.size * 0.5f;
    for (const Vector2 corner : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{-half.x, half.y}, half})
      line = std::min(line, bone->LocalToSkeleton(shape.offset + corner).y);
  }
  return line;
}

void AddHitShapes(Boss& boss, const ActorRig& rig, engine::SkeletonAnimation& skeleton) {
  for (const ActorRig::HitShape& shape : rig.hitShapes) {
    GameObject* go = GameObject::Create(shape.head ? "HeadShape" : "HitShape", &boss.transform());
    go->SetTag(StrTag::Enemy);
    go->SetLayer(BossLayer(StrLayer::Enemy));
    auto* follow = go->AddComponent<engine::BoneFollower>(&skeleton, shape.bone);
    follow->SetFollowFlip(true);
    follow->Follow();
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(shape.size);
    box->SetOffset(shape.offset);
    auto* trigger = go->AddComponent<CharacterTrigger>();
    trigger->character = &boss;
    trigger->raycastTrigger = true;
    trigger->bone = shape.bone;
  }
}

// The held weapon as a piece of its own: what the skeleton draws on the rig's weapon bone and
// below it, riding that bone. It stays hidden while the skeleton draws the weapon in the hand
// (so the shot's recoil and glow still play) and takes over when the boss drops it.
void AddWeapon(Boss& boss, const ActorRig& rig, engine::SkeletonAnimation& skeleton) {
  const std::string& boneName = rig.Bone("weapon");
  if (boneName.empty()) return;
  engine::Skeleton pose(rig.skeletonData);
  pose.UpdateWorldTransform();
  const engine::Bone* branch = pose.FindBone(boneName);
  const std::optional<engine::Affine2> toBone = branch != nullptr ? branch->world().Inverse() : std::nullopt;
  if (!toBone) return;
  GameObject* weapon = GameObject::Create("Cung", &boss.transform());
  // Loose, it tumbles onto the ground through the boss's own boxes and bones.
  weapon->SetLayer(BossLayer(StrLayer::Ragdoll));
  auto* drawn = weapon->AddComponent<engine::ShapeRenderer>();
  drawn->SetSortingLayer(kBossLayer);
  drawn->SetSortingOrder(1);
  pose.AppendTriangles(drawn->mesh(), *toBone, engine::Color::White(), branch);
  drawn->SetEnabled(false);
  auto* follower = weapon->AddComponent<engine::BoneFollower>(&skeleton, boneName);
  follower->SetFollowRotation(true);
  follower->SetFollowFlip(true);
  boss.objCung = weapon;
  boss.cungBoneFollower = follower;
}

Boss* Build(const ActorRig& rig, const LevelData::BossPlace& place, engine::Transform* parent) {
  const engine::Vector2 at = place.at;
  GameObject* go = GameObject::Create("Boss", parent);
  go->SetTag(StrTag::Enemy);
  go->transform().SetPosition({at.x, at.y, 0.0f});
  auto* skeleton = go->AddComponent<engine::SkeletonAnimation>(rig.skeletonData);
  skeleton->SetSortingLayer(kBossLayer);
  go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);

  auto* boss = go->AddComponent<Boss>();
  boss->skeletonAnimation = skeleton;
  boss->renderer = skeleton;
  boss->animAssets = rig.animAssets;
  boss->strBoneAim = rig.Bone("aim");
  boss->strBoneBullet = rig.Bone("bullet");
  boss->strBoneHead = rig.Bone("head");
  boss->strBoneArm = rig.Bone("arm");
  boss->bossBulletType =
      place.kind == BossKind::ThangDung ? Boss::BossBulletType::ThangDung : Boss::BossBulletType::Normal;
  boss->flip = place.flip;
  boss->Health = place.health.value_or(boss->Health);
  boss->delayFire = place.delayFire.value_or(boss->delayFire);
  boss->smoothTime = place.smoothTime.value_or(boss->smoothTime);
  boss->playerSafeRadius = place.playerSafeRadius.value_or(boss->playerSafeRadius);

  GameObject* head = GameObject::Create("HeadLine", &go->transform());
  head->transform().SetLocalPosition({0.0f, HeadLine(rig), 0.0f});
  boss->tfHead = head;
  AddHitShapes(*boss, rig, *skeleton);
  boss->tfParentBulletClone = GameObject::Create("StuckArrows", &go->transform());
  boss->raggedySpine = rig.AddRagdoll(*go);
  AddWeapon(*boss, rig, *skeleton);
  if (std::optional<ItemID> weapon = PickWeapon(place.weapons)) {
    GameObject* holder = GameObject::Create("Gun", &go->transform());
    boss->gun = GunFactory::AddGun(*holder, *weapon);
  } else {
    spdlog::debug("boss: no weapon given, it will not shoot");
  }
  return boss;
}

}  // namespace

Boss* BossBuilder::Place(const LevelData& level, engine::Transform& root) {
  if (!level.boss) return nullptr;
  const LevelData::BossPlace& place = *level.boss;
  const std::string file = place.rig.empty() ? DefaultRig(place.kind) : place.rig;
  const ActorRig* rig = ContentRegistry::Get().Rig(file);
  if (rig == nullptr) {
    spdlog::debug("boss of level {}: no rig {} was loaded", level.id, file);
    return nullptr;
  }
  return Build(*rig, place, &root);
}

}  // namespace game
