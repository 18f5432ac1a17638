/*
 * Runs a shooting enemy from idle through aiming, its shot, death and revive. Init resets the
 * state flags and joins the level's update list, which drives OnUpdate. Once the hero is in slow
 * motion, OnUpdate plays a start animation; OnComplete chains it to the aim animation and then
 * lets the arm track him. Separately, aim-line passes counted by RaycastOut and a short cooldown
 * open the way to Fire. Contact kills through SetDie, then gives the body to the ragdoll and the
 * weapon to physics; Reborn moves a dead enemy home and OnReborn puts it all back.
 */
#include "actors/enemy.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <spdlog/spdlog.h>

#include "actors/player.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "engine/tween/tweens.hpp"
#include "fx/fx_manager.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "weapons/base_gun.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;
using DailyQuestType = DailyQuestManager::DailyQuestType;

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Seconds after Init before the first shot may leave.
constexpr float kFirstCoolDown = 0.1f;
// The aim tutorial opens this long after the line first crosses an enemy.
constexpr float kTutorialDelay = 0.05f;
// Levels that teach aiming: the tutorial overlay is asked for there.
constexpr std::int32_t kTutorialLevels[] = {1, 17};
// The move home after a revive, seconds.
constexpr float kRebornMove = 1.0f;

int Index(Enemy::EState state) { return static_cast<int>(state); }

bool Listed(const GameManager& level, const UpdateMonoBeha* update) {
  return std::any_of(level.updateList.begin(), level.updateList.end(),
                     [update](const engine::Ref<UpdateMonoBeha>& r) { return r.Get() == update; });
}

// Switches the whole object of each shape, not just its trigger, and skips shapes that no longer
// exist.
void SetShapesActive(const std::vector<engine::Ref<CharacterTrigger>>& shapes, bool active) {
  for (const engine::Ref<CharacterTrigger>& shape : shapes)
    if (CharacterTrigger* trigger = shape.Get()) trigger->gameObject().SetActive(active);
}

}  // namespace

// Falls back to the enemy's own position when the bone or skeleton is absent, so callers need no
// check. Bones are 2D, so z comes from the body.
Vector3 Enemy::BoneWorld(const engine::Bone* bone) const {
  const engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (bone == nullptr || body == nullptr) return transform().position();
  const Vector2 p = body->BoneWorldPosition(*bone);
  return {p.x, p.y, transform().position().z};
}

void Enemy::Start() {
  Init();
  // Counted here and not in Init, because Init runs again on every revive and would count the same
  // enemy twice.
  if (GameManager* level = GameManager::Existing()) ++level->EnemyCount;
  restorePostion = transform().position();
  // The bow is remembered where it sits in the hand, not where it was made.
  if (engine::BoneFollower* follower = cungBoneFollower.Get()) follower->Follow();
  if (engine::GameObject* bow = objCung.Get()) {
    cungRestoreLocalPosition = bow->transform().localPosition();
    cungRestoreLocalRotation = bow->transform().localRotation();
  }
}

void Enemy::Init() {
  Character::Init();
  // Empties the tracks left from the last life, including the Die loop on track 2; it has to come
  // before the idle is started below.
  SetEmptys(0.0f);
  if (BaseGun* held = gun.Get()) held->Init();
  isFire = false;
  visible = false;
  isStart = false;
  isTarget = false;
  boneAim = FindBone(strBoneAim);
  boneBullet = FindBone(strBoneBullet);
  boneHead = FindBone(strBoneHead);
  boneArm = strBoneArm.empty() ? nullptr : FindBone(strBoneArm);
  // The arm may have been turned by the last life's tracking.
  if (boneArm != nullptr) boneArm->SetToSetupPose();
  if (boneAim != nullptr) boneAim->SetToSetupPose();
  // Above 50 of 0..99: Idle2 is the slightly likelier idle.
  idleState = engine::Random::Range(0, 100) > 50 ? EState::Idle : EState::Idle2;
  PlayAnim(Index(idleState), 0, true);
  // The number of times the aim line must leave this enemy before it may shoot. With delayFire 2,
  // the second RaycastOut on screen brings it to 0; with 0 only the cooldown holds the shot back.
  _delayFire = delayFire;
  SetFlip(flip);
  // An enemy revived alive is still listed; the list must not drive it twice a frame.
  if (GameManager* level = GameManager::Existing(); level != nullptr && !Listed(*level, this))
    level->AddUpdateList(this);
  coolDown = kFirstCoolDown;
  SetShapesActive(characterTriggers, true);
}

