/*
 * Runs the boss fight as a state machine driven by frame updates, animation completions, aim-line
 * callbacks and bullet contacts. The hero's first slow motion starts the wake-up animation, whose
 * completion leads to the aim animation, whose completion turns on hero tracking. Shots are paced
 * separately, by a lock flag, a fired flag, a departure count and a short cooldown that the
 * aim-line callbacks and the update share. Locks and contacts are counted against each other, so
 * the weapon is raised again when the two totals meet. A contact that empties the health pool ends
 * the fight, launches the ragdoll and drops the weapon.
 */
#include "actors/boss.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <spdlog/spdlog.h>

#include "actors/player.hpp"
#include "actors/raggedy_spine.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "fx/fx_manager.hpp"
#include "level/camera_manager.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/base_gun.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Gives null both when no level exists and when the level has no player, so callers test one
// pointer for either case.
Player* Hero() {
  GameManager* level = GameManager::Existing();
  return level != nullptr ? level->player.Get() : nullptr;
}

InputManager* Input() {
  GameManager* level = GameManager::Existing();
  return level != nullptr ? level->inputManager.Get() : nullptr;
}

// The level the player is on, for the log.
int BossFightLevel() {
  const CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->level() : 0;
}

void ChangeScreenCount(int by) {
  if (GameManager* level = GameManager::Existing()) level->SetEnemyScreenCount(level->enemyScreenCount() + by);
}

void Mission(DailyQuestManager::DailyQuestType type) { DailyQuestManager::Instance()->AchieveQuest(type, 1); }

int Index(Boss::EState state) { return static_cast<int>(state); }

}  // namespace

void Boss::Start() {
  Init();
  if (BaseGun* weapon = gun.Get()) weapon->Init();
  SetFlip(flip);
  if (GameManager* level = GameManager::Existing()) level->AddUpdateList(this);
  coolDown = 0.1f;
  isFireFalse = false;
  currentHealth = Health;
}

void Boss::Init() {
  Character::Init();
  isFire = false;
  boneAim = FindBone(strBoneAim);
  boneBullet = FindBone(strBoneBullet);
  boneHead = FindBone(strBoneHead);
  boneArm = strBoneArm.empty() ? nullptr : FindBone(strBoneArm);
  if (boneArm != nullptr) boneArm->SetToSetupPose();
  // A missing bone is only logged and setup carries on, because BoneWorld falls back to the
  // object's own position for a null bone.
  if (boneAim == nullptr || boneBullet == nullptr || boneHead == nullptr)
    spdlog::debug("boss {}: a bone of \"{}\", \"{}\", \"{}\" is missing", gameObject().name(), strBoneAim,
                  strBoneBullet, strBoneHead);
  // Idle loops on track 0, the wake-up, aim and hit animations share track 1, and shots use track
  // 2, so a shot can play without replacing the aim pose on track 1.
  PlayAnim(Index(EState::Idle), 0, true);
  _delayFire = delayFire;
}

Vector3 Boss::BoneWorld(const engine::Bone* bone) const {
  const engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (bone == nullptr || body == nullptr) return transform().position();
  return Vector3(body->BoneWorldPosition(*bone));
}

// The angle from atan2 is measured from the x axis, and taking off 90 degrees measures it from the
// y axis instead. Direction (0, 1) gives 0, (1, 0) gives -90 and (-1, 0) gives 90. The z part of
// the direction is ignored.
Vector3 Boss::EulerTowards(Vector3 direction) {
  const float z = std::atan2(direction.y, direction.x) * (180.0f / std::numbers::pi_v<float>)-90.0f;
  return {0.0f, 0.0f, z};
}

Vector3 Boss::ShotStart() const {
  switch (bossBulletType) {
    case BossBulletType::ThangDung: {
      // Straight down onto the hero from the top edge of what the camera shows.
      const Player* hero = Hero();
      const GameManager* level = GameManager::Existing();
      const CameraManager* rig = level != nullptr ? level->cameraManager.Get() : nullptr;
      const Vector3 origin = hero != nullptr ? hero->origin() : Vector3{};
      const float top = rig != nullptr ? rig->camPos.y + rig->camSize.y : origin.y;
      return {origin.x, top, origin.z};
    }
    case BossBulletType::Normal:
      return BoneWorld(boneBullet);
  }
  return {};
}

