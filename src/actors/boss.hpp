#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actors/character.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/vector3.hpp"
#include "engine/skeleton/bone.hpp"

namespace game {

class BaseGun;

// The big opponent of a boss level: a health pool shown on the HUD bar, shots again and again
// once the aim line has let it go, harmless near-miss decoys in every slow-motion window, hit
// reactions while locked bullets are still arriving, and the level won the moment it falls.
class Boss : public Character {
 public:
  // Animation table indices.
  enum class EState : std::int32_t {
    Aim = 0,
    Fx = 1,  // the shot
    HitAttack = 2,
    HitAttack1 = 3,
    HitAttack2 = 4,
    HitAttack3 = 5,
    Hit = 6,
    Idle = 7,
    Start = 8,
  };
  // Where shots start: the muzzle bone, or the top of the view straight above the hero.
  enum class BossBulletType : std::int32_t { Normal = 0, ThangDung = 1 };

  // Full health.
  std::int32_t Health = 100;
  // Health left; Health when the scene starts.
  std::int32_t currentHealth = 0;
  // Head line: hits at or above its world y are head shots. May be absent (no head shots).
  engine::Ref<engine::GameObject> tfHead;
  // Bone names of the aim, the muzzle and the head.
  std::string strBoneAim;
  std::string strBoneBullet;
  std::string strBoneHead;
  // The bone turned towards the aim so the weapon it holds follows the hero; empty for none.
  std::string strBoneArm;
  // The boss's weapon; only its catalogue record is used (damage, speed, bullet). May be absent
  // (then it never shoots).
  engine::Ref<BaseGun> gun;
  // Facing left at start.
  bool flip = false;
  // Times the aim line must leave the boss before each shot.
  std::int32_t delayFire = 0;
  // Smoothing time of the aim's tracking, seconds.
  float smoothTime = 0.3f;
  // Departures still needed before the next shot.
  std::int32_t _delayFire = 0;
  // Found by name in Init; null when the skeleton has no such bone.
  engine::Bone* boneAim = nullptr;
  engine::Bone* boneBullet = nullptr;
  engine::Bone* boneHead = nullptr;
  engine::Bone* boneArm = nullptr;
  // Has come on screen: the fight has been announced.
  bool visible = false;
  // Has woken up.
  bool isStart = false;
  // The aim follows the hero.
  bool isTarget = false;
  // Current aim point (world units) and the velocity of its smoothing.
  engine::Vector3 aimPos;
  engine::Vector3 veloSmooth;
  // Seconds of game time before the next shot may leave.
  float coolDown = 0.0f;
  // A shot has left and the aim line has not crossed the boss since.
  bool isFire = false;
  // A decoy volley was started in this slow-motion window.
  bool isFireFalse = false;
  // Base distance (world units) by which decoys pass beside the hero.
  float playerSafeRadius = 1.0f;
  BossBulletType bossBulletType = BossBulletType::Normal;
  // Bullets that hit since the last re-raise (one however many of its shapes a bullet crosses).
  std::int32_t hitCount = 0;
  // Bullets that locked the boss since the last re-raise.
  std::int32_t bulletCount = 0;

  // Scene start: ready, gun record read, facing set, on the update list, full health.
  void Start() override;
  // Character's Init, then the bones, the idle loop and the fire delay.
  void Init() override;
  // Announces the fight, wakes, tracks the hero, throws decoys and fires.
  void OnUpdate() override;
  // Completions of "Aim" (tracking starts) and "start" (the weapon is raised).
  void OnComplete(engine::TrackEntry& trackEntry) override;
  // Dead: off the update list, death loop, counters and the boss mission.
  void SetDie() override;
  // A hit: damage (one and a half for head shots), HUD bar, hit reaction or death and the win.
  void Contact(ContactParams& contactParams) override;
  // The aim line crossed the boss: it may fire again.
  void RaycastIn() override;
  // The aim line left the boss: one departure fewer to wait for.
  void RaycastOut() override;
  // A bullet on its way will hit: locked and counted, when on screen.
  void RaycastLock() override;

  // Where the next shot starts (world units): the muzzle, or the top of the view above the hero.
  engine::Vector3 ShotStart() const;
  // Euler angles (degrees) that turn a bullet's up axis along `direction`.
  static engine::Vector3 EulerTowards(engine::Vector3 direction);

 private:
  engine::Vector3 BoneWorld(const engine::Bone* bone) const;
  void Fire();
  engine::Routine FireFalse();
  void DropWeapon();
  // True for the first contact of a bullet's flight; always for a record no bullet sent.
  bool FirstContactOf(const ContactParams& contactParams);

  // The last flights counted in hitCount.
  std::vector<std::uint32_t> countedShots_;
};

}  // namespace game
