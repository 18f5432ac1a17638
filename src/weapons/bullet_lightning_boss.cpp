/*
 * Runs one lightning strike: Init starts the ordinary flight, works out a line from the firing
 * point to the ground, builds a staggered set of bolts for the drawer and starts a coroutine. That
 * coroutine waits half the strike's duration and then calls CheckAttack, which needs neither the
 * drawer nor any bolt to hit.
 */
#include "weapons/bullet_lightning_boss.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "actors/player.hpp"
#include "core/game_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/lightning/lightning_random.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "level/camera_manager.hpp"

namespace game {

void BulletLightningBoss::Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
                               OnHideCallback onHide) {
  BaseBullet::Init(pos, euler, damage, speed, std::move(onHide));

  engine::LightningBoltRenderer* drawer = lightningBoltRenderer.Get();
  if (drawer != nullptr) {
    const engine::Camera* camera = nullptr;
    if (const CameraManager* rig = GameManager::Instance()->cameraManager.Get()) camera = rig->cam.Get();
    drawer->SetCamera(camera != nullptr ? camera : engine::Camera::main());
  }

  // A strike may not outlast the bullet's lifetime, so the hit at half the duration falls within
  // the flight.
  duration = std::min(duration, coolDown);
  // The time share of one bolt, at least a thirtieth of a second: a duration of 0.6 with 3 bolts
  // gives 0.2. A boltCount of 0 takes the whole duration, which avoids the division.
  const float t = std::max(1.0f / 30.0f, boltCount > 0 ? duration / static_cast<float>(boltCount) : duration);
  // One seed for the whole strike, drawn over the full 32-bit range, so a seeded game repeats it.
  auto random = std::make_shared<engine::LightningRandom>(static_cast<std::uint32_t>(engine::Random::NextBits()));

  const engine::Vector2 start{pos.x, pos.y};
  constexpr float kProbe = 100.0f;
  constexpr float kNoGround = 25.0f;
  const auto ground = engine::Physics2D::Raycast(start, {0.0f, -1.0f}, kProbe, maskTarget);
  const engine::Vector2 end = ground ? ground->point : start + engine::Vector2{0.0f, -kNoGround};

  std::vector<engine::LightningBoltParameters>& bolts = bolts_;
  bolts.clear();
  float d = delay;
  for (int i = boltCount; i > 0; --i) {
    engine::LightningBoltParameters bolt;
    bolt.start = start;
    bolt.end = end;
    bolt.generations = generation;
    bolt.lifeTime = i == 2 ? t : t * (0.8f + 0.4f * random->Value());
    bolt.delay = d;
    bolt.chaosFactor = chaosFactor;
    bolt.forkChaosFactor = chaosFactor;
    bolt.trunkWidth = trunkWidth;
    bolt.intensity = intensity;
    bolt.glowIntensity = glowIntensity;
    bolt.glowWidthMultiplier = glowWidthMultiplier;
    bolt.forkedness = forkedness;
    bolt.random = random;
    bolt.fadePercent = fadePercent;
    bolt.growthMultiplier = growthMultiplier;
    bolt.endWidthMultiplier = endWidthMultiplier;
    bolts.push_back(std::move(bolt));
    // Steps shorter than t make bolts overlap: with t = 0.2, a draw of 0.5 starts the next bolt
    // 0.2 * 0.8 = 0.16 later.
    d += t * (0.4f + 0.8f * random->Value());
  }
  if (drawer != nullptr) drawer->CreateLightningBolts(bolts);

  StartCoroutine(IECheckAttack(duration * 0.5f));
}

engine::Routine BulletLightningBoss::IECheckAttack(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  CheckAttack();
}

void BulletLightningBoss::CheckAttack() {
  // A strike without damage stops here, so the hero gets no Contact at all.
  if (attackParams.damge <= 0) return;
  // The strike lands on the hero wherever he has gone since it was thrown.
  if (Player* hero = GameManager::Instance()->player.Get()) hero->Contact(attackParams);
}

}  // namespace game
