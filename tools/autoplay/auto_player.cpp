#include "tools/autoplay/auto_player.hpp"

#include <spdlog/spdlog.h>

#include "core/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/screen.hpp"

namespace tools {

AutoPlayer* AutoPlayer::Install() {
  engine::GameObject* holder = engine::GameObject::Create("AutoPlayer");
  engine::GameObject::DontDestroyOnLoad(holder);
  return holder->AddComponent<AutoPlayer>();
}

void AutoPlayer::Update() {
  engine::Input& input = engine::Input::Current();
  // The finger goes up the frame after it went down, like a quick tap.
  const engine::Vector2 spot{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.7f};
  if (pressed_) {
    input.QueuePointerUp(spot);
    pressed_ = false;
    return;
  }
  if (!game::GameManager::HasInstance()) return;
  game::GameManager* level = game::GameManager::Instance();
  const game::GameScene* scene = level->gameScene.Get();
  if (!level->isInit() || level->State() != game::GameManager::GameState::Start || scene == nullptr ||
      !scene->isReadyToPlay())
    return;
  input.QueuePointerDown(spot);
  pressed_ = true;
  ++taps_;
  spdlog::info("autoplay: tap to start");
}

}  // namespace tools
