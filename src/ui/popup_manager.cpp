/*
 * Builds popups on demand from a table of builders, shows them as children of one canvas object
 * and handles the back key. Sibling order is the stacking order: OpenPopup moves a popup to the
 * end of the children, so hasPopup and CloseCurrentPopup walk them from the end. A builder has to
 * be registered before GetPopup first needs it; the popup it makes then stays in the popups list
 * for reuse.
 */
#include "ui/popup_manager.hpp"

#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/input.hpp"
#include "ui/ad_card_screen.hpp"

namespace game {

// A function-local static exists from the first call on, so builders can be registered during
// static initialisation whatever the order of the source files.
std::map<PopupID, PopupManager::Builder>& PopupManager::builders() {
  static std::map<PopupID, Builder> table;
  return table;
}

void PopupManager::Awake() {
  canvas = gameObject().AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
}

void PopupManager::RegisterPopup(PopupID id, Builder builder) { builders()[id] = std::move(builder); }

void PopupManager::UnregisterPopup(PopupID id) { builders().erase(id); }

void PopupManager::ClearRegistrations() { builders().clear(); }

bool PopupManager::IsRegistered(PopupID id) { return builders().contains(id); }

void PopupManager::OnSetupCamera() {
  // Our canvases overlay the screen whatever the camera; what matters is that popups draw
  // above the HUD and the menu.
  if (engine::Canvas* c = canvas.Get()) c->SetSortingOrder(kSortingOrder);
}

Popup* PopupManager::GetPopup(PopupID id) {
  for (const auto& entry : popups) {
    // The reference to a destroyed popup gives null and is passed over, so that popup is built
    // anew and appended.
    if (Popup* popup = entry.Get(); popup != nullptr && popup->popupID == id) return popup;
  }
  const auto builder = builders().find(id);
  if (builder == builders().end()) {
    spdlog::warn("no popup {} in this game", PopupIDName(id));
    return nullptr;
  }
  Popup* made = builder->second(transform());
  if (made == nullptr) return nullptr;
  // The search above matches on this id, and a builder such as PopupPause::Make leaves it unset.
  made->popupID = id;
  made->gameObject().SetActive(false);
  popups.emplace_back(made);
  return made;
}

bool PopupManager::hasPopup() const {
  const auto& children = transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->gameObject().activeInHierarchy()) return true;
  }
  return false;
}

void PopupManager::CloseCurrentPopup() {
  const auto children = transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->gameObject().activeInHierarchy()) continue;
    Popup* popup = (*it)->gameObject().GetComponent<Popup>();
    if (popup == nullptr) continue;
    // Returning instead of continuing keeps the popups beneath from being closed in place of the
    // top one.
    if (popup->isPopupGameWin || popup->isClosing) return;
    popup->Close();
    spdlog::debug("CloseCurrentPopup");
    StartCoroutine(popup->IEClose());
    return;
  }
}

void PopupManager::Update() {
  // An advert card over the screen keeps the back key from the level and the popups beneath.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || AdCardScreen::IsUp()) return;
  GameManager* level = GameManager::Existing();
  using State = GameManager::GameState;
  if (level != nullptr && level->State() == State::Running) {
    level->ChangeState(State::Pause);
    OpenPopup<Popup>(PopupID::PopupPause, [](Popup* pause) {
      pause->onClose.AddListener([] {
        // Only a level still in Pause resumes, so a state set in the meantime stays.
        if (GameManager* running = GameManager::Existing(); running != nullptr && running->State() == State::Pause)
          running->ChangeState(State::Running);
      });
    });
  } else if (hasPopup()) {
    CloseCurrentPopup();
  } else if (level != nullptr && level->State() == State::Start) {
    OpenPopup(PopupID::PopupQuitGame);
  }
}

}  // namespace game
