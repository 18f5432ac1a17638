/*
 * Runs two countdowns on one frame time: a delay followed by a fade, and a separate clock that
 * ends in destruction.
 */
#include "actors/auto_hide.hpp"

#include "core/game_manager.hpp"
#include "core/input_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

namespace {

// The level's game time; outside a level (the shop's preview, tests) the engine's scaled time.
float FrameTime() {
  if (const GameManager* level = GameManager::Existing())
    if (const InputManager* input = level->inputManager.Get()) return input->deltaTime;
  return engine::Time::deltaTime();
}

}  // namespace

void AutoHide::Start() {
  _count = 0.0f;
  _delayAlpha = delayAlpha;
  if (const engine::ShapeRenderer* shape = rend.Get()) _color = shape->color();
}

void AutoHide::Update() {
  const float dt = FrameTime();
  if (_delayAlpha > 0.0f) {
    // The frame that uses up the delay doesn't fade yet; fading begins on the next one.
    _delayAlpha -= dt;
  } else if (engine::ShapeRenderer* shape = rend.Get()) {
    _color.a -= dt;
    shape->SetColor(_color);
  }
  if (skipAutoHide) return;
  // This clock includes the delay: with delayAlpha 1 and timeHide 2, about 1 second is left for
  // fading.
  _count += dt;
  if (_count >= timeHide) engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
