#include "fx/fx_particle.hpp"

#include <optional>
#include <vector>

#include <spdlog/spdlog.h>

#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_2d.hpp"

namespace game {

engine::ParticleSystem* FxParticle::Main() {
  if (!particle) particle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
  return particle.Get();
}

void FxParticle::FindSystems() {
  if (systemsFound_) return;
  systems_ = gameObject().GetComponentsInChildren<engine::ParticleSystem>();
  systemsFound_ = true;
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

std::optional<float> FxParticle::GroundUnder(engine::Vector3 pos) {
  // From a little above: an effect made on the ground line (an arrow's spark, the hero's dust)
  // must still see it.
  const engine::Vector2 from{pos.x, pos.y + kGroundLookUp};
  engine::Physics2D::RaycastAll(from, {0.0f, -1.0f}, kGroundLookUp + kGroundLookDown,
                                engine::LayerMask::GetMask(StrLayer::Default), hits_);
  for (const engine::RaycastHit2D& hit : hits_)
    if (hit.collider->gameObject().CompareTag(StrTag::Ground) && hit.distance > 0.0f) return hit.point.y;
  return std::nullopt;
}

void FxParticle::Run(engine::Vector3 pos, bool skipAutoDestroy, std::function<void()> done) {
  if (Main() == nullptr) spdlog::debug("fx {}: no particle system; it ends at once", gameObject().name());
  FindSystems();
  // Drops, sparks and dust come to rest on the ground under the effect, never below its line.
  const std::optional<float> ground = GroundUnder(pos);
  for (engine::ParticleSystem* system : systems_) {
    if (ground) {
      system->SetFloor(*ground);
    } else {
      system->ClearFloor();
    }
  }
  transform().SetPosition(pos);
  gameObject().SetActive(true);
  running_ = StartCoroutine(Play(skipAutoDestroy, std::move(done)));
}

engine::Routine FxParticle::Play(bool skipAutoDestroy, std::function<void()> done) {
  // Every system of the effect plays (an explosion's fire and its smoke), and the effect lasts
  // as long as the longest of them.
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
