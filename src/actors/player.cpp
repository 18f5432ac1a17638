/*
 * Moves the hero along the map's path, lays his hit shape on the body bone and, while the aim line
 * is shown, turns input into shots of the current gun. Orders and hits both come in through
 * Contact: an order plays an animation, lets FollowUp queue what comes after it and sets flip,
 * slow motion and aim line, while skeleton events change the last two as the animation runs. Init
 * has to come first, because OnUpdate needs the bones it finds and the gun it selects. A hit ends
 * in SetDie and the Lose state; Reborn flies him back and runs Init again when the flight ends.
 */
#include "actors/player.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "actors/character_trigger.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/raggedy_spine.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "fx/fx_manager.hpp"
#include "level/camera_manager.hpp"
#include "level/camera_offset_custom.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "weapons/base_gun.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;
using S = PlayerEState;

namespace {

// The time scale aimed for in slow motion: at 0.2, one second of game time takes five real
// seconds.
constexpr float kSlowTimeScale = 0.2f;
constexpr float kSmokeRayLift = 0.1f;

// Take-offs: the flight that follows each is queued at once.
constexpr std::pair<S, S> kTakeOffs[] = {
    {S::JumpBossLv5_1_1, S::JumpBossLv5_1_2}, {S::JumpBossLv5_1_3, S::JumpBossLv5_2},
    {S::JumpBossLv5_3_1, S::JumpBossLv5_3_2}, {S::JumpBossLv5_3_3, S::JumpBossLv5_4},
    {S::Jumplv1_1_1, S::Jumplv1_1_2},         {S::JumpLv6_3_1, S::JumpLv6_3_2},
    {S::JumpLv7_1_1, S::JumpLv7_1_2},         {S::JumpLv7_2_1, S::JumpLv7_2_2},
    {S::JumpLv8_2_1, S::JumpLv8_2_2},         {S::JumpLv9_1_1, S::JumpLv9_1_2},
    {S::JumpLv10_1_4, S::JumpLv10_1_5},       {S::JumpLv11_1_1, S::JumpLv11_1_2},
    {S::JumpLv11_2_1, S::JumpLv11_2_2},
};
// Landings: the run loop follows.
constexpr S kLandings[] = {S::Jumplv1_1_3,  S::JumpLv6_3_3,  S::JumpLv7_1_5,  S::JumpLv7_2_3,  S::JumpLv8_2_3,
                           S::JumpLv9_1_3,  S::JumpLv10_1_6, S::JumpLv11_1_3, S::JumpLv11_2_3, S::JumpLv13_1_3,
                           S::JumpLv16_2_3, S::JumpLv16_2_7, S::JumpLv18_1_3, S::JumpLv18_2_3, S::JumpLv18_2_5,
                           S::JumpLv19_1_3, S::JumpLv19_3_3, S::JumpLv24_2_3};
// Touch-downs inside a sequence: a later node goes on with it.
constexpr S kTouchDowns[] = {S::JumpLv10_1_5, S::JumpLv11_1_2, S::JumpLv16_2_6, S::JumpLv18_2_2,
                             S::JumpLv19_2,   S::JumpLv19_4,   S::JumpLv19_5};
// Slides: FollowUp plays a sound for them and queues nothing.
constexpr S kSlides[] = {S::JumpLv12_2, S::JumpLv18_1_1, S::JumpLv19_1_2, S::JumpLv21_4, S::JumpLv24_2_2};
// States that raise no dust: standing, running, shooting, reloading.
constexpr S kNoDust[] = {S::Idle,   S::Attack,      S::AttackLv4_1, S::AttackLv6_1, S::Run,
                         S::Reload, S::AttackLv6_2, S::AttackLv9_2, S::Idle2};
// Animations that must not stay on their last frame: their track is cleared when they end.
constexpr std::string_view kClearedWhenDone[] = {"thay-ten", "lv4-1", "lv6_1", "lv6_2", "lv9_2"};

template <class List>
bool Contains(const List& list, S state) {
  return std::find(std::begin(list), std::end(list), state) != std::end(list);
}

// The index PlayAnim and AddAnim take. None is -1 and has no animation, so Contact sends it to
// SetEmpty instead of through here.
int Index(S state) { return static_cast<int>(state); }

// Looked up at each call instead of being kept, and null when no level or scene exists, so callers
// check it.
GameScene* Hud() {
  GameManager* level = GameManager::Existing();
  return level != nullptr ? level->gameScene.Get() : nullptr;
}

engine::CameraController2D* CameraFollow() {
  GameManager* level = GameManager::Existing();
  CameraManager* rig = level != nullptr ? level->cameraManager.Get() : nullptr;
  return rig != nullptr ? rig->controller.Get() : nullptr;
}

}  // namespace

