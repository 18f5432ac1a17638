/*
 * Fills the popup manager's table of makers, pairing each popup id with the Make function of its
 * class. Nothing is built here: the manager gets a function to call with a parent. The
 * end-of-level shop screens are absent because they are scene objects, not popups.
 */
#include "ui/game_popups.hpp"

#include "ui/popup_coming_soon.hpp"
#include "ui/popup_daily_gift.hpp"
#include "ui/popup_daily_mission.hpp"
#include "ui/popup_editor.hpp"
#include "ui/popup_game_lose.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_new_outfit.hpp"
#include "ui/popup_outfit.hpp"
#include "ui/popup_pause.hpp"
#include "ui/popup_quit_game.hpp"
#include "ui/popup_rate_game.hpp"
#include "ui/popup_reborn.hpp"
#include "ui/popup_setting.hpp"
#include "ui/popup_update_game.hpp"
#include "ui/popup_warning.hpp"
#include "ui/popup_weapon.hpp"

namespace game {

namespace {

// T needs a static Make that takes the parent and returns something convertible to Popup*. The
// lambda captures nothing, as T alone decides what it makes.
template <class T>
void Register(PopupID id) {
  PopupManager::RegisterPopup(id, [](engine::Transform& parent) -> Popup* { return T::Make(parent); });
}

}  // namespace

// Must run before HudBuilder::Build, which asks IsRegistered while it lays out the menu and hides
// the buttons whose popup has no entry yet.
void RegisterGamePopups() {
  Register<PopupWarning>(PopupID::PopupWarning);
  Register<PopupPause>(PopupID::PopupPause);
  Register<PopupQuitGame>(PopupID::PopupQuitGame);
  Register<PopupComingSoon>(PopupID::PopupComingSoon);
  Register<PopupGameWin>(PopupID::PopupGameWin);
  Register<PopupGameLose>(PopupID::PopupGameLose);
  Register<PopupReborn>(PopupID::PopupReborn);
  Register<PopupDailyGift>(PopupID::PopupDailyGift);
  Register<PopupDailyMission>(PopupID::PopupDailyMission);
  Register<PopupSetting>(PopupID::PopupSetting);
  Register<PopupRateGame>(PopupID::PopupRateGame);
  Register<PopupUpdateGame>(PopupID::PopupUpdateGame);
  Register<PopupEditor>(PopupID::PopupEditor);
  Register<PopupWeapon>(PopupID::PopupWeapon);
  Register<PopupOutfit>(PopupID::PopupOutfit);
  Register<PopupNewOutfit>(PopupID::PopupNewOutfit);
}

}  // namespace game
