#include "ui/game_popups.hpp"

#include "ui/popup_coming_soon.hpp"
#include "ui/popup_editor.hpp"
#include "ui/popup_game_lose.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_pause.hpp"
#include "ui/popup_quit_game.hpp"
#include "ui/popup_rate_game.hpp"
#include "ui/popup_reborn.hpp"
#include "ui/popup_setting.hpp"
#include "ui/popup_update_game.hpp"
#include "ui/popup_warning.hpp"

namespace game {

namespace {

template <class T>
void Register(PopupID id) {
  PopupManager::RegisterPopup(id, [](engine::Transform& parent) -> Popup* { return T::Make(parent); });
}

}  // namespace

void RegisterGamePopups() {
  Register<PopupWarning>(PopupID::PopupWarning);
  Register<PopupPause>(PopupID::PopupPause);
  Register<PopupQuitGame>(PopupID::PopupQuitGame);
  Register<PopupComingSoon>(PopupID::PopupComingSoon);
  Register<PopupGameWin>(PopupID::PopupGameWin);
  Register<PopupGameLose>(PopupID::PopupGameLose);
  Register<PopupReborn>(PopupID::PopupReborn);
  Register<PopupSetting>(PopupID::PopupSetting);
  Register<PopupRateGame>(PopupID::PopupRateGame);
  Register<PopupUpdateGame>(PopupID::PopupUpdateGame);
  Register<PopupEditor>(PopupID::PopupEditor);
}

}  // namespace game
