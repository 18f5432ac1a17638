#include "ui/popup.hpp"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"

namespace game {

void Popup::OnShow() {
  gameObject().SetActive(true);
  isClosing = false;
  onOpen.Invoke();
}

void Popup::Close() {
  if (isClosing) return;
  isClosing = true;
  if (skipClose) return;
  // A failure in a listener must not leave the screen half closed and the game stuck on it.
  try {
    if (hasCloseAnimation) {
      StartCoroutine(DestroyPopup());
    } else {
      onClose.Invoke();
      gameObject().SetActive(false);
    }
  } catch (const std::exception& e) {
    spdlog::error("closing {} failed: {}", gameObject().name(), e.what());
  }
}

engine::Routine Popup::IEClose() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  Close();
}

engine::Routine Popup::DestroyPopup() {
  co_await engine::WaitForSecondsRealtime{0.7f};
  onClose.Invoke();
  gameObject().SetActive(false);
}

void Popup::OnDisable() {
  onOpen.RemoveAllListeners();
  onClose.RemoveAllListeners();
}

}  // namespace game
