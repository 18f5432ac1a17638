#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_id.hpp"
#include "ui/popup.hpp"

namespace game {

class HeroPreview;
class ItemIcon;

// Announces a won outfit (the hero wearing it) or weapon (its icon) and hands it over: at once
// with Claim, or, for an outfit offered for a rewarded video, after the video with Get It; the
// decline button of that offer shows 2 s after the opening. Callers set the title, itemID and the
// two flags from an onOpen listener.
class PopupNewOutfit : public Popup {
 public:
  // Seconds of game time before the decline button shows.
  static constexpr float kLoseItDelay = 2.0f;
  // Analytics location of the video asked for here.
  static constexpr const char* kLocation = "PopupNewOutfit";

  engine::Ref<engine::Button> btnClaim;
  engine::Ref<engine::Button> btnGetIt;
  engine::Ref<engine::Button> btnLoseIt;
  engine::Ref<HeroPreview> skeleton;
  engine::Ref<ItemIcon> imgArrow;
  engine::Ref<engine::Label> txtTitle;
  engine::Ref<engine::Label> txtName;
  ItemID itemID = ItemID::None;
  // The item is given only for a rewarded video.
  bool isHasAds = false;
  // An outfit; otherwise a weapon.
  bool isOutfit = false;

  // Makes the popup under the popup manager's object.
  static PopupNewOutfit* Make(engine::Transform& parent);
  // Gives the player `item` and makes it worn, in one profile write. A player who owns it already
  // (a gift's claim credited it) keeps his one: the count is not raised again.
  static void Grant(ItemID item, bool isOutfit);

  void OnShow() override;
  // Hands the item over unless it waits for a video, puts it on the level's hero, and closes.
  void Close() override;
  // The title in upper case.
  void OnSetTitle(const std::string& title);
  void OnClaim();
  // Asks for the video; watched to its end it hands the item over and closes, else warns.
  void OnGetIt();
  // Declines the offer: closes without the item.
  void OnLoseIt();
  // Shows the decline button after kLoseItDelay, for an outfit offered for a video only.
  engine::Routine IEWaitLoseButton();
};

}  // namespace game
