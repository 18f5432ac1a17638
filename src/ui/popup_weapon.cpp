/*
 * Supplies the weapon side of an item shelf: which pages and guns exist, what is owned or
 * equipped, and what equipping or buying does. Weapon data is looked up by item id at each call,
 * and the equipped gun comes from the current user, so no copy is held here that could go stale.
 * Both equipping and buying first check that the hero's rig has the gun. The statistics panel made
 * in Make is filled by OnRefreshStatistics from the equipped gun.
 */
#include "ui/popup_weapon.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "actors/hero_rig.hpp"
#include "config/config_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/content_registry.hpp"
#include "core/game_scene.hpp"
#include "profile/current_user.hpp"
#include "services/firebase_analytics_manager.hpp"

namespace game {

namespace {

using WeaponGroupID = WeaponGroup::WeaponGroupID;

const GunDataManager& ShelfWeapons() { return ConfigDataManager::Instance()->WeaponDataManager(); }

// Falls back to the log when there is no scene to show the warning.
void WarnOnWeaponScreen(const std::string& text, const std::string& title) {
  if (GameScene* scene = GameScene::instance()) {
    scene->OnShowWarning(text, title, {});
  } else {
    spdlog::info("{}: {}", title, text);
  }
}

}  // namespace

PopupWeapon* PopupWeapon::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupWeapon", kCardSize, "Weapons", kCardOffset);
  auto* popup = shell.root->gameObject().AddComponent<PopupWeapon>();
  popup->popupID = PopupID::PopupWeapon;
  BuildShelf(*popup, shell, kPages);
  engine::Transform& card = shell.card->transform();
  engine::RectTransform* panel = PopupKit::MakeRect(card, "Statistics", {440, 500}, {245, 370});
  engine::Transform& p = panel->transform();
  popup->txtName = PopupKit::MakeLabel(p, "TxtName", "", {420, 90}, {0, 190}, 54, PopupKit::kGold);
  popup->txtName->SetOutline(PopupKit::kInk);
  const char* headings[] = {"Damage", "Magazine", "Fire mode"};
  // Runs parallel to headings: entry i receives the value label made under heading i, so both
  // lists must keep the same order and length.
  engine::Ref<engine::Label>* values[] = {&popup->txtDamage, &popup->txtMagazine, &popup->txtBulletType};
  for (int i = 0; i < 3; ++i) {
    // Rows lie 125 apart, at 90, -35 and -160. The first heading is then at 118 and its value at
    // 66.
    const float y = 90.0f - 125.0f * static_cast<float>(i);
    PopupKit::MakeLabel(p, std::string("Txt") + headings[i], headings[i], {420, 50}, {0, y + 28}, 36, PopupKit::kMuted,
                        engine::FontStyle::Regular);
    *values[i] = PopupKit::MakeLabel(p, std::string("Val") + headings[i], "", {420, 64}, {0, y - 24}, 50);
  }
  return popup;
}

bool PopupWeapon::HeroCarries(const GunData& gun) {
  // Groups past the shelf's pages are refused before the rig is looked at. An unset rig also gives
  // false, so nothing can be equipped or bought without one.
  if (static_cast<int>(gun.groupID) >= kPages) return false;
  const std::optional<HeroRig>& rig = ContentRegistry::Get().heroRig;
  return rig && rig->FindWeapon(gun.id) != nullptr;
}

std::string PopupWeapon::FireModeText(const GunData& gun) {
  switch (gun.typeBullet) {
    case EGunType::SINGLE:
      return "SINGLE";
    case EGunType::BURST:
      // The burst size is added to the text: three bullets per shot reads "BURST x3".
      return "BURST x" + std::to_string(gun.bulletPerShot);
    case EGunType::AUTOMATIC:
      return "AUTOMATIC";
  }
  return std::string(GunData::TypeName(gun.typeBullet));
}

const char* PopupWeapon::OpenSound() const { return "Pop_Weapon_Open"; }

// The smaller of the two counts, so a page number below it is a valid index into the weapon
// groups, as ItemsOf relies on.
int PopupWeapon::PageCount() const { return std::min(kPages, static_cast<int>(ShelfWeapons().weaponGroups.size())); }

