#pragma once

#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// Asks for a rating with five stars. Five stars thank the player, mark the game as rated and
// open the store page; fewer only thank. "Later" leaves the question for the next time, the
// close button stops it for good.
class PopupRateGame : public Popup {
 public:
  static constexpr int kStarCount = 5;

  engine::Ref<engine::Button> btnRate;
  engine::Ref<engine::Button> btnLater;
  engine::Ref<engine::Button> btnClose;
  engine::Color starNoSelected = engine::Color::FromHex(0x4A5078);
  engine::Color starSelected = engine::Color::FromHex(0xF2B630);
  std::vector<engine::Ref<engine::Button>> btnStars;
  // The glyph of each star, left to right.
  std::vector<engine::Ref<engine::Label>> imgStars;
  engine::Ref<engine::Label> txtRate;
  // Index of the last star tapped, 0 to 4.
  int selectedStar = 0;

  // Makes the popup under the popup manager's object.
  static PopupRateGame* Make(engine::Transform& parent);

  void OnShow() override;
  // Lights the stars up to `index` (every star for an index past the last).
  void OnSelectStar(int index);
  // Thanks the player; five stars also mark the game as rated and open the store page.
  void OnRate();
};

}  // namespace game
