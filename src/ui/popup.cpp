/*
 * Carries a popup through opening and closing, with or without an animation. Showing activates the
 * object before anything plays on it. Closing with an animator hands over to a coroutine that ends
 * the popup on a timer, not on the animation's own end. Both closing paths run the onClose
 * listeners before deactivating, since OnDisable removes them. isClosing blocks a second close
 * until the next showing.
 */
#include "ui/popup.hpp"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"

namespace game {

void Popup::Awake() { animator = GetComponent<engine::UiAnimation>(); }

void Popup::OnShow() {
  gameObject().SetActive(true);
  isClosing = false;
  onOpen.Invoke();
  if (engine::UiAnimation* anim = animator.Get()) {
    engine::Ref<Popup> self(this);
    anim->Play("Open", [self] {
      if (Popup* popup = self.Get(); popup != nullptr && !popup->isClosing) popup->OnOpenAnimationEnd();
    });
  }
}

void Popup::Close() {
  if (isClosing) return;
  isClosing = true;
  if (skipClose) return;
  // A failure in a listener must not leave the screen half closed and the game stuck on it.
  try {
    if (engine::UiAnimation* anim = animator.Get()) {
      anim->Play("Close");
      StartCoroutine(DestroyPopup());
    } else {
      spdlog::info("popup {} closed", PopupIDName(popupID));
      onClose.Invoke();
      gameObject().SetActive(false);
    }
  } catch (const std::exception& e) {
    spdlog::error("closing {} failed: {}", gameObject().name(), e.what());
  }
}

void Popup::Hide() {
  if (engine::UiAnimation* anim = animator.Get()) anim->Play("Close");
}

engine::Routine Popup::IEClose() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  Close();
}

engine::Routine Popup::DestroyPopup() {
  // Counted in real time, so closing still finishes while game time is stopped.
  co_await engine::WaitForSecondsRealtime{0.7f};
  spdlog::info("popup {} closed", PopupIDName(popupID));
  onClose.Invoke();
  gameObject().SetActive(false);
}

void Popup::OnDisable() {
  onOpen.RemoveAllListeners();
  onClose.RemoveAllListeners();
}

}  // namespace game