void Boss::OnUpdate() {
  // Off screen, nothing below runs, so the cooldown and the aim tracking stand still until the
  // boss is in view again.
  if (!isInit() || isDie() || !IsVisible()) return;
  Player* hero = Hero();
  InputManager* input = Input();
  // The flag is not cleared again here, so leaving the view and coming back neither repeats the
  // announcement nor counts the boss twice. SetDie takes back the one added to the screen count.
  if (!visible) {
    visible = true;
    spdlog::info("boss appears on level {}", BossFightLevel());
    if (GameManager* level = GameManager::Existing())
      if (GameScene* hud = level->gameScene.Get()) hud->ShowBossFight();
    AudioManager::Instance()->PlaySound("Boss_Fight");
    ChangeScreenCount(1);
  }
  const bool heroSlow = hero != nullptr && hero->isSlow();
  if (!isStart && heroSlow) {
    isStart = true;
    PlayAnim(Index(EState::Start), 1, false);
    // Seeding the aim point from the bone lets the smoothing begin at the current pose rather than
    // at a stale point. OnComplete does the same before the aim animation plays.
    aimPos = BoneWorld(boneAim);
  }
  // Without an input manager the step is 0, so the cooldown never runs down and no shot leaves.
  const float dt = input != nullptr ? input->deltaTime : 0.0f;
  if (isTarget && hero != nullptr) {
    const Vector3 target = hero->origin();
    aimPos.x = InputManager::SmoothDamp(aimPos.x, target.x, veloSmooth.x, smoothTime, dt);
    aimPos.y = InputManager::SmoothDamp(aimPos.y, target.y, veloSmooth.y, smoothTime, dt);
    aimPos.z = InputManager::SmoothDamp(aimPos.z, target.z, veloSmooth.z, smoothTime, dt);
    AimAt(boneAim, boneArm, aimPos);
  }
  if (hero != nullptr) SetFlip(hero->origin().x < transform().position().x);

  // One volley per slow-motion window: the flag stays set while the hero is slow and clears once
  // he is not. If the window opens before tracking is on, the volley starts as soon as tracking
  // begins.
  if (!isFireFalse && heroSlow && isTarget) {
    isFireFalse = true;
    StartCoroutine(FireFalse());
  } else if (!heroSlow) {
    isFireFalse = false;
  }

  if (isLocked || isFire || _delayFire > 0) return;
  // The cooldown runs only after the three conditions above have let the boss through. With 0.016
  // s frames, 0.1 falls below zero on the seventh such update and the shot leaves on the eighth.
  if (coolDown > 0.0f) {
    coolDown -= dt;
    return;
  }
  Fire();
}

void Boss::Fire() {
  // Set before the gun and hero checks, so a failed attempt also waits for the next aim-line
  // crossing instead of retrying and logging on each frame.
  isFire = true;
  coolDown = 0.1f;
  _delayFire = delayFire;
  PlayAnim(Index(EState::Fx), 2, false);
  BaseGun* weapon = gun.Get();
  const Player* hero = Hero();
  if (weapon == nullptr || hero == nullptr) {
    spdlog::debug("boss {}: no gun or no hero to shoot at", gameObject().name());
    return;
  }
  // The flight time is estimated from the hero's present distance: 10 units at speed 20 asks for
  // his position 0.5 s ahead. A speed of zero would divide by zero, so the aim then stays on his
  // current position.
  const Vector3 start = ShotStart();
  Vector3 aim = hero->origin();
  // Lead the shot: where the hero's path takes him by the time it arrives.
  if (weapon->Speed() > 0.0f) aim = hero->OriginAhead(Vector3::Distance(start, hero->origin()) / weapon->Speed());
  weapon->CreateBullet(start, EulerTowards(aim - start));
  AudioManager::Instance()->PlaySound("Enemy_Ban");
}