void Enemy::OnUpdate() {
  if (!isInit() || isDie() || !IsVisible()) return;
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  // Counts the enemy as on screen once per life, on its first visible update; Init clears the
  // flag.
  if (!visible) {
    visible = true;
    level->SetEnemyScreenCount(level->enemyScreenCount() + 1);
  }
  // The first entry of characterTriggers is taken to be the head shape and is moved onto the head
  // bone each update, so the order of that list matters.
  if (!characterTriggers.empty() && boneHead != nullptr)
    if (CharacterTrigger* head = characterTriggers.front().Get()) head->transform().SetPosition(BoneWorld(boneHead));

  const Player* hero = level->player.Get();
  if (!isStart && hero != nullptr && hero->isSlow()) {
    isStart = true;
    PlayAnim(Index(idleState == EState::Idle2 ? EState::StartIdle2 : EState::StartIdle), 1, false);
    // Tracking starts from where the aim bone is now, so the smoothing below does not sweep in
    // from a stale point.
    aimPos = BoneWorld(boneAim);
  }
  // Flips when the hero is to the left: hero at x 3 and enemy at x 8 gives true. This overrides
  // the flip set in Init unless skipAutoFlip is on.
  if (!skipAutoFlip && hero != nullptr) SetFlip(hero->origin().x < transform().position().x);

  const InputManager* input = level->inputManager.Get();
  const float dt = input != nullptr ? input->deltaTime : 0.0f;
  if (isTarget && hero != nullptr) {
    const Vector3 target = hero->origin();
    // The arm follows this smoothed point and not the hero himself, so it lags behind him by an
    // amount set by smoothTime.
    aimPos.x = InputManager::SmoothDamp(aimPos.x, target.x, veloSmooth.x, smoothTime, dt);
    aimPos.y = InputManager::SmoothDamp(aimPos.y, target.y, veloSmooth.y, smoothTime, dt);
    AimAt(boneAim, boneArm, aimPos);
  }

  // The gate does not wait for isTarget: Fire works out its own direction from the muzzle,
  // whatever the arm is doing.
  if (isLocked || isFire || _delayFire > 0) return;
  // Runs only once the gate above is open. The update that uses up the cooldown still returns, so
  // the shot leaves on the next one; without an input manager dt is 0 and the cooldown stands
  // still.
  if (coolDown > 0.0f) {
    coolDown -= dt;
    return;
  }
  Fire();
}

void Enemy::Fire() {
  // Set before the gun and hero are checked, so an enemy lacking either logs once and does not
  // retry every update. Init clears it for the next life.
  isFire = true;
  PlayAnim(Index(EState::Fx), 2, false);
  BaseGun* held = gun.Get();
  GameManager* level = GameManager::Existing();
  const Player* hero = level != nullptr ? level->player.Get() : nullptr;
  if (held == nullptr || hero == nullptr) {
    spdlog::debug("enemy {} fires without {}", gameObject().name(), held == nullptr ? "a gun" : "a hero");
    return;
  }
  if (fireType == EFireType::Lightning) {
    // The strike finds the hero itself; the bolt only needs to start on him.
    held->CreateBullet(hero->origin(), {});
    return;
  }
  AudioManager::Instance()->PlaySound("Enemy_Ban");
  const Vector3 muzzle = BoneWorld(boneBullet);
  // Led along the path: where the hero will be when a shot at the gun's speed gets there.
  const float flight = held->Speed() > 0.0f ? Vector3::Distance(muzzle, hero->origin()) / held->Speed() : 0.0f;
  // The flight time is measured to where the hero is now, so the lead is an estimate: 10 units
  // away at speed 20 looks 0.5 s ahead. A gun with no speed gets no lead.
  const Vector3 meet = hero->OriginAhead(flight);
  const Vector2 toward{meet.x - muzzle.x, meet.y - muzzle.y};
  // Bullets fly along their up axis: the angle of the direction less a quarter turn.
  const float angle = std::atan2(toward.y, toward.x) * kRadToDeg - 90.0f;
  // A hero straight to the left gives 180 - 90 = 90 degrees, which turns the bullet's up axis to
  // point left.
  held->CreateBullet(muzzle, {0.0f, 0.0f, angle});
}

