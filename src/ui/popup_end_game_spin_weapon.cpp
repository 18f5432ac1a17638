/*
 * Runs a reel that is spun for gems and charges only when it has come to rest. Awake sets the
 * first price and connects the lever and the reel's snap event, and Start fills the reel. A pull
 * checks the balance, reloads the reel and launches it; ScrollerSnapped later takes the payment,
 * hands over the item and doubles the price. The spinning_ flag joins the two halves: it blocks a
 * second pull and tells a real spin from a plain drag.
 */
#include "ui/popup_end_game_spin_weapon.hpp"

#include <string>

#include <spdlog/spdlog.h>

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "profile/current_user.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"
#include "ui/shop_payment.hpp"
#include "ui/weapon_spin_controller.hpp"

namespace game {

namespace {

constexpr const char* kSpinLocation = "PopupEndGameSpinWeapon";
constexpr engine::Vector2 kSpinCardSize{1000.0f, 1100.0f};

}  // namespace

PopupEndGameSpinWeapon* PopupEndGameSpinWeapon::Make(engine::Transform& parent) {
  auto* screen = MakeScreen<PopupEndGameSpinWeapon>(parent, "PopupEndGameSpinWeapon", "Lucky Spin", kSpinCardSize);
  engine::Transform& card = screen->card->transform();
  PopupKit::MakeLabel(card, "TxtHint", "Spin for a weapon or outfit!", {880, 60}, {0, 350}, 44, PopupKit::kMuted,
                      engine::FontStyle::Regular);
  // The reel and both pointers share y = 70, which keeps the pointers level with the middle slot.
  screen->slotController = WeaponSpinController::Build(card, {0, 70}, 3);
  // The pointers at the middle slot, where the reel's prize stops.
  for (float side : {-1.0f, 1.0f}) {
    auto* mark = PopupKit::MakeRect(card, "Pointer", {40, 60}, {side * 240.0f, 70})->gameObject().AddComponent<engine::Image>();
    mark->SetColor(PopupKit::kGold);
    mark->SetCornerRadius(12);
  }
  engine::Button* lever =
      PopupKit::MakeButton(card, "PullLever", "", PopupKit::Tone::Green, {420, 140}, {0, -265});
  PopupKit::MakeIcon(lever->transform(), "ImgGem", ItemID::GEM, {80, 80}, {-130, 0});
  engine::Label* price = PopupKit::MakeLabel(lever->transform(), "TxtGem", "100", {260, 100}, {40, 2}, 66);
  price->SetOutline(engine::Color::FromHex(0x1F5A2E));
  screen->pullLeverButton = lever;
  screen->txtGem = price;
  return screen;
}

// Asks the reel's static data, so it can be called before a screen has been made.
bool PopupEndGameSpinWeapon::CanOpen() { return !WeaponSpinController::GetDatas().empty(); }

void PopupEndGameSpinWeapon::SetGem(std::int32_t value) {
  _gem = value;
  if (engine::Label* text = txtGem.Get()) text->SetText(std::to_string(value));
}

void PopupEndGameSpinWeapon::Awake() {
  SetGem(kFirstPrice);
  PopupKit::Wire(pullLeverButton, this, &PopupEndGameSpinWeapon::PullLeverButton_OnClick);
  if (WeaponSpinController* reel = slotController.Get()) {
    if (engine::ScrollListView* list = reel->scroller.Get()) {
      // A spin is settled only from onSnapped, so the list has to snap to a slot for the lever to
      // come back.
      list->SetSnapping(true);
      engine::Ref<PopupEndGameSpinWeapon> self(this);
      list->onSnapped.AddListener([self](int dataIndex) {
        if (PopupEndGameSpinWeapon* screen = self.Get()) screen->ScrollerSnapped(dataIndex);
      });
    }
  }
}

void PopupEndGameSpinWeapon::Start() {
  if (WeaponSpinController* reel = slotController.Get()) reel->Reload();
}

void PopupEndGameSpinWeapon::PullLeverButton_OnClick() {
  if (spinning_) return;
  // This only tests the balance; the gems are taken in ScrollerSnapped, so a pull that finds an
  // empty reel costs nothing.
  if (!ShopPayment::CanPay(ItemID::GEM, _gem)) {
    spdlog::info("shop {}: a spin costs {} GEM, the player has {}", kSpinLocation, _gem,
                 CurrentUser::main() != nullptr ? CurrentUser::main()->GetItem(ItemID::GEM) : 0);
    ShopPayment::Warn(ShopPayment::ShortOf(ItemID::GEM));
    return;
  }
  engine::Button* lever = pullLeverButton.Get();
  if (lever != nullptr) lever->SetInteractable(false);
  WeaponSpinController* reel = slotController.Get();
  if (reel == nullptr) return;
  // The reel is refilled before the launch, so the empty test below and the spin both work on
  // current data.
  reel->Reload();
  if (reel->datas.empty()) {
    // Everything on the reel is the player's already: the lever stays off and nothing is spent.
    spdlog::info("shop {}: nothing left on the reel, the lever stays off", kSpinLocation);
    return;
  }
  AudioManager::Instance()->PlaySound("Button_Click");
  // The flag goes up before the launch, so that the snap ending this motion counts as a win.
  spinning_ = true;
  // Either direction is equally likely; the speed is drawn separately, giving a velocity between
  // 2600 and 4200 in size with the default fields.
  const float direction = engine::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
  reel->AddVelocity(direction * engine::Random::Range(minVelocity, maxVelocity));
  spdlog::info("shop {}: spin for {} GEM", kSpinLocation, _gem);
}

void PopupEndGameSpinWeapon::ScrollerSnapped(int dataIndex) {
  // A snap with no pull before it (a drag of the reel) wins nothing.
  if (!spinning_) return;
  // Cleared first, so one pull can pay out once at most, even if another snap follows.
  spinning_ = false;
  WeaponSpinController* reel = slotController.Get();
  currentItem = reel != nullptr ? reel->ItemAt(dataIndex) : ItemID::None;
  const std::int32_t price = _gem;
  if (engine::Button* lever = pullLeverButton.Get()) lever->SetInteractable(true);
  // An empty slot never reaches Pay. When there is no item or the payment fails, the price stays
  // as it was and the lever is already usable again.
  if (currentItem == ItemID::None || !ShopPayment::Pay(ItemID::GEM, price, {{currentItem, 1}}, kSpinLocation)) {
    spdlog::info("shop {}: the spin ended on nothing that could be paid for", kSpinLocation);
    return;
  }
  spdlog::info("shop {}: spin won {} for {} GEM", kSpinLocation, ItemIDName(currentItem), price);
  // Only a paid spin raises the price: after one at 100 the lever shows 200, after the next 400.
  SetGem(price * 2);
  AudioManager::Instance()->PlaySound("Pop_Random_Shop_Mua_Cung");
  ShopPayment::Announce(currentItem, 1, nullptr);
  // Reloading waits until the slot has been turned into an item, since dataIndex refers to the
  // reel as it stood during the spin.
  if (reel != nullptr) reel->Reload();
}

}  // namespace game
