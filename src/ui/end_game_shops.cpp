/*
 * Makes the canvas and the three shop screens on it, gives them the same chest and returns their
 * game objects, so the caller can switch a screen on or off without knowing its type.
 */
#include "ui/end_game_shops.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "level/end_game_shop_anim.hpp"
#include "ui/popup_end_game_best_prize_shop.hpp"
#include "ui/popup_end_game_spin_weapon.hpp"
#include "ui/popup_end_game_weapon_shop.hpp"

namespace game {

EndGameShops::Screens EndGameShops::Build(EndGameShopAnim* chest) {
  engine::GameObject* holder = engine::GameObject::Create("EndGameShopCanvas");
  holder->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  engine::Transform& parent = holder->transform();
  EndGameShopScreen* weapon = PopupEndGameWeaponShop::Make(parent);
  EndGameShopScreen* best = PopupEndGameBestPrizeShop::Make(parent);
  EndGameShopScreen* spin = PopupEndGameSpinWeapon::Make(parent);
  Screens screens;
  // Whichever screen gets picked must be able to end the chest, so each one holds it.
  for (EndGameShopScreen* screen : {weapon, best, spin}) screen->shopAnim = chest;
  screens.weaponShop = &weapon->gameObject();
  screens.bestPrizeShop = &best->gameObject();
  screens.spinShop = &spin->gameObject();
  return screens;
}

}  // namespace game
