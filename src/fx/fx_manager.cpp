#include "fx/fx_manager.hpp"

#include <spdlog/spdlog.h>

namespace game {

namespace {
constexpr std::size_t kKeptRequests = 64;
}

void FxManager::Note(const char* name, engine::Vector3 pos, const Done& done) {
  spdlog::debug("fx {} at ({:.2f}, {:.2f})", name, pos.x, pos.y);
  if (requests_.size() == kKeptRequests) requests_.erase(requests_.begin());
  requests_.push_back({name, pos});
  if (done) done();
}

FxParticle* FxManager::CreateBlood(engine::Vector3 pos, engine::Vector2, bool, Done done) {
  Note("blood", pos, done);
  return nullptr;
}

FxParticle* FxManager::CreateFxGround(engine::Vector3 pos, engine::Vector2, bool, Done done) {
  Note("ground", pos, done);
  return nullptr;
}

FxParticle* FxManager::CreateFxSmoke(engine::Vector3 pos, bool, Done done) {
  Note("smoke", pos, done);
  return nullptr;
}

FxParticle* FxManager::CreateFxPlayerReborn(engine::Vector3 pos, bool, Done done) {
  Note("player-reborn", pos, done);
  return nullptr;
}

FxParticle* FxManager::CreateFxNo(engine::Vector3 pos, bool, Done done) {
  Note("explosion", pos, done);
  return nullptr;
}

FxParticle* FxManager::CreateFxEnemyReborn(engine::Vector3 pos, bool, Done done) {
  Note("enemy-reborn", pos, done);
  return nullptr;
}

FxParticle* FxManager::CreateFxThungNo(engine::Vector3 pos, bool, Done done) {
  Note("barrel-explosion", pos, done);
  return nullptr;
}

void FxManager::CreateFxHeadShot(engine::Vector3 pos, bool, Done done) { Note("headshot", pos, done); }

void FxManager::CreateFxNoAmmo(engine::Vector3 pos, bool, Done done) { Note("no-ammo", pos, done); }

}  // namespace game
