#pragma once

#include <functional>
#include <map>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/popup.hpp"
#include "ui/popup_id.hpp"

namespace game {

// Opens popups by id, keeps at most one of each on screen, and closes the topmost one on the
// back key. Each popup is made once, by the builder registered for its id, as a child of the
// manager, and then reused for every showing.
class PopupManager : public Singleton<PopupManager> {
 public:
  // Makes a popup's object (inactive) under `parent` and returns its Popup component.
  using Builder = std::function<Popup*(engine::Transform& parent)>;

  // Draw order of the popup canvas: above the HUD (10) and the menu.
  static constexpr int kSortingOrder = 20;

  // Every popup made so far, in the order made.
  std::vector<engine::Ref<Popup>> popups;
  // The canvas every popup draws on, above the game's own UI.
  engine::Ref<engine::Canvas> canvas;

  // Registers how the popup `id` is made (replaces an earlier builder for it).
  static void RegisterPopup(PopupID id, Builder builder);
  // Forgets how the popup `id` is made: the game goes on without it (its menu button hides).
  static void UnregisterPopup(PopupID id);
  // True when something makes the popup `id` in this game.
  static bool IsRegistered(PopupID id);
  // Forgets every builder (tests).
  static void ClearRegistrations();

  // The popup registered under `id`, made on first use; null (logged) when nothing makes it.
  Popup* GetPopup(PopupID id);
  // Opens the popup `id`; `onOpened` (may be empty) runs before it shows, with the popup.
  // Refused with "Da co popup nay roi" when it is already open or still closing.
  template <class T = Popup>
  void OpenPopup(PopupID id, std::function<void(T*)> onOpened = {}) {
    Popup* popup = GetPopup(id);
    if (popup == nullptr) return;
    if (popup->gameObject().activeInHierarchy()) {
      spdlog::debug("Da co popup nay roi");
      return;
    }
    spdlog::info("popup {} opens", PopupIDName(id));
    if (onOpened) onOpened(dynamic_cast<T*>(popup));
    popup->OnShow();
    popup->transform().SetAsLastSibling();
  }
  // True while any popup is on screen.
  bool hasPopup() const;
  // Closes the topmost open popup, unless it is the win popup or already closing.
  void CloseCurrentPopup();
  // Puts the popup canvas above every other canvas of the game (the level's HUD and menu).
  void OnSetupCamera();
  // The canvas every popup draws on.
  engine::Canvas* _canvas() const { return canvas.Get(); }

  void Awake() override;
  // The back key: pause while running, else close the top popup, else offer to quit.
  void Update() override;

 private:
  static std::map<PopupID, Builder>& builders();
};

}  // namespace game
