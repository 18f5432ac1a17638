#pragma once

#include "actors/contact_params.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/collider_2d.hpp"

namespace game {

// The damage trigger on a spike block's teeth: every shape it enters is struck with damage 10
// along the block's fall, and every entry rings the landing sound.
class TaBayChong : public engine::Component {
 public:
  // Damage of a falling spike: enough for any body.
  static constexpr int kDamage = 10;

  // The hit handed to whatever the block falls into; made with the component and reused.
  AttackParams attackParams;

  // Strikes the shape that entered (when it carries a contact receiver) and plays the sound.
  // Shapes of the trap the block hangs from are not struck.
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
