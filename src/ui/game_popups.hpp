#pragma once

namespace game {

// Registers how every popup of the game is made, so the popup manager can open it by id.
void RegisterGamePopups();

}  // namespace game
