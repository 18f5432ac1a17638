#include "tools/autoplay/auto_player.hpp"

#include <spdlog/spdlog.h>

#include "actors/character.hpp"
#include "actors/character_trigger.hpp"
#include "actors/con_tin.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/practice_target.hpp"
#include "actors/thung.hpp"
#include "core/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/screen.hpp"
#include "weapons/base_gun.hpp"

namespace tools {

using game::GameManager;

namespace {

engine::Vector2 Spot() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.7f}; }

}  // namespace

AutoPlayer* AutoPlayer::Install() {
  engine::GameObject* holder = engine::GameObject::Create("AutoPlayer");
  engine::GameObject::DontDestroyOnLoad(holder);
  return holder->AddComponent<AutoPlayer>();
}

namespace {

// The body a crossed shape belongs to: the one its hit-shape adapter names, else one above it.
const game::Character* BodyOf(const engine::GameObject& go) {
  if (const auto* trigger = go.GetComponent<game::CharacterTrigger>(); trigger != nullptr && trigger->character)
    return trigger->character.Get();
  return go.GetComponentInParent<game::Character>();
}

bool IsLiveHostage(const game::Character* body) {
  return body != nullptr && dynamic_cast<const game::ConTin*>(body) != nullptr && !body->isDie();
}

}  // namespace

bool AutoPlayer::AimsAtTarget(const game::Player& hero) {
  const game::PlayerGunLine* line = hero.gunLine.Get();
  if (line == nullptr || !line->Enable()) return false;
  // An arrow flies through everything on the line, so one hostage anywhere on it forbids the
  // shot, and so does a barrel whose blast would take a hostage with it.
  bool target = false;
  for (const engine::Ref<engine::Collider2D>& crossed : line->collTargets) {
    const engine::Collider2D* shape = crossed.Get();
    if (shape == nullptr) continue;
    const engine::GameObject& go = shape->gameObject();
    const game::Character* body = BodyOf(go);
    if (IsLiveHostage(body)) return false;
    if (const auto* barrel = go.GetComponentInParent<game::Thung>(); barrel != nullptr) {
      for (const engine::Ref<game::Character>& victim : barrel->characters)
        if (IsLiveHostage(victim.Get())) return false;
      target = target || (barrel->gameObject().activeInHierarchy() && barrel->IsVisible());
      continue;
    }
    if (const auto* board = go.GetComponentInParent<game::PracticeTarget>(); board != nullptr && !board->isDown())
      target = true;
    // Bodies off screen take no hits: wait until they come into view.
    if (body != nullptr && body != &hero && body->isInit() && !body->isDie() && body->IsVisible()) target = true;
  }
  return target;
}

void AutoPlayer::Press() {
  engine::Input::Current().QueuePointerDown(Spot());
  pressed_ = true;
  ++taps_;
}

void AutoPlayer::Update() {
  engine::Input& input = engine::Input::Current();
  sinceShot_ += engine::Time::deltaTime();
  // A tap lifts the finger the frame after it went down; a hold keeps it down while it aims.
  if (pressed_ && !holding_) {
    input.QueuePointerUp(Spot());
    pressed_ = false;
    return;
  }
  if (!GameManager::HasInstance()) return;
  GameManager* level = GameManager::Instance();
  const game::GameScene* scene = level->gameScene.Get();
  if (!level->isInit()) return;
  if (level->State() == GameManager::GameState::Start) {
    if (scene == nullptr || !scene->isReadyToPlay()) return;
    Press();
    spdlog::info("autoplay: tap to start");
    return;
  }
  const game::Player* hero = level->player.Get();
  const bool running = level->State() == GameManager::GameState::Running && hero != nullptr;
  const bool onTarget = running && AimsAtTarget(*hero);
  const game::BaseGun* gun = hero != nullptr ? hero->currenGun.Get() : nullptr;
  const bool automatic = gun != nullptr && gun->Type() == game::EGunType::AUTOMATIC;
  if (holding_) {
    if (onTarget && automatic) return;
    holding_ = false;
    input.QueuePointerUp(Spot());
    pressed_ = false;
    return;
  }
  // The tutorial overlay freezes the game until the hero shoots (by then the sweep may have left
  // the enemy that opened it): it shoots, as the overlay asks, without waiting.
  const bool frozen = scene != nullptr && scene->isShowTutorial && running && hero->gunLine &&
                      hero->gunLine->Enable();
  if ((!onTarget && !frozen) || (sinceShot_ < kShotSpacing && !frozen) || gun == nullptr || gun->Capacity() <= 0)
    return;
  Press();
  holding_ = automatic;
  sinceShot_ = 0.0f;
  ++shots_;
  spdlog::info("autoplay: fire at a target on the aim line");
}

}  // namespace tools
