#pragma once

#include <string>
#include <vector>

#include "actors/character.hpp"
#include "actors/player_e_state.hpp"
#include "actors/player_outfit.hpp"
#include "actors/spine_weapon.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {
class Bone;
}  // namespace engine

namespace game {

class BaseGun;
class CharacterTrigger;
class PlayerGunLine;

// The hero: carried along the level's path, he plays what the path nodes order (jumps,
// slides, aiming), fires the equipped weapon along the aim line while the player taps or
// holds, dies from any hit of 1 or more as a ragdoll, and flies back on revive.
class Player : public Character {
 public:
  using EState = PlayerEState;

  // The outfits the skeleton can wear (outfit item to skin).
  std::vector<PlayerOutfit> listPlayerOutfit;
  // The attachments that draw each weapon item.
  std::vector<SpineWeapon> listSpineWeapon;
  // The aim line.
  engine::Ref<PlayerGunLine> gunLine;
  // Bones at the rear and the muzzle of the weapon, and at the centre of the body.
  std::string strBoneGun1;
  std::string strBoneGun2;
  std::string strBoneOrigin;
  // The hero's hit shape: takes bullets and the path nodes' orders. It sits on boneOrigin, turned
  // with it, its box laid out along the bone's x axis (which runs up his spine).
  engine::Ref<CharacterTrigger> characterTrigger;
  // Ground layers, for placing dust.
  engine::LayerMask maskGround;
  // One gun per weapon item.
  std::vector<engine::Ref<BaseGun>> listGuns;
  // The gun of the equipped weapon; absent when no gun matches it.
  engine::Ref<BaseGun> currenGun;
  // Found by name in Init; null when the skeleton has no such bone.
  engine::Bone* boneGun1 = nullptr;
  engine::Bone* boneGun2 = nullptr;
  engine::Bone* boneOrigin = nullptr;
  // The next "one" event is ignored (and clears this).
  bool skipEvnt = false;
  // The level is over for the hero: no per-frame work.
  bool isOver = false;
  // Seconds of scaled time until an automatic weapon's next shot.
  float bulletTimer = 0.0f;

  // Slow-motion aiming is on.
  bool isSlow() const { return isSlow_; }
  // World position of the body's centre, refreshed every frame: where enemies aim.
  engine::Vector3 origin() const { return origin_; }
  // Where the body's centre will be `seconds` of game time from now as his path carries him (a
  // led shot's aim): the path's point that far ahead, raised as high above it as the centre now
  // stands above his feet. The centre itself when no map runs.
  engine::Vector3 OriginAhead(float seconds) const;

  // Makes the hero live: aim line hidden, bones found, outfit and weapon put on, hit shape placed.
  void Init() override;
  // Puts the hit shape on boneOrigin, turned with it.
  void PlaceHitShape();
  // Dresses the skeleton in the equipped outfit.
  void RefreshOutfit();
  // Shows the equipped weapon and selects its gun.
  void RefreshWeapon();
  // Selects the gun of the equipped weapon and fills its magazine.
  void RefreshGun();
  // Puts the hero at `pos` (the map's start), world units.
  virtual void OnStart(engine::Vector3 pos);
  // Follows the path, aims and fires.
  void OnUpdate() override;
  // One shot of the current gun from `pos` along `direct`.
  void Fire(engine::Vector3 pos, engine::Vector2 direct);
  // Idle loop on track 0.
  virtual void OnIdle();
  // Run loop on track 0, and the magazine counter appears.
  virtual void OnRun();
  // Aim line hidden, dead, and the level is lost.
  void SetDie() override;
  // The revive: the ragdoll blends back, then the hero flies to `rebornPos`.
  void Reborn(engine::Vector3 rebornPos) override;
  // A hit (dies from 1 or more) or a path node's order.
  void Contact(ContactParams& contactParams) override;
  // Refills the magazine and plays the counter's refill.
  void GunReload();
  // The level is over: no more per-frame work, aim line hidden.
  void Over();
  // No enemy left on screen: slow motion ends (the aim line stays as it is).
  virtual void ClearEnemy();
  // A dust puff at the hero's feet.
  void CreateSmoke();
  void OnEvent(engine::TrackEntry& trackEntry, const engine::Event& e) override;
  void OnComplete(engine::TrackEntry& trackEntry) override;

  // The revive flight's six path points from `p` (where the hero lies) to `r`: apex, two
  // controls, the revive point, two controls.
  static std::vector<engine::Vector3> RebornPath(engine::Vector3 p, engine::Vector3 r);
  // The state the hero goes on with by himself when `state` ends (a take-off's flight, a touch-down's
  // next flight); None when he waits for the next node or runs.
  static PlayerEState FollowingState(PlayerEState state);

 private:
  // Eases the game's time scale towards `value` (through the input manager).
  static void SetTargetTimeScale(float value);
  void ShowGunLine(bool show);
  // The follow-up of a state a node started: sounds, what is queued after it.
  void FollowUp(EState state, int track);

  bool isSlow_ = false;
  engine::Vector3 origin_;
};

}  // namespace game