engine::Routine Boss::FireFalse() {
  const int count = engine::Random::Range(1, 5);
  for (int i = 0; i < count; ++i) {
    co_await engine::WaitForSeconds{engine::Random::Range(0.05f, 0.2f)};
    // A hit clears isTarget, which ends the rest of the volley at the next wake-up.
    if (!isTarget) co_return;
    if (i == 0)
      PlayAnim(Index(EState::Fx), 2, false);
    else
      AddAnim(Index(EState::Fx), 2, false, 0.0f);
    // Gun and hero are fetched again after each wait, since either may have gone in the meantime.
    // A missing one skips this decoy, not the volley.
    BaseGun* weapon = gun.Get();
    const Player* hero = Hero();
    if (weapon == nullptr || hero == nullptr) continue;
    const Vector3 start = ShotStart();
    const Vector3 v = hero->origin() - start;
    // Picks one of the two perpendiculars to the line of fire, then shifts the aim sideways by the
    // miss distance. For v = (4, 3), side (3, -4) and miss 1, the unit side is (0.6, -0.8) and the
    // aim becomes (3.4, 3.8).
    const Vector2 side = engine::Random::Range(0, 100) > 50 ? Vector2{v.y, -v.x} : Vector2{-v.y, v.x};
    const float miss = playerSafeRadius * engine::Random::Range(0.5f, 1.5f);
    const Vector3 aim = v - Vector3(side.Normalized() * miss);
    // Zero damage keeps a decoy harmless even if the hero moves into its path.
    if (BaseBullet* decoy = weapon->CreateBullet(start, EulerTowards(aim))) decoy->SetDamage(0);
  }
}

void Boss::OnComplete(engine::TrackEntry& trackEntry) {
  // These strings must match the skeleton's animation names exactly, including the lower-case
  // "start"; otherwise the chain stops and tracking never begins.
  const std::string& name = trackEntry.animationName();
  if (name == "Aim") {
    isTarget = true;
  } else if (name == "start") {
    PlayAnim(Index(EState::Aim), 1, false);
    aimPos = BoneWorld(boneAim);
  }
}

void Boss::SetDie() {
  Character::SetDie();
  spdlog::info("boss dies on level {}", BossFightLevel());
  if (GameManager* level = GameManager::Existing()) level->RemoveAtUpdateList(this);
  SetEmptys(0.0f);
  // Track 2 is the shot's track, so the loop takes the place of a shot animation.
  PlayAnim(Index(EState::Idle), 2, true);
  ChangeScreenCount(-1);
  AudioManager::Instance()->PlaySound("Boss_Die");
  Mission(DailyQuestManager::DailyQuestType::Kill_Bosses);
}

void Boss::Contact(ContactParams& contactParams) {
  // An arrow crossing the head, the body and the hip touches three shapes but is one bullet: one
  // hit reaction and one arrival, as it was one lock. Each shape it crosses still takes damage.
  const bool first = FirstContactOf(contactParams);
  if (IsVisible() && !isDie()) {
    const auto* attack = dynamic_cast<const AttackParams*>(&contactParams);
    // A contact that is not an attack leaves before the counting below, so it cannot use up a
    // locked bullet.
    if (attack == nullptr) return;
    const engine::GameObject* head = tfHead.Get();
    const bool headShot = head != nullptr && attack->local.y >= head->transform().position().y;
    std::int32_t damage = attack->damge;
    GameManager* level = GameManager::Existing();
    if (headShot) {
      FxManager::Instance()->CreateFxHeadShot(Vector3(attack->local), false);
      AudioManager::Instance()->PlaySound("Head_Shot");
      // The cast drops the fraction: 25 damage becomes 37, not 37.5.
      damage = static_cast<std::int32_t>(static_cast<float>(attack->damge) * 1.5f);
      if (level != nullptr) ++level->headShots;
    }
    currentHealth -= damage;
    if (level != nullptr)
      if (GameScene* hud = level->gameScene.Get())
        hud->OnBossHpProgress(static_cast<float>(currentHealth), static_cast<float>(Health));
    // Tracking stays off until the aim animation completes again, and the next line asks for
    // normal time scale.
    isTarget = false;
    if (InputManager* input = Input()) input->SetTargetTimeScale(1.0f);
    if (currentHealth <= 0) {
      SetDie();
      if (RaggedySpine* ragdoll = raggedySpine.Get())
        StartCoroutine(ragdoll->Launch({headShot ? ragdoll->boneHeadName : ragdoll->boneBodyName},
                                       attack->direct.Normalized() * 0.3f));
      if (headShot) Mission(DailyQuestManager::DailyQuestType::Score_Headshots);
      DropWeapon();
      // An arrow still in flight when the hero fell kills the boss, but the attempt stays lost.
      if (level != nullptr && level->State() != GameManager::GameState::Lose)
        level->ChangeState(GameManager::GameState::Win);
      return;
    }
    if (!first) return;
    // hitCount is still the value before this hit. With two locked bullets, the first finds 0 and
    // plays the opening reaction, the second finds 1 and plays the shorter branch, and then 2
    // equals 2, which resets both counts and queues the raise.
    if (hitCount == 0) {
      PlayAnim(Index(EState::HitAttack2), 1, false);
      AudioManager::Instance()->PlaySound("Boss_Hit");
    } else {
      PlayAnim(Index(EState::Hit), 1, false);
    }
  }
  if (!first) return;
  // Locked bullets still on their way keep it lowered; the last of them raises it again.
  ++hitCount;
  if (hitCount == bulletCount) {
    hitCount = 0;
    bulletCount = 0;
    AddAnim(Index(EState::Start), 1, false, 0.0f);
  }
}

