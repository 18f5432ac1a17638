#pragma once

#include <vector>

#include "actors/character.hpp"
#include "actors/contact_interface.hpp"
#include "actors/i_rebornable.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/graphic.hpp"

namespace game {

// An explosive barrel. Any contact while it is on screen blows it up: every body it lists is
// hit (damage 1, pushed away from the barrel) and the barrel is gone until a revive reaches it.
// Arrows heading for it lock those bodies so they hold their fire.
class Thung : public engine::Component, public ContactInterface, public RaycastInterface, public IRebornable {
 public:
  // The profile level that teaches the barrel.
  static constexpr int kTutorialLevel = 6;
  // Device store key of the barrel tutorial: 1 once the player shot while it showed.
  static constexpr const char* kTutorialKey = "thung.tut";
  // What the barrel tutorial says under its "TAP TO SHOOT!".
  static constexpr const char* kTutorialHint = "on the barrel: its blast takes those beside it";
  // Damage of the blast on each listed body.
  static constexpr int kDamage = 1;

  // Builds a barrel standing at `feet` (local to `parent`): drawn red with a hazard stripe,
  // tag "Trap" on the enemy layer so the hero's arrows and aim line find it.
  static Thung* Create(engine::Transform& parent, engine::Vector2 feet);

  // Its bounds decide whether the barrel is on screen. Set by the scene.
  engine::Ref<engine::Graphic> renderer;
  // The bodies the blast kills, in order; entries may be absent.
  std::vector<engine::Ref<Character>> characters;
  // The barrel tutorial has been shown in this level (never cleared).
  bool isShowTutorial = false;

  // Joins the level's revive list.
  void Start() override;
  // True when the barrel is on screen.
  bool IsVisible() const;
  // Blows the barrel up when it is on screen.
  void OnContact(ContactParams& contactParams) override;
  // On the barrel's level, shows its tutorial the first time the aim line crosses it, until the
  // player has once shot while it showed.
  void OnRaycastIn() override;
  // Passes the leave / lock on to the listed bodies while on screen.
  void OnRaycastOut() override;
  void OnRaycastLock() override;
  // Stands the barrel again when `rebornPos` lies at or behind it.
  void IReborn(engine::Vector3 rebornPos) override;
};

}  // namespace game
