#pragma once

#include "core/singleton.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class ItemIcon;
struct HouseAd;

// The house banner: a thin strip along the bottom edge that promotes, in a title and one line
// under it, the weapon, outfit or tip of the house provider's banner advert. It shows while the
// provider has the banner loaded and displayed (the game displays it on the menu and the result
// screens; shops and full-screen menus hide it), but not while the level is played or paused,
// where the magazine counter sits at the bottom. It is 96 units tall: the menu's buttons start
// above it even where the bottom bar was not raised for a banner.
class BannerStrip : public Singleton<BannerStrip> {
 public:
  // Above the popups (20) and the top bar (25), so a result popup's backdrop does not dim it;
  // below the advert card (50).
  static constexpr int kSortingOrder = 35;
  static constexpr float kHeight = 96.0f;

  // The strip; inactive while the banner is not drawn.
  engine::Ref<engine::GameObject> objStrip;
  engine::Ref<ItemIcon> imgItem;
  engine::Ref<engine::Label> txtTitle;
  // The advert's text, or its tip.
  engine::Ref<engine::Label> txtLine;

  // True while the strip is drawn (false when no strip was made).
  static bool IsShown();

  // Makes the canvas and the strip, hidden.
  void Awake() override;
  // Shows the strip, with the banner advert's title and line, exactly while it should be seen.
  void Update() override;

 private:
  const HouseAd* shownAd_ = nullptr;
};

}  // namespace game