void Player::SetTargetTimeScale(float value) {
  GameManager* level = GameManager::Existing();
  if (InputManager* input = level != nullptr ? level->inputManager.Get() : nullptr) input->SetTargetTimeScale(value);
}

void Player::ShowGunLine(bool show) {
  if (PlayerGunLine* line = gunLine.Get()) line->SetEnable(show);
}

// The order matters: bones are found before PlaceHitShape, which does nothing without boneOrigin,
// and the outfit goes on before the weapon, because dressing him resets the slots the weapon is
// drawn in. It also runs at the end of a revive, which is why isOver is cleared here.
void Player::Init() {
  Character::Init();
  isOver = false;
  if (PlayerGunLine* line = gunLine.Get()) line->Init();
  boneGun1 = FindBone(strBoneGun1);
  boneGun2 = FindBone(strBoneGun2);
  boneOrigin = FindBone(strBoneOrigin);
  RefreshOutfit();
  RefreshWeapon();
  PlaceHitShape();
}

void Player::PlaceHitShape() {
  const engine::SkeletonAnimation* body = skeletonAnimation.Get();
  CharacterTrigger* shape = characterTrigger.Get();
  if (body == nullptr || boneOrigin == nullptr || shape == nullptr) return;
  // The shape is laid out along the bone, so it stands up his back when he runs, leans with him
  // in a slide and turns over with him in a flip.
  shape->transform().SetPosition(Vector3(body->BoneWorldPosition(*boneOrigin)));
  shape->transform().SetRotation(body->BoneWorldRotation(*boneOrigin));
}

void Player::RefreshOutfit() {
  const CurrentUser* user = CurrentUser::main();
  // Without a current user nothing matches, so this ends in the same error as an unknown outfit
  // and he keeps the skin he has.
  const auto outfit = std::find_if(listPlayerOutfit.begin(), listPlayerOutfit.end(),
                                   [&](const PlayerOutfit& o) { return user != nullptr && o.id == user->outfit; });
  if (outfit == listPlayerOutfit.end()) {
    spdlog::error("RefreshOutfit");
    return;
  }
  engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (body == nullptr || body->skeleton() == nullptr) return;
  body->skeleton()->SetSkin(outfit->name);
  // Brings up the new skin's attachments by putting the slots back to the setup pose. That also
  // undoes attachments set by hand, so the weapon's have to be set after this.
  body->skeleton()->SetSlotsToSetupPose();
  // Show the change in this very frame, not after the next animation update.
  body->ApplyNow();
}

// With no entry for the equipped weapon, both the drawn weapon and the current gun stay as they
// were. A missing skeleton skips only the drawing; the gun is still selected.
void Player::RefreshWeapon() {
  const CurrentUser* user = CurrentUser::main();
  const auto weapon = std::find_if(listSpineWeapon.begin(), listSpineWeapon.end(),
                                   [&](const SpineWeapon& w) { return user != nullptr && w.weaponId == user->weapon; });
  if (weapon == listSpineWeapon.end()) {
    spdlog::error("RefreshWeapon");
    return;
  }
  engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (body != nullptr && body->skeleton() != nullptr) {
    for (const WeaponAttackment& a : weapon->attackments) body->skeleton()->SetAttachment(a.slot, a.attackment);
  }
  RefreshGun();
}

void Player::RefreshGun() {
  const CurrentUser* user = CurrentUser::main();
  // Dropped before the search, so a weapon without a gun leaves no current gun rather than the
  // previous one. If two guns share an id, the first in the list is taken.
  currenGun = engine::Ref<BaseGun>();
  for (const engine::Ref<BaseGun>& gun : listGuns) {
    BaseGun* g = gun.Get();
    if (g != nullptr && user != nullptr && g->gunId == user->weapon) {
      currenGun = gun;
      g->Init();
      return;
    }
  }
  spdlog::debug("hero: no gun for the equipped weapon");
}

void Player::OnStart(Vector3 pos) { transform().SetPosition(pos); }

