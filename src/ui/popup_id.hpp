#pragma once

#include <cstdint>

namespace game {

// Every popup the game can open; the values are fixed.
enum class PopupID : std::int32_t {
  PopupComingSoon = 0,
  PopupDailyGift = 1,
  PopupDailyMission = 2,
  PopupEditor = 3,
  PopupEndGameSpinWeapon = 4,
  PopupGameLose = 5,
  PopupGameWin = 6,
  PopupNewOutfit = 7,
  PopupOutfit = 8,
  PopupPause = 9,
  PopupQuitGame = 10,
  PopupRateGame = 11,
  PopupSetting = 12,
  PopupUpdateGame = 14,
  PopupWarning = 15,
  PopupWeapon = 16,
  PopupReborn = 17,
};

// The enumerator's name ("PopupEditor"), for log lines.
const char* PopupIDName(PopupID id);

}  // namespace game