// Steps are told by animation name, not by EState, so the names in the skeleton data must match
// these strings. Other animations, such as the shot effect, change nothing.
void Enemy::OnComplete(engine::TrackEntry& trackEntry) {
  const std::string& name = trackEntry.animationName();
  if (name == "Aim") {
    isTarget = true;
  } else if (name == "start-Idle" || name == "start-Idle2" || name == "start-Idle3") {
    PlayAnim(Index(EState::Aim), 1, false, 0.1f);
    aimPos = BoneWorld(boneAim);
  }
}

void Enemy::Contact(ContactParams& contactParams) {
  if (!isInit() || isDie() || !IsVisible()) return;
  const auto* attack = dynamic_cast<const AttackParams*>(&contactParams);
  if (attack == nullptr) return;
  AudioManager::Instance()->PlaySound("Enemy_Hit");
  // Comes before the ragdoll launch because it empties the tracks and switches the hit shapes off;
  // from here isDie turns further hits away. The damage value is not read, so one hit kills.
  SetDie();
  const engine::GameObject* head = tfHead.Get();
  // With no head object the line is infinite, so no finite hit height reaches it and the branch
  // that uses head is not entered.
  const float headLine = head != nullptr ? head->transform().position().y : std::numeric_limits<float>::infinity();
  RaggedySpine* ragdoll = raggedySpine.Get();
  if (attack->local.y >= headLine) {
    FxManager::Instance()->CreateFxHeadShot({head->transform().position().x, attack->local.y, 0.0f}, true);
    // Only the direction of the hit counts, not its length: (3, 4) becomes (0.6, 0.8) and is
    // doubled to (1.2, 1.6) for a head shot.
    if (ragdoll != nullptr) StartCoroutine(ragdoll->Launch({ragdoll->boneHeadName}, attack->direct.Normalized() * 2.0f));
    AudioManager::Instance()->PlaySound("Head_Shot");
    DailyQuestManager::Instance()->AchieveQuest(DailyQuestType::Score_Headshots, 1);
    if (GameManager* level = GameManager::Existing()) ++level->headShots;
  } else if (ragdoll != nullptr) {
    StartCoroutine(ragdoll->Launch({ragdoll->boneBodyName}, attack->direct.Normalized()));
  }
  engine::BoneFollower* follower = cungBoneFollower.Get();
  engine::GameObject* bow = objCung.Get();
  // An outline needs three points to enclose an area; with fewer the weapon stays on its bone.
  if (follower == nullptr || bow == nullptr || cungOutline.size() < 3) return;
  // The weapon drops loose and tumbles, on the shape it is drawn with. It leaves the body first
  // (a child would be carried along by the ragdoll) and lies on the ragdolls' layer: the ground
  // holds it and the running hero does not shove it along.
  follower->SetEnabled(false);
  bow->transform().SetParent(transform().parent(), true);
  bow->SetLayer(std::max(0, engine::LayerMask::NameToLayer(StrLayer::Ragdoll)));
  bow->AddComponent<engine::PolygonCollider2D>(cungOutline);
  auto* body = bow->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  body->SetContinuous(false);
  body->SetSleepingAllowed(false);
  // Whole numbers from -3 to 2 on each axis, since Range leaves out its upper end.
  body->SetVelocity({static_cast<float>(engine::Random::Range(-3, 3)), static_cast<float>(engine::Random::Range(-3, 3))});
}

void Enemy::SetDie() {
  Character::SetDie();
  GameManager* level = GameManager::Existing();
  if (level != nullptr) level->RemoveAtUpdateList(this);
  SetEmptys(0.0f);
  SetShapesActive(characterTriggers, false);
  // Must follow SetEmptys, which would otherwise clear this track too.
  PlayAnim(Index(EState::Die), 2, true);
  if (level != nullptr) {
    level->SetEnemyScreenCount(level->enemyScreenCount() - 1);
    level->SetKilledEnemyCount(level->killedEnemyCount() + 1);
  }
  CountKill(1);
}

