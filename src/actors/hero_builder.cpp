#include "actors/hero_builder.hpp"

#include <string>

#include "actors/character_trigger.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "weapons/base_gun.hpp"
#include "weapons/gun_factory.hpp"

namespace game {

using engine::GameObject;
using engine::LayerMask;

namespace {

// How far the aim line reaches, world units: a little more than the view is tall.
constexpr float kAimLength = 12.0f;
// Drawn over the level and its bodies, under the HUD.
constexpr int kHeroLayer = 2;
// The hit box: from the feet to just over the head, and wide enough for the knees, which swing
// 0.38 units either side of the spine in a run, a tucked jump and a slide.
constexpr float kHitLength = 1.7f;
constexpr float kHitWidth = 0.84f;
// The sensor at his feet: a small square whose front edge is where he stands.
constexpr float kFeetSize = 0.2f;

// How far the bone `name` sits above the feet when the figure stands in its setup pose.
float SetupHeight(const HeroRig& rig, const std::string& name) {
  if (rig.skeletonData == nullptr) return 0.0f;
  engine::Skeleton pose(rig.skeletonData);
  pose.UpdateWorldTransform();
  const engine::Bone* bone = pose.FindBone(name);
  return bone != nullptr ? bone->worldPosition().y : 0.0f;
}

int Layer(const char* name) { return std::max(0, LayerMask::NameToLayer(name)); }

void AddGuns(Player& hero, GameObject& holder) {
  const GunDataManager& weapons = ConfigDataManager::Instance()->WeaponDataManager();
  for (const WeaponGroup& group : weapons.weaponGroups) {
    // The enemies' and bosses' bows are not the hero's.
    if (group.groupID == WeaponGroup::WeaponGroupID::EnemyBow || group.groupID == WeaponGroup::WeaponGroupID::BossBow)
      continue;
    for (const GunData& gun : group.weaponDataCollection)
      if (BaseGun* made = GunFactory::AddGun(holder, gun.id)) hero.listGuns.emplace_back(made);
  }
}

}  // namespace

Player* HeroBuilder::Build(const HeroRig& rig, engine::Vector3 feet) {
  GameObject* go = GameObject::Create("Hero");
  go->SetTag(StrTag::Player);
  go->transform().SetPosition(feet);
  auto* skeleton = go->AddComponent<engine::SkeletonAnimation>(rig.skeletonData);
  skeleton->SetSortingLayer(kHeroLayer);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);

  auto* hero = go->AddComponent<Player>();
  hero->skeletonAnimation = skeleton;
  hero->renderer = skeleton;
  hero->animAssets = rig.animAssets;
  hero->listPlayerOutfit = rig.listPlayerOutfit;
  hero->listSpineWeapon = rig.listSpineWeapon;
  hero->strBoneGun1 = rig.strBoneGun1;
  hero->strBoneGun2 = rig.strBoneGun2;
  hero->strBoneOrigin = rig.strBoneOrigin;
  hero->maskGround = LayerMask::GetMask("Default");

  // The hit shape, from the feet to the top of the head; it takes bullets and the nodes' orders.
  // It rides the origin bone (the player puts it there every frame), so the box is laid out in
  // that bone's space: x runs up the spine from the bone, which stands that high above the feet.
  GameObject* shape = GameObject::Create("HitShape", &go->transform());
  shape->SetTag(StrTag::Player);
  shape->SetLayer(Layer(StrLayer::Player));
  auto* box = shape->AddComponent<engine::BoxCollider2D>();
  box->SetSize({kHitLength, kHitWidth});
  box->SetOffset({kHitLength * 0.5f - SetupHeight(rig, rig.strBoneOrigin), 0.0f});
  auto* trigger = shape->AddComponent<CharacterTrigger>();
  trigger->character = hero;
  trigger->setsOffTriggers = false;
  hero->characterTrigger = trigger;

  // The path runs under his feet and the levels lay their triggers along it: a small sensor
  // there takes the nodes' orders and sets off checkpoints and camera zones, as far along as
  // his feet are, while the box above takes the hits.
  GameObject* sensor = GameObject::Create("Feet", &go->transform());
  sensor->SetTag(StrTag::Player);
  sensor->SetLayer(Layer(StrLayer::Player));
  auto* sole = sensor->AddComponent<engine::BoxCollider2D>();
  sole->SetSize({kFeetSize, kFeetSize});
  sole->SetOffset({-kFeetSize * 0.5f, kFeetSize * 0.5f});
  auto* orders = sensor->AddComponent<CharacterTrigger>();
  orders->character = hero;
  orders->passHits = false;

  GameObject* aim = GameObject::Create("GunLine");
  auto* line = aim->AddComponent<engine::LineRenderer>();
  line->SetSortingLayer(kHeroLayer + 1);
  auto* gunLine = aim->AddComponent<PlayerGunLine>();
  gunLine->line = line;
  gunLine->maskLine = LayerMask::GetMask(StrLayer::Iris);
  gunLine->maskTarget = LayerMask::GetMask(StrLayer::Enemy);
  gunLine->lenght = kAimLength;
  hero->gunLine = gunLine;

  GameObject* guns = GameObject::Create("Guns", &go->transform());
  AddGuns(*hero, *guns);

  hero->raggedySpine = HeroRig::AddRagdoll(*go, rig.ragdoll, rig.strBoneHead, rig.strBoneBody);
  return hero;
}

}  // namespace game
