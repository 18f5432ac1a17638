#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actors/character.hpp"
#include "actors/character_trigger.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/skeleton/bone.hpp"
#include "weapons/base_gun.hpp"

namespace game {

// An ordinary opponent standing, flying or hanging at its place with a bow. It idles until the
// hero starts aiming, wakes, raises its weapon and tracks him, and fires one shot per life,
// led along the hero's path. The aim line crossing it holds that shot back `delayFire` times;
// an arrow on its way locks it for good. Any hit kills it (a head shot from the head line up);
// a revive at or before it stands it up again with its weapon back in hand.
class Enemy : public Character {
 public:
  // Device store key of the aim tutorial: 1 once the player shot while it showed.
  static constexpr const char* kTutorialKey = "enemy.tut";
  // The key that marks the aim tutorial of `level` learnt: level 1's is kTutorialKey, a later
  // level that teaches aiming again has its own, so having learnt one does not skip the other.
  static std::string TutorialKey(std::int32_t level);
  enum class EnemyID : std::int32_t { Dung = 0, Bay = 1, DuDay = 2 };
  enum class EFireType : std::int32_t { Normal = 0, Lightning = 1 };
  // Index into the animation table.
  enum class EState : std::int32_t { Aim = 0, Fx = 1, Die = 2, Idle = 3, Idle2 = 4, StartIdle = 5, StartIdle2 = 6 };

  EnemyID enemyID = EnemyID::Dung;
  EFireType fireType = EFireType::Normal;
  // Head line: a hit at or above its height is a head shot. Set by the scene.
  engine::Ref<engine::GameObject> tfHead;
  // Bone moved onto the aim point, muzzle bone, head bone (the head hit shape follows it).
  std::string strBoneAim;
  std::string strBoneBullet;
  std::string strBoneHead;
  // Only its catalogue record is used (speed, damage, bullet template); may be absent.
  engine::Ref<BaseGun> gun;
  // Hit shapes; the first is the head's.
  std::vector<engine::Ref<CharacterTrigger>> characterTriggers;
  // Facing left at Init.
  bool flip = false;
  // Times the aim line must leave the body before it may fire.
  std::int32_t delayFire = 1;
  // Smoothing time of the aim tracking, seconds.
  float smoothTime = 0.1f;
  // Keep the facing instead of turning towards the hero.
  bool skipAutoFlip = false;
  // Bone turned so its x axis points at the aim bone (the arm holding the weapon); empty for none.
  std::string strBoneArm;

  std::int32_t _delayFire = 0;
  // Found by name in Init; null when the skeleton has no such bone.
  engine::Bone* boneAim = nullptr;
  engine::Bone* boneBullet = nullptr;
  engine::Bone* boneHead = nullptr;
  engine::Bone* boneArm = nullptr;
  // Already counted on screen in this life.
  bool visible = false;
  // The wake-up animation has started.
  bool isStart = false;
  // The aim follows the hero.
  bool isTarget = false;
  // Current aim point and the smoothing's velocity, world units (per second).
  engine::Vector3 aimPos;
  engine::Vector3 veloSmooth;
  // Seconds of game time still to wait before firing.
  float coolDown = 0.0f;
  // Has fired in this life.
  bool isFire = false;
  // Outline of the held weapon in its own space, as drawn: the shape the dropped weapon lies on
  // (nothing drops without one).
  std::vector<engine::Vector2> cungOutline;
  // The aim tutorial was already asked for by this enemy (never cleared).
  bool isShowTut = false;
  // The idle chosen at Init (Idle or Idle2).
  EState idleState = EState::Idle;

  // Init, counts itself in the level and remembers where it and its weapon stand.
  void Start() override;
  // Back to a fresh life: idle, tracks empty, fire allowed, on the update list, shapes on.
  void Init() override;
  // Counts itself on screen, wakes, tracks the hero and fires its single shot.
  void OnUpdate() override;
  void OnComplete(engine::TrackEntry& trackEntry) override;
  // Dead: off the update list, shapes off, counters and missions.
  void SetDie() override;
  // Alive: Init. Dead: the ragdoll blends back while it moves home over 1 s, then OnReborn.
  void Reborn(engine::Vector3 rebornPos) override;
  // Any attack kills while it is alive and on screen.
  void Contact(ContactParams& contactParams) override;
  // On levels 1 and 17 the first crossing asks for the aim tutorial 0.05 s later, until the
  // player has once shot while that level's tutorial showed.
  void RaycastIn() override;
  // One departure of the aim line counted off delayFire while on screen.
  void RaycastOut() override;
  // End of the move home: Init, the weapon back in hand, the counters undone.
  void OnReborn();
  // Shows the aim tutorial overlay.
  void OnShowTut();

 private:
  void Fire();
  // Advances (or, with -1, takes back) the kill missions.
  void CountKill(std::int32_t add) const;
  engine::Vector3 BoneWorld(const engine::Bone* bone) const;
};

}  // namespace game
