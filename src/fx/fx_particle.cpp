#include "fx/fx_particle.hpp"

#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"

namespace game {

engine::ParticleSystem* FxParticle::Main() {
  if (!particle) particle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
  return particle.Get();
}

void FxParticle::SetColor(engine::Color color) {
  if (engine::ParticleSystem* system = Main()) {
    system->SetStartColor(color);
  } else {
    spdlog::debug("fx {}: no particle system to tint", gameObject().name());
  }
}

engine::Color FxParticle::startColor() {
  engine::ParticleSystem* system = Main();
  return system != nullptr ? system->startColor() : engine::Color::White();
}

void FxParticle::Run(engine::Vector3 pos, bool skipAutoDestroy, std::function<void()> done) {
  if (Main() == nullptr) spdlog::debug("fx {}: no particle system; it ends at once", gameObject().name());
  transform().SetPosition(pos);
  gameObject().SetActive(true);
  running_ = StartCoroutine(Play(skipAutoDestroy, std::move(done)));
}

engine::Routine FxParticle::Play(bool skipAutoDestroy, std::function<void()> done) {
  // Every system of the effect plays (an explosion's fire and its smoke), and the effect lasts
  // as long as the longest of them.
  if (!systemsFound_) {
    systems_ = gameObject().GetComponentsInChildren<engine::ParticleSystem>();
    systemsFound_ = true;
  }
  for (engine::ParticleSystem* system : systems_) system->Play();
  auto anyPlaying = [this] {
    for (const engine::ParticleSystem* system : systems_)
      if (system->isPlaying()) return true;
    return false;
  };
  while (anyPlaying()) co_await engine::NextFrame{};
  if (done) done();
  if (skipAutoDestroy) {
    gameObject().SetActive(false);
  } else {
    engine::GameObject::Destroy(&gameObject());
  }
}

}  // namespace game