std::string PopupWeapon::PageName(int page) const {
  const std::vector<WeaponGroup>& groups = ShelfWeapons().weaponGroups;
  return page >= 0 && page < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(page)].name : "";
}

std::vector<ShelfItem> PopupWeapon::ItemsOf(int page) const {
  std::vector<ShelfItem> items;
  const std::vector<WeaponGroup>& groups = ShelfWeapons().weaponGroups;
  if (page < 0 || page >= PageCount()) return items;
  // Guns the hero cannot carry are listed as well; Equip and Unlock are where they are turned
  // down.
  for (const GunData& gun : groups[static_cast<std::size_t>(page)].weaponDataCollection)
    items.push_back({gun.id, gun.name, gun.priceItem, gun.price});
  return items;
}

// Uses the weapon's group number as the page number, so the groups must be stored in the order of
// their ids.
int PopupWeapon::EquippedPage() const { return static_cast<int>(ShelfWeapons().GetWeaponType(Equipped())); }

ItemID PopupWeapon::Equipped() const {
  const CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->weapon : ItemID::None;
}

bool PopupWeapon::IsOwned(ItemID id) const {
  const GunData* gun = ShelfWeapons().Find(id);
  // An id with no weapon data counts as not owned.
  return gun != nullptr && GunDataManager::IsOwned(*gun);
}

void PopupWeapon::Equip(const ShelfItem& item) {
  const GunData* gun = ShelfWeapons().Find(item.id);
  if (gun == nullptr) return;
  if (!HeroCarries(*gun)) {
    spdlog::warn("weapon {}: the hero has no gun for it, not equipped", gun->name);
    return;
  }
  GunDataManager::Equip(*gun);
  spdlog::info("weapon equipped: {}", gun->name);
}

// The checks run from the gun to the purse: it must exist, fit the hero and be priced in a
// currency before the balance matters. Only a short balance is shown to the player; a gun that is
// not for sale is just logged.
void PopupWeapon::Unlock(const ShelfItem& item) {
  const GunData* gun = ShelfWeapons().Find(item.id);
  if (gun == nullptr) return;
  if (!HeroCarries(*gun) || !IsCurrency(gun->priceItem)) {
    spdlog::warn("weapon {}: not for sale to the hero", gun->name);
    return;
  }
  if (!GunDataManager::CanBuy(*gun)) {
    WarnOnWeaponScreen(gun->priceItem == ItemID::GEM ? "Not enough Gem" : "Not enough Coin", "Warning");
    return;
  }
  CurrentUser* user = CurrentUser::main();
  // Read before the purchase, since the log line below gives the balance on both sides of it.
  const std::int32_t before = user->GetItem(gun->priceItem);
  // A purchase that fails here must not be reported as spending or play the purchase sound.
  if (!GunDataManager::Buy(*gun)) return;
  const bool coins = gun->priceItem == ItemID::COIN;
  spdlog::info("weapon bought: {} for {} {} ({} -> {}), equipped", gun->name, gun->price, coins ? "coins" : "gems",
               before, user->GetItem(gun->priceItem));
  FirebaseAnalyticsManager::Instance()->spend_virtual_currency(gun->priceItem, gun->price, kLocation);
  AudioManager::Instance()->PlaySound("Pop_Random_Shop_Mua_Cung");
}

void PopupWeapon::OnRefreshStatistics() {
  PopupItemShelf::OnRefreshStatistics();
  const GunData* gun = ShelfWeapons().Find(Equipped());
  // With no known gun equipped the labels keep their last texts, which are empty until the first
  // gun is shown.
  if (gun == nullptr) return;
  if (engine::Label* l = txtName.Get()) l->SetText(gun->name);
  if (engine::Label* l = txtDamage.Get()) l->SetText(std::to_string(gun->damage));
  if (engine::Label* l = txtMagazine.Get()) l->SetText(std::to_string(gun->maxCapacity));
  if (engine::Label* l = txtBulletType.Get()) l->SetText(FireModeText(*gun));
}

}  // namespace game