Vector3 Player::OriginAhead(float seconds) const {
  Map* map = GameManager::CurrentMap();
  if (map == nullptr) return origin_;
  // The path runs under his feet: in a jump or a landing the body is well above the point a shot
  // led along the path alone would go to, and the shot would pass under him.
  const engine::SkeletonAnimation* body = skeletonAnimation.Get();
  // Read afresh, since origin_ is taken before the frame's move and would not fit the current foot
  // position. With feet at (10, 0), centre at (10, 1.2) and the path point ahead at (12, 1), the
  // result is (12, 2.2).
  const Vector3 centre = body != nullptr && boneOrigin != nullptr ? Vector3(body->BoneWorldPosition(*boneOrigin)) : origin_;
  return map->NextPos(seconds) + (centre - transform().position());
}

void Player::OnUpdate() {
  if (!isInit() || isDie() || isOver) return;
  const engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (body != nullptr && boneOrigin != nullptr) origin_ = Vector3(body->BoneWorldPosition(*boneOrigin));
  GameManager* level = GameManager::Existing();
  if (Map* map = GameManager::CurrentMap()) transform().SetPosition(map->currentPos());
  // Where he stands this frame, so bullets meet the shape where he is drawn.
  PlaceHitShape();

  PlayerGunLine* line = gunLine.Get();
  // Shooting depends on the aim line: while it is hidden, input is not looked at and the shot
  // timer stands still.
  if (line == nullptr || !line->Enable() || body == nullptr || boneGun1 == nullptr || boneGun2 == nullptr) return;
  // Read after the move above, so the line and the shot start from where the weapon is this frame.
  const Vector2 muzzle = body->BoneWorldPosition(*boneGun2);
  const Vector2 direct = muzzle - body->BoneWorldPosition(*boneGun1);
  const Vector3 pos(muzzle);
  line->OnUpdate(muzzle, direct);

  BaseGun* gun = currenGun.Get();
  const InputManager* input = level != nullptr ? level->inputManager.Get() : nullptr;
  if (gun == nullptr || input == nullptr) return;
  GameScene* hud = Hud();
  // A press on an empty magazine shows only the no-ammo effect. Otherwise a weapon that is not
  // automatic fires once per press, and an automatic one goes on to the hold check below.
  if (input->press) {
    if (gun->Capacity() <= 0) {
      FxManager::Instance()->CreateFxNoAmmo(pos, true);
      return;
    }
    if (hud != nullptr) hud->OnEndTutorial();
    if (gun->Type() != EGunType::AUTOMATIC) {
      Fire(pos, direct);
      return;
    }
    bulletTimer = 0.0f;  // the first shot of a held trigger leaves at once
  }
  if (gun->Type() != EGunType::AUTOMATIC || !input->hold || gun->Capacity() <= 0) return;
  // A frame either fires or counts down, so the gap is made of whole frames. With 0.1 s between
  // shots and frames of 0.04 s, the timer goes 0.1, 0.06, 0.02, -0.02 and the next shot leaves on
  // the fourth frame after the first.
  if (bulletTimer <= 0.0f) {
    Fire(pos, direct);
    bulletTimer = gun->TimeNextShot();
  } else {
    bulletTimer -= input->deltaTime;
  }
}

// Only the angle of `direct` counts, so it need not be normalized. The shot animation plays once
// on track 2, leaving the idle or run loop on track 0 in place.
void Player::Fire(Vector3 pos, Vector2 direct) {
  PlayAnim(Index(S::Attack), 2, false);
  // The bullet flies along its up axis: turn up onto `direct`.
  const float z = std::atan2(direct.y, direct.x) * (180.0f / std::numbers::pi_v<float>)-90.0f;
  if (BaseGun* gun = currenGun.Get()) {
    gun->Fire(pos, {0.0f, 0.0f, z});
    spdlog::info("hero fires {} at {:.0f} degrees, {} left", gun->Name(), z + 90.0f, gun->Capacity());
  }
  AudioManager::Instance()->PlaySound("Player_Ban_Cung");
  engine::Haptics::SoftImpact();
}

void Player::OnIdle() { PlayAnim(Index(S::Idle), 0, true); }

void Player::OnRun() {
  PlayAnim(Index(S::Run), 0, true);
  GameScene* hud = Hud();
  if (const BaseGun* gun = currenGun.Get(); gun != nullptr && hud != nullptr) hud->ShowCapacity(gun->Capacity());
}

void Player::SetDie() {
  ShowGunLine(false);
  Character::SetDie();
  if (GameManager* level = GameManager::Existing()) level->ChangeState(GameManager::GameState::Lose);
}