// A negative `add` takes kills back: OnReborn passes -1 to undo the 1 that SetDie reported.
void Enemy::CountKill(std::int32_t add) const {
  DailyQuestManager* missions = DailyQuestManager::Instance();
  missions->AchieveQuest(DailyQuestType::Kill_Enemies, add);
  if (enemyID == EnemyID::Bay) missions->AchieveQuest(DailyQuestType::Kill_Fly_Enemies, add);
}

void Enemy::RaycastIn() {
  const CurrentUser* user = CurrentUser::main();
  if (user == nullptr || isShowTut) return;
  const std::int32_t level = user->level();
  // The level first: on every other level the line crossing an enemy costs no store lookup.
  if (std::find(std::begin(kTutorialLevels), std::end(kTutorialLevels), level) == std::end(kTutorialLevels)) return;
  if (GameScene::IsTutorialLearnt(TutorialKey(level).c_str())) return;
  // Set before the delay so that crossings during it do not queue a second tutorial. Init leaves
  // it alone, so it also holds after a revive.
  isShowTut = true;
  engine::Ref<Enemy> self(this);
  engine::Tweens::DelayedCall(kTutorialDelay, [self] {
    if (Enemy* enemy = self.Get()) enemy->OnShowTut();
  });
}

void Enemy::RaycastOut() {
  if (IsVisible() && _delayFire > 0) --_delayFire;
}

std::string Enemy::TutorialKey(std::int32_t level) {
  // Level 1 uses the bare key and the others add their number, so level 17 ends in ".17" and is
  // learnt separately.
  return level == 1 ? std::string(kTutorialKey) : std::string(kTutorialKey) + "." + std::to_string(level);
}

void Enemy::OnShowTut() {
  GameManager* level = GameManager::Existing();
  const CurrentUser* user = CurrentUser::main();
  if (GameScene* scene = level != nullptr ? level->gameScene.Get() : nullptr)
    scene->OnShowTutorial(TutorialKey(user != nullptr ? user->level() : 1));
}

void Enemy::Reborn(Vector3) {
  // Still alive, so there is no ragdoll to stand up and no kill to take back; a fresh Init is
  // enough.
  if (!isDie()) {
    Init();
    return;
  }
  engine::Ref<Enemy> self(this);
  const Vector3 home = restorePostion;
  if (RaggedySpine* ragdoll = raggedySpine.Get()) {
    ragdoll->Reborn([home] { FxManager::Instance()->CreateFxEnemyReborn(home, true); });
  }
  // Runs alongside the ragdoll's own recovery; the end of this move, not of that recovery, brings
  // the enemy back to life.
  engine::Tweens::Move(transform(), home, kRebornMove).SetEase(engine::Ease::OutQuart).OnComplete([self] {
    if (Enemy* enemy = self.Get()) enemy->OnReborn();
  });
}

void Enemy::OnReborn() {
  Init();
  engine::BoneFollower* follower = cungBoneFollower.Get();
  engine::GameObject* bow = objCung.Get();
  if (follower != nullptr && bow != nullptr) {
    // Contact adds a new body and collider at each death, so the old ones must go; left in place,
    // they would also keep physics acting on the held weapon.
    if (auto* body = bow->GetComponent<engine::Rigidbody2D>()) engine::GameObject::Destroy(body);
    if (auto* shape = bow->GetComponent<engine::PolygonCollider2D>()) engine::GameObject::Destroy(shape);
    bow->transform().SetParent(&transform(), true);
    bow->transform().SetLocalRotation(cungRestoreLocalRotation);
    engine::Ref<engine::BoneFollower> keep(follower);
    // The follower stays off until the weapon has slid back to the hand, as it would otherwise
    // pull the weapon onto the bone during the move.
    engine::Tweens::MoveLocal(bow->transform(), cungRestoreLocalPosition, kRebornMove).OnComplete([keep] {
      if (engine::BoneFollower* f = keep.Get()) f->SetEnabled(true);
    });
  }
  if (GameManager* level = GameManager::Existing()) {
    level->SetEnemyScreenCount(level->enemyScreenCount() + 1);
    level->SetKilledEnemyCount(level->killedEnemyCount() - 1);
  }
  CountKill(-1);
}

}  // namespace game
