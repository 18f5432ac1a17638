#pragma once

#include <cstdint>

#include "actors/actor_rig.hpp"
#include "actors/character.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"

namespace game {

// A hostage: stands in the way of the hero's arrows and calls for help once he takes aim.
// Hitting one loses the level; the revive stands it up again where it started.
class ConTin : public Character {
 public:
  // Indices into the hostage's animation table.
  enum class EState : std::int32_t { Idle = 0, Help = 1 };

  // Mirror the whole hostage horizontally.
  bool flip = false;
  // The head's height line: hits at or above it throw the body from the head. May be absent
  // (then every hit throws it from the body).
  engine::Ref<engine::GameObject> tfHead;
  // The call for help has started.
  bool isHelp = false;

  // Builds a hostage from `rig` standing with its feet at `feet` (local to `parent`): the
  // skeleton, a hit box with a CharacterTrigger per rig box, the head line and the ragdoll.
  static ConTin* Create(const ActorRig& rig, engine::Transform& parent, engine::Vector2 feet, bool flip);

  // Init, and remembers where it stands for the revive.
  void Start() override;
  // Character::Init, idle on track 0, the facing of `flip`, and joins the level's update list.
  void Init() override;
  // Starts calling for help the first time the hero aims while it is alive and on screen.
  void OnUpdate() override;
  // A hit from anything (an arrow, a barrel's blast) while alive and on screen: dies, loses the
  // level, bleeds and falls as a ragdoll.
  void Contact(ContactParams& contactParams) override;
  // Dead: every track fades out over 0.1 s and it leaves the update list.
  void SetDie() override;
  // Stands the ragdoll up and moves back to its start over 1 s (game time), then Init.
  void Reborn(engine::Vector3 rebornPos) override;
};

}  // namespace game
