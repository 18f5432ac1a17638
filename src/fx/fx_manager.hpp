#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/singleton.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "fx/fx_particle.hpp"

namespace game {

// The level's short visual effects: blood, dust, impacts, explosions, sparkles and floating
// texts. Until the particle effects are drawn, each creator writes a debug line, remembers
// the request (name and place) and calls `done` at once; it returns no effect object, so
// callers must allow for none.
class FxManager : public SingleMonobeha<FxManager> {
 public:
  // One effect asked for.
  struct Request {
    std::string name;
    engine::Vector3 pos;
  };
  using Done = std::function<void()>;

  // Blood on a hit body, its up axis along `direc`.
  FxParticle* CreateBlood(engine::Vector3 pos, engine::Vector2 direc, bool skipAutoDestroy, Done done = {});
  // An arrow hitting the ground, its up axis along `direc`.
  FxParticle* CreateFxGround(engine::Vector3 pos, engine::Vector2 direc, bool skipAutoDestroy, Done done = {});
  // A dust puff under the hero.
  FxParticle* CreateFxSmoke(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // The sparkle where the hero comes back.
  FxParticle* CreateFxPlayerReborn(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // An explosion (an arrow hitting a trap).
  FxParticle* CreateFxNo(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // The sparkle where an enemy comes back.
  FxParticle* CreateFxEnemyReborn(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // A barrel's explosion.
  FxParticle* CreateFxThungNo(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // The floating "HEADSHOT!" text.
  void CreateFxHeadShot(engine::Vector3 pos, bool skipDestroy, Done done = {});
  // The floating "No Ammo!" text.
  void CreateFxNoAmmo(engine::Vector3 pos, bool skipDestroy, Done done = {});

  // The effects asked for so far, oldest first (the last 64).
  const std::vector<Request>& requests() const { return requests_; }

 private:
  void Note(const char* name, engine::Vector3 pos, const Done& done);

  std::vector<Request> requests_;
};

}  // namespace game
