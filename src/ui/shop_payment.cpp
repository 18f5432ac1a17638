/*
 * Turns a price and a list of rewards into one list of signed amounts, handed to the profile in a
 * single AddItems call. Pay and Give end in the same helper: Pay starts the list with the negated
 * price, Give with nothing. Deliver is Give followed by Announce, so a reward that was not given
 * is not shown either.
 */
#include "ui/shop_payment.hpp"

#include <spdlog/spdlog.h>

#include "core/game_scene.hpp"
#include "fx/fx_manager.hpp"
#include "profile/current_user.hpp"
#include "services/firebase_analytics_manager.hpp"

namespace game {

namespace {

// The amounts written and the equipped items changed, all before the one save.
bool ShopHandOver(CurrentUser& user, ShopPayment::Amounts amounts, const ShopPayment::Amounts& rewards,
          const std::string& location) {
  // A price of 300 coins for one weapon arrives as {COIN, -300} and leaves as {COIN, -300},
  // {weapon, 1}. If the rewards hold several weapons, the last one ends up equipped.
  for (const auto& [item, count] : rewards) {
    // Skipped whole, otherwise a weapon or outfit listed with a count of 0 would still be put on.
    if (count == 0) continue;
    amounts.emplace_back(item, count);
    if (IsWeapon(item)) user.weapon = item;
    if (IsOutfit(item)) user.outfit = item;
    if (IsCurrency(item)) FirebaseAnalyticsManager::Instance()->earn_virtual_currency(item, count, location);
    spdlog::info("shop {}: gets {} x{}", location, ItemIDName(item), count);
  }
  user.AddItems(amounts);
  return true;
}

}  // namespace

bool ShopPayment::CanPay(ItemID currency, std::int32_t price) {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr || !IsCurrency(currency) || price < 0) return false;
  return user->GetItem(currency) >= price;
}

bool ShopPayment::Pay(ItemID currency, std::int32_t price, const Amounts& rewards, const std::string& location) {
  if (!CanPay(currency, price)) {
    spdlog::debug(currency == ItemID::GEM ? "Khong du gem de mua" : "Khong du coin de mua");
    spdlog::info("shop {}: {} short for a price of {} {}", location, ItemIDName(currency), price,
                 ItemIDName(currency));
    return false;
  }
  // CanPay has just found the profile, so the pointer is not null here.
  CurrentUser& user = *CurrentUser::main();
  FirebaseAnalyticsManager::Instance()->spend_virtual_currency(currency, price, location);
  spdlog::info("shop {}: pays {} {} (had {})", location, price, ItemIDName(currency), user.GetItem(currency));
  return ShopHandOver(user, {{currency, -price}}, rewards, location);
}

bool ShopPayment::Give(const Amounts& rewards, const std::string& location) {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr) return false;
  return ShopHandOver(*user, {}, rewards, location);
}

bool ShopPayment::Deliver(ItemID item, std::int32_t count, const std::string& location, engine::Transform* from) {
  if (!Give({{item, count}}, location)) return false;
  Announce(item, count, from);
  return true;
}

void ShopPayment::Announce(ItemID item, std::int32_t count, engine::Transform* from) {
  if (IsCurrency(item)) {
    FxManager::Instance()->OnShowCollectedItem(count, item, from, 1.0f);
  } else if (GameScene* scene = GameScene::instance()) {
    // The new-item screen finds the item the player's already and only puts it on again.
    if (IsWeapon(item)) {
      // Reached for whatever is neither currency nor weapon in the else below, so such an item is
      // announced as an outfit.
      scene->OnNewWeapon(item, {});
    } else {
      scene->OnNewOutfit(item, false, {});
    }
  }
}

void ShopPayment::Warn(const std::string& desc) {
  if (GameScene* scene = GameScene::instance()) scene->OnShowWarning(desc, "Warning", {});
}

std::string ShopPayment::ShortOf(ItemID currency) {
  return currency == ItemID::GEM ? "Not enough Gem" : "Not enough Coin";
}

}  // namespace game
