#include "actors/con_tin.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "actors/character_trigger.hpp"
#include "actors/player.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "core/game_manager.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "engine/tween/tweens.hpp"
#include "fx/fx_manager.hpp"

namespace game {

namespace {

constexpr int kBodyTrack = 0;
// A head hit throws the body twice as hard as a body hit.
constexpr float kHeadPush = 2.0f;

// Bodies are drawn over the level, under the hero.
constexpr int kBodyLayer = 1;

int Layer(const char* name) { return std::max(0, engine::LayerMask::NameToLayer(name)); }

}  // namespace

ConTin* ConTin::Create(const ActorRig& rig, engine::Transform& parent, engine::Vector2 feet, bool flip) {
  engine::GameObject* go = engine::GameObject::Create("ConTin", &parent);
  go->transform().SetLocalPosition({feet.x, feet.y, 0.0f});
  auto* skeleton = go->AddComponent<engine::SkeletonAnimation>(rig.skeletonData);
  skeleton->SetSortingLayer(kBodyLayer);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);

  auto* hostage = go->AddComponent<ConTin>();
  hostage->skeletonAnimation = skeleton;
  hostage->renderer = skeleton;
  hostage->animAssets = rig.animAssets;
  hostage->flip = flip;

  // Hostages sit on the enemy layer: the arrows and the aim line must find them to be able to
  // hit them. Their shapes pass no ray notices: nothing about a hostage reacts to being aimed at.
  for (const ActorRig::HitShape& h : rig.hitShapes) {
    engine::GameObject* shape = engine::GameObject::Create("HitShape", &go->transform());
    shape->SetLayer(Layer(StrLayer::Enemy));
    shape->AddComponent<engine::BoneFollower>(skeleton, h.bone)->SetFollowRotation(true);
    auto* box = shape->AddComponent<engine::BoxCollider2D>();
    box->SetSize(h.size);
    box->SetOffset(h.offset);
    shape->AddComponent<CharacterTrigger>()->character = hostage;
  }
  if (const std::string& head = rig.Bone("head"); !head.empty()) {
    engine::GameObject* line = engine::GameObject::Create("Head", &go->transform());
    line->AddComponent<engine::BoneFollower>(skeleton, head);
    hostage->tfHead = line;
  }

  // A rig without a ragdoll makes a hostage that just stops where it is hit.
  hostage->raggedySpine = rig.AddRagdoll(*go);
  return hostage;
}

void ConTin::Start() {
  Init();
  restorePostion = transform().position();
}

void ConTin::Init() {
  Character::Init();
  isHelp = false;
  PlayAnim(static_cast<int>(EState::Idle), kBodyTrack, true);
  engine::Vector3 scale = transform().localScale();
  scale.x = flip ? -std::abs(scale.x) : std::abs(scale.x);
  transform().SetLocalScale(scale);
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  // A revive that reaches a hostage still alive runs Init again: listing it twice would run
  // its update twice a frame.
  const bool listed = std::any_of(level->updateList.begin(), level->updateList.end(),
                                  [this](const engine::Ref<UpdateMonoBeha>& r) { return r.Get() == this; });
  if (!listed) level->AddUpdateList(this);
}

void ConTin::OnUpdate() {
  const GameManager* level = GameManager::Existing();
  if (!isInit() || isDie() || isHelp || level == nullptr) return;
  const Player* hero = level->player.Get();
  if (hero == nullptr || !hero->isSlow() || !IsVisible()) return;
  isHelp = true;
  PlayAnim(static_cast<int>(EState::Help), kBodyTrack, true);
}

void ConTin::Contact(ContactParams& contactParams) {
  auto* attack = dynamic_cast<AttackParams*>(&contactParams);
  if (attack == nullptr || !isInit() || isDie() || !IsVisible()) return;
  SetDie();
  if (GameManager* level = GameManager::Existing()) level->ChangeState(GameManager::GameState::Lose);
  spdlog::info("hostage hit at x {:.1f}: the level is lost", transform().position().x);

  const engine::Vector3 at = transform().position();
  FxManager::Instance()->CreateBlood({at.x, attack->local.y, at.z}, attack->direct, false);

  RaggedySpine* raggedy = raggedySpine.Get();
  if (raggedy == nullptr) {
    spdlog::debug("ConTin {}: no ragdoll to throw", gameObject().name());
    return;
  }
  const engine::GameObject* head = tfHead.Get();
  const bool headHit = head != nullptr && attack->local.y >= head->transform().position().y;
  const engine::Vector2 push = attack->direct.Normalized() * (headHit ? kHeadPush : 1.0f);
  StartCoroutine(raggedy->Launch({headHit ? raggedy->boneHeadName : raggedy->boneBodyName}, push));
}

void ConTin::SetDie() {
  Character::SetDie();
  SetEmptys(0.1f);
  if (GameManager* level = GameManager::Existing()) level->RemoveAtUpdateList(this);
}

void ConTin::Reborn(engine::Vector3) {
  if (RaggedySpine* raggedy = raggedySpine.Get()) raggedy->Reborn();
  engine::Ref<ConTin> self(this);
  engine::Tweens::Move(transform(), restorePostion, 1.0f).SetEase(engine::Ease::OutQuart).OnComplete([self] {
    if (ConTin* hostage = self.Get()) hostage->Init();
  });
}

}  // namespace game
