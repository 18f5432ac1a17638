#pragma once

#include <cstdint>

#include "engine/math/vector2.hpp"

namespace game {

// Base of every message one body hands another on contact; the receiver tells the kind by type.
struct ContactParams {
  virtual ~ContactParams() = default;
};

// A hit.
struct AttackParams : ContactParams {
  // Damage: the hero dies from 1 or more, enemies ignore it, bosses subtract it.
  std::int32_t damge = 1;
  // Direction of the hit (pushes the ragdoll).
  engine::Vector2 direct;
  // World point of the hit (head shots are told by it).
  engine::Vector2 local;
  // The flight that sent it: the same for every shape one bullet passes through, new for every
  // launch; 0 when no bullet sent it.
  std::uint32_t shot = 0;
};

// An order from a path node to the hero.
struct PlayerStateParams : ContactParams {
  bool complete = false;        // the level is won
  bool changeState = true;      // play `state` as an animation
  std::int32_t state = 0;       // the hero's animation index; -1 empties the track
  std::int32_t trackState = 0;  // the track to play it on
  bool loopState = false;
  bool flip = false;            // face left
  bool slow = false;            // slow motion (time scale 0.2)
  bool enableGunLine = false;   // show the aim line
  bool skipEvent = false;       // ignore the hero's next "one" event
};

}  // namespace game
