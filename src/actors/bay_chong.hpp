#pragma once

#include <vector>

#include "actors/character.hpp"
#include "actors/contact_interface.hpp"
#include "actors/i_rebornable.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/graphic.hpp"

namespace game {

// A spike block hanging on a chain over the bodies below it. Any contact while it is on screen
// drops it; the block's damage trigger kills what it falls into. Arrows heading for it lock the
// bodies below so they hold their fire. A revive that reaches it hangs it up again.
class BayChong : public engine::Component, public ContactInterface, public RaycastInterface, public IRebornable {
 public:
  // Device store key of the trap tutorial (1 once shown on this device).
  static constexpr const char* kTutorialKey = "baychong.tut";
  // What the trap tutorial says under its "TAP TO SHOOT!".
  static constexpr const char* kTutorialHint = "on the spikes: they drop on the one below";
  // The profile level that teaches the trap.
  static constexpr int kTutorialLevel = 20;
  // Chain length of a standard trap, world units.
  static constexpr float kChain = 1.5f;
  // The spike block's size, world units (teeth not included).
  static constexpr float kBlockWidth = 0.9f;
  static constexpr float kBlockHeight = 0.45f;

  // Its bounds decide whether the trap is on screen. Set by the scene.
  engine::Ref<engine::Graphic> renderer;
  // The spike block: carries a physics body (kinematic while it hangs) and the damage trigger.
  engine::Ref<engine::GameObject> objBayChong;
  // The block's local position when the level started.
  engine::Vector3 objBayChongRebornPosition;
  // The bodies standing under the trap; entries may die or be absent.
  std::vector<engine::Ref<Character>> characters;
  // The spike has been released.
  bool isDone = false;

  // Builds a trap hanging from `at` (local to `parent`) on a chain `chain` long: the hit box
  // arrows and the aim line find (tag "Trap", enemy layer), the steel block under the chain
  // with its body and solid box, and the teeth's damage trigger.
  static BayChong* Create(engine::Transform& parent, engine::Vector2 at, float chain = kChain);
  // True when `drawn` (may be null: false) overlaps the level camera's view.
  static bool IsInView(const engine::Graphic* drawn);
  // Calls `notice` (RaycastLock, RaycastOut...) on each present entry of `bodies`, in order.
  static void PassOn(const std::vector<engine::Ref<Character>>& bodies, void (Character::*notice)());

  // Remembers where the block hangs and joins the level's revive list.
  void Start() override;
  // True when the trap is on screen.
  bool IsVisible() const { return IsInView(renderer.Get()); }
  // Drops the block (on screen and not yet released), with the release sound.
  void OnContact(ContactParams& contactParams) override;
  // On the trap's level, shows its tutorial once per device.
  void OnRaycastIn() override;
  // Passes the leave / lock on to the bodies below while armed and on screen.
  void OnRaycastOut() override;
  void OnRaycastLock() override;
  // Re-arms and raises the block over 1 s when `rebornPos` lies at or behind the trap.
  void IReborn(engine::Vector3 rebornPos) override;
};

}  // namespace game