std::vector<Vector3> Player::RebornPath(Vector3 p, Vector3 r) {
  // The apex lies 70% of the way across and 3 units above the revive point. From (0, 0) to (10, 2)
  // it is (7, 5), and the list is (7, 5), (0, 1), (6, 5), (10, 2), (8, 5), (10, 3).
  const Vector3 apex{(3.0f * p.x + 7.0f * r.x) / 10.0f, r.y + 3.0f, p.z};
  // One unit in the direction of flight. The controls on either side of the apex are level with
  // it, so the two curves join there without a kink.
  const Vector3 d{apex.x - p.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  return {apex, p + up, apex - d, r, apex + d, r + up};
}

void Player::Reborn(Vector3 rebornPos) {
  // The camera limits are off during the flight, so the view can follow him back; they return when
  // he lands.
  if (engine::CameraController2D* follow = CameraFollow()) {
    follow->boundaries().left = -10.0f;
    follow->SetBoundariesEnabled(false);
  }
  // The callbacks run later, so they hold a reference and check it: if the hero is gone by then,
  // the revive simply stops.
  engine::Ref<Player> self(this);
  auto fly = [self, rebornPos] {
    Player* hero = self.Get();
    if (hero == nullptr) return;
    // Taken when the flight starts, not when Reborn is called, because the ragdoll's blend back
    // comes in between.
    const Vector3 p = hero->transform().position();
    const std::vector<Vector3> points = RebornPath(p, rebornPos);
    // Ten units a second measured in a straight line: 30 units take 3 s. The curve itself is
    // longer, so he moves somewhat faster than that.
    const float duration = Vector3::Distance(p, rebornPos) / 10.0f;
    engine::Tweens::Path(hero->transform(), points, duration, 10).OnComplete([self, rebornPos] {
      Player* h = self.Get();
      if (h == nullptr) return;
      // Init selects the gun that GunReload then fills and shows on the counter, and both come
      // before the level goes back to Start.
      h->Init();
      h->GunReload();
      if (engine::CameraController2D* follow = CameraFollow()) follow->SetBoundariesEnabled(true);
      FxManager::Instance()->CreateFxPlayerReborn(rebornPos, true);
      if (GameManager* level = GameManager::Existing()) level->ChangeState(GameManager::GameState::Start);
      if (GameScene* hud = Hud()) {
        if (engine::Label* label = hud->txtLevel.Get()) label->gameObject().SetActive(true);
      }
      for (engine::Component* c : engine::World::Current().components())
        if (auto* zone = dynamic_cast<CameraOffsetCustom*>(c)) zone->OnReset();
    });
  };
  if (RaggedySpine* ragdoll = raggedySpine.Get()) {
    ragdoll->Reborn(fly);
  } else {
    fly();
  }
}

// Hits and orders count only while the level is running, so once a hit has moved it to Lose, later
// contacts have no effect.
void Player::Contact(ContactParams& contactParams) {
  GameManager* level = GameManager::Existing();
  if (isDie() || !isInit() || level == nullptr || level->State() != GameManager::GameState::Running) return;
  if (auto* attack = dynamic_cast<AttackParams*>(&contactParams); attack != nullptr && !SplashScene::NeverDie) {
    if (attack->damge < 1) return;
    PlayAnim(Index(S::Idle2), 0, true);
    if (RaggedySpine* ragdoll = raggedySpine.Get()) {
      // Only the direction of the hit matters; the push has a fixed length of 0.2. A direction of
      // (3, 4) becomes (0.12, 0.16).
      const Vector2 push = attack->direct.Normalized() * 0.2f;
      StartCoroutine(ragdoll->Launch({ragdoll->boneBodyName}, push));
    }
    SetDie();
    return;
  }
  auto* order = dynamic_cast<PlayerStateParams*>(&contactParams);
  if (order == nullptr) return;  // a hit while the never-die switch is on
  // A completing order wins the level, and its other fields are not read.
  if (order->complete) {
    level->ChangeState(GameManager::GameState::Win);
    return;
  }
  const auto state = static_cast<S>(order->state);
  // A reload order refills the magazine once either way: through FollowUp when it also plays the
  // animation, or directly below when it does not.
  if (order->changeState) {
    if (state == S::None) {
      SetEmpty(order->trackState, 0.0f);
    } else {
      PlayAnim(order->state, order->trackState, order->loopState);
      FollowUp(state, order->trackState);
      if (!Contains(kNoDust, state)) CreateSmoke();
    }
  } else if (state == S::Reload) {
    GunReload();
  }
  // Applied for every order that gets here, even one that changes no state, so an order without
  // slow motion or aim line switches them off.
  SetFlip(order->flip);
  isSlow_ = order->slow;
  skipEvnt = order->skipEvent;
  SetTargetTimeScale(order->slow ? kSlowTimeScale : 1.0f);
  ShowGunLine(order->enableGunLine);
}

// Must agree with what FollowUp queues. Both read kTakeOffs, but the step from JumpLv7_1_3 to
// JumpLv7_1_4 is written out in each, so change them together. JumpLv8_2_1 gives JumpLv8_2_2,
// while a landing such as JumpLv8_2_3 gives None although a run is queued.
PlayerEState Player::FollowingState(S state) {
  for (const auto& [takeOff, flight] : kTakeOffs)
    if (state == takeOff) return flight;
  return state == S::JumpLv7_1_3 ? S::JumpLv7_1_4 : S::None;
}

// The first group that holds the state decides. Queued animations do not pass through here:
// JumpLv10_1_5 makes its touch-down sound when a node orders it, not when it follows JumpLv10_1_4.
void Player::FollowUp(S state, int track) {
  AudioManager* audio = AudioManager::Instance();
  for (const auto& [takeOff, flight] : kTakeOffs) {
    if (state != takeOff) continue;
    audio->PlaySound("Player_Bay");
    AddAnim(Index(flight), track, false, 0.0f);
    return;
  }
  // A touch-down and a take-off in one, hence both sounds and a queued flight.
  if (state == S::JumpLv7_1_3) {
    audio->PlaySound("Player_Tiep_Dat");
    audio->PlaySound("Player_Bay");
    AddAnim(Index(S::JumpLv7_1_4), track, false, 0.0f);
  } else if (Contains(kLandings, state)) {
    audio->PlaySound("Player_Tiep_Dat");
    AddAnim(Index(S::Run), track, true, 0.0f);
  } else if (Contains(kTouchDowns, state)) {
    audio->PlaySound("Player_Tiep_Dat");
  } else if (Contains(kSlides, state)) {
    audio->PlaySound("Player_Truot");
  } else if (state == S::Reload) {
    GunReload();
  }
}

void Player::CreateSmoke() {
  if (!isInit() || isDie()) return;
  // The feet stand exactly on the ground line, and a ray that starts on an edge does not see it:
  // start a little above them.
  const Vector2 at{transform().position().x, transform().position().y + kSmokeRayLift};
  // The lift is added to the length too, so the ray still reaches 1 unit below the feet. If it
  // finds no ground, a ray to the right looks for a wall, and failing that the dust goes 0.8 below
  // his position.
  auto hit = engine::Physics2D::Raycast(at, {0.0f, -1.0f}, 1.0f + kSmokeRayLift, maskGround);
  if (!hit) hit = engine::Physics2D::Raycast(at, {1.0f, 0.0f}, 1.0f, maskGround);
  const Vector3 where = hit ? Vector3(hit->point) : transform().position() - Vector3{0.0f, 0.8f, 0.0f};
  FxManager::Instance()->CreateFxSmoke(where, true);
}

void Player::GunReload() {
  BaseGun* gun = currenGun.Get();
  if (gun == nullptr) return;
  gun->Reload();
  if (GameScene* hud = Hud()) hud->ReloadCapacity(gun->Capacity());
}

void Player::Over() {
  isOver = true;
  ShowGunLine(false);
}

void Player::ClearEnemy() {
  isSlow_ = false;
  SetTargetTimeScale(1.0f);
}

// "one" starts slow-motion aiming and "off" ends it. An order that sets skipEvnt cancels the next
// "one", which would otherwise override the aiming settings the order has just made; "off" and
// "bui" leave the flag alone.
void Player::OnEvent(engine::TrackEntry&, const engine::Event& e) {
  if (e.name() == "one") {
    if (skipEvnt) {
      skipEvnt = false;
      return;
    }
    isSlow_ = true;
    ShowGunLine(true);
    SetTargetTimeScale(kSlowTimeScale);
  } else if (e.name() == "off") {
    isSlow_ = false;
    ShowGunLine(false);
    SetTargetTimeScale(1.0f);
  } else if (e.name() == "bui") {
    AudioManager::Instance()->PlaySound("Player_Chay");
    CreateSmoke();
  }
}

// In Spine a finished animation keeps applying its last pose over the lower tracks until its track
// is cleared. The complete event also comes at the end of each loop, so a looping animation in the
// list would stop after one pass.
void Player::OnComplete(engine::TrackEntry& trackEntry) {
  const std::string& name = trackEntry.animationName();
  if (std::find(std::begin(kClearedWhenDone), std::end(kClearedWhenDone), name) != std::end(kClearedWhenDone))
    ClearTrack(trackEntry.trackIndex());
}

}  // namespace game
