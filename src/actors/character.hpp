#pragma once

#include <string>

#include "actors/base_spine.hpp"
#include "actors/contact_params.hpp"
#include "actors/i_rebornable.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Bone;
class BoneFollower;
class Graphic;
}  // namespace engine

namespace game {

class RaggedySpine;

// What every combat body shares (hero, enemies, bosses, hostages): being on screen, locked by
// a bullet's look-ahead, dead, thrown as a ragdoll, and put back by the revive.
class Character : public BaseSpine, public IRebornable {
 public:
  // What it draws: its bounds decide whether it is on screen. Set by the scene.
  engine::Ref<engine::Graphic> renderer;
  // Where arrows that stick in this body are attached; may be absent (they then stay where they
  // struck). Holders that follow single bones are made under it (StuckArrowParent).
  engine::Ref<engine::GameObject> tfParentBulletClone;
  // A bullet's look-ahead ray found it: it will be hit and must not fire. Cleared by Init.
  bool isLocked = false;
  // Throws the skeleton as a ragdoll and restores it.
  engine::Ref<RaggedySpine> raggedySpine;
  // Keeps the held bow or gun on its bone; may be absent (then nothing is dropped on death).
  engine::Ref<engine::BoneFollower> cungBoneFollower;
  // The held bow or gun.
  engine::Ref<engine::GameObject> objCung;
  // Where the body goes back to on revive (world units).
  engine::Vector3 restorePostion;
  // The held weapon's local position and rotation (degrees) at start, restored on revive.
  engine::Vector3 cungRestoreLocalPosition;
  float cungRestoreLocalRotation = 0.0f;

  // True after Init.
  bool isInit() const { return isInit_; }
  // True from SetDie until the next Init.
  bool isDie() const { return isDie_; }

  // InitSkeleton, joins the level's rebornable list once, and makes the body live.
  void Init() override;
  // True when the drawn body overlaps the camera's view.
  bool IsVisible() const;
  // What an arrow stuck in `bone` rides: a holder under tfParentBulletClone that follows the
  // bone (made on first use), or tfParentBulletClone itself when the skeleton has no such bone;
  // null when tfParentBulletClone is absent.
  engine::Transform* StuckArrowParent(const std::string& bone);
  // Puts the body back when `rebornPos` lies at or behind it (its x not greater than ours).
  void IReborn(engine::Vector3 rebornPos) final;
  // Marks the body dead.
  virtual void SetDie();
  // The subclass's revive; empty here.
  virtual void Reborn(engine::Vector3 rebornPos);
  // A hit or an order; empty here.
  virtual void Contact(ContactParams& contactParams);
  // The aim line started / stopped crossing the body; empty here.
  virtual void RaycastIn();
  virtual void RaycastOut();
  // A bullet's look-ahead found the body: locked when it is on screen.
  virtual void RaycastLock();

 protected:
  // Puts `aim` on the world point `target` (world units) and turns `arm` so its x axis points at
  // it, which swings what the arm holds onto the target; with no `aim` nothing moves, with no
  // `arm` only the aim bone does.
  void AimAt(engine::Bone* aim, engine::Bone* arm, engine::Vector3 target);

 private:
  bool isInit_ = false;
  bool isDie_ = false;
};

}  // namespace game
