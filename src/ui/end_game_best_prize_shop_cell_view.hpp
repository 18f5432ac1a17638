#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_id.hpp"

namespace game {

class EndGameHomAnim;
class ItemIcon;

// One chest of the best-prize screen. A video opens it; what it holds is decided by the screen
// at that moment (the order of openings, not the chest chosen), and handed over when the lid
// has flown off. Each chest opens once.
class EndGameBestPrizeShopCellView : public engine::Component {
 public:
  // Seconds the emptied chest takes to shrink away.
  static constexpr float kShrinkSeconds = 1.0f;

  engine::Ref<ItemIcon> imgItemIcon;
  engine::Ref<engine::Label> txtItemCount;
  engine::Ref<EndGameHomAnim> homAnim;
  engine::Ref<engine::Button> btnFreeOpen;
  engine::Ref<engine::Button> btnAds;
  ItemID rewardID = ItemID::None;
  std::int32_t rewardCount = 0;
  // Runs with this cell once its video was watched: the screen gives it its reward.
  std::function<void(EndGameBestPrizeShopCellView&)> OnSelected;
  std::string location = "PopupEndGameBestPrizeShop";

  // Builds a cell of `size` at `at` under `parent`.
  static EndGameBestPrizeShopCellView* Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at);

  bool IsFreeOpen() const { return isFreeOpen_; }
  // Shows the free-open button (true) or the video button (false).
  void SetFreeOpen(bool value);
  // What the chest holds, shown once it opens.
  void SetData(ItemID reward, std::int32_t count);
  // The video button: a watched video calls OnSelected; a failed one warns and lets it be tried again.
  void OnShowAds();
  // Opens the chest.
  void OnOpenReward();
  // The lid is off: hands the reward over and shrinks the chest away.
  void OnOpenRewardComplete();
  // True once the reward was handed over.
  bool delivered() const { return delivered_; }

  void Awake() override;

 private:
  bool isFreeOpen_ = false;
  bool delivered_ = false;
};

}  // namespace game
