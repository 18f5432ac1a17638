/*
 * Maps popup ids to fixed strings for log lines through a switch with no default, so a compiler
 * that warns about unhandled enumerators can point out a popup added without a name.
 */
#include "ui/popup_id.hpp"

namespace game {

const char* PopupIDName(PopupID id) {
  switch (id) {
    case PopupID::PopupComingSoon: return "PopupComingSoon";
    case PopupID::PopupDailyGift: return "PopupDailyGift";
    case PopupID::PopupDailyMission: return "PopupDailyMission";
    case PopupID::PopupEditor: return "PopupEditor";
    case PopupID::PopupEndGameSpinWeapon: return "PopupEndGameSpinWeapon";
    case PopupID::PopupGameLose: return "PopupGameLose";
    case PopupID::PopupGameWin: return "PopupGameWin";
    case PopupID::PopupNewOutfit: return "PopupNewOutfit";
    case PopupID::PopupOutfit: return "PopupOutfit";
    case PopupID::PopupPause: return "PopupPause";
    case PopupID::PopupQuitGame: return "PopupQuitGame";
    case PopupID::PopupRateGame: return "PopupRateGame";
    case PopupID::PopupSetting: return "PopupSetting";
    case PopupID::PopupUpdateGame: return "PopupUpdateGame";
    case PopupID::PopupWarning: return "PopupWarning";
    case PopupID::PopupWeapon: return "PopupWeapon";
    case PopupID::PopupReborn: return "PopupReborn";
  }
  // Reached only by a value without an enumerator, such as 13 cast from an integer; the caller
  // still gets printable text.
  return "PopupUnknown";
}

}  // namespace game
