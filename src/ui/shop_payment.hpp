#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "profile/item_id.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// Money changing hands in the end-of-level shops. A purchase takes the price and hands over
// what was bought in one profile save, so the store on disk holds the balance before or the
// balance after, never coins gone without the item. A weapon or outfit handed over is also put
// on, as a grant does.
class ShopPayment {
 public:
  using Amounts = std::vector<std::pair<ItemID, std::int32_t>>;

  // True when `currency` is COIN or GEM, `price` is not negative and the live profile holds at
  // least `price` of it.
  static bool CanPay(ItemID currency, std::int32_t price);
  // Pays `price` of `currency` and adds `rewards` in one save, logging each part for `location`;
  // false with nothing changed when the price cannot be paid.
  static bool Pay(ItemID currency, std::int32_t price, const Amounts& rewards, const std::string& location);
  // Adds `rewards` (a video's gift) in one save, logged for `location`; false without a profile.
  static bool Give(const Amounts& rewards, const std::string& location);
  // Hands over a won reward in one save and shows it: a weapon or outfit is announced by the
  // new-item screen, coins and gems fly from `from` to their counter.
  static bool Deliver(ItemID item, std::int32_t count, const std::string& location, engine::Transform* from);
  // Shows a reward already handed over, as Deliver does.
  static void Announce(ItemID item, std::int32_t count, engine::Transform* from);
  // Shows `desc` in the warning popup titled "Warning".
  static void Warn(const std::string& desc);
  // The warning shown when the profile is short: "Not enough Coin" or "Not enough Gem".
  static std::string ShortOf(ItemID currency);
};

}  // namespace game