bool Boss::FirstContactOf(const ContactParams& contactParams) {
  const auto* attack = dynamic_cast<const AttackParams*>(&contactParams);
  // Shot number 0 marks a record without a flight, so it is never stored and each such contact
  // counts as a first one.
  if (attack == nullptr || attack->shot == 0) return true;
  if (std::find(countedShots_.begin(), countedShots_.end(), attack->shot) != countedShots_.end()) return false;
  // The flight that raised the boss again may still be crossing its other shapes, so the list
  // outlives the re-raise; only the last few flights can still be arriving.
  constexpr std::size_t kKept = 16;
  if (countedShots_.size() == kKept) countedShots_.erase(countedShots_.begin());
  countedShots_.push_back(attack->shot);
  return true;
}

void Boss::DropWeapon() {
  engine::BoneFollower* follower = cungBoneFollower.Get();
  engine::GameObject* weapon = objCung.Get();
  if (follower == nullptr || weapon == nullptr) return;
  // Where the hand holds it at this moment, then loose.
  follower->Follow();
  follower->SetEnabled(false);
  // The skeleton stops drawing it in the hand and the loose piece is shown in its place.
  engine::SkeletonAnimation* figure = skeletonAnimation.Get();
  const engine::Bone* branch = follower->bone();
  if (figure != nullptr && figure->skeleton() != nullptr && branch != nullptr)
    for (engine::Slot& slot : figure->skeleton()->slots())
      if (slot.bone().IsWithin(*branch)) figure->skeleton()->SetSlotAttachment(slot, "");
  auto* drawn = weapon->GetComponent<engine::ShapeRenderer>();
  if (drawn != nullptr) drawn->SetEnabled(true);
  // The box around what is drawn (a rough one without a drawing), enough to tumble and land.
  Vector2 min{-0.5f, -0.12f};
  Vector2 max{0.5f, 0.12f};
  if (drawn != nullptr) engine::Graphic::BoundsOf(drawn->mesh(), min, max);
  // A collider or body already on the weapon is reused, so the box is added only when there is
  // none.
  if (weapon->GetComponent<engine::PolygonCollider2D>() == nullptr)
    weapon->AddComponent<engine::PolygonCollider2D>(
        std::vector<Vector2>{{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}});
  auto* body = weapon->GetComponent<engine::Rigidbody2D>();
  if (body == nullptr) body = weapon->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  body->SetContinuous(false);
  body->SetSleepingAllowed(false);
  body->SetVelocity(
      {static_cast<float>(engine::Random::Range(-3, 3)), static_cast<float>(engine::Random::Range(-3, 3))});
}

void Boss::RaycastIn() {
  isLocked = false;
  isFire = false;
}

void Boss::RaycastOut() {
  // Departures while locked do not count, and the count stops at 0. With delayFire 2, two unlocked
  // departures on screen are needed after each shot.
  if (IsVisible() && !isLocked && _delayFire > 0) --_delayFire;
}

void Boss::RaycastLock() {
  if (!IsVisible()) return;
  isLocked = true;
  // Each lock here should be answered by one first contact in Contact; the weapon is raised again
  // when the two counts are equal.
  ++bulletCount;
}

}  // namespace game
