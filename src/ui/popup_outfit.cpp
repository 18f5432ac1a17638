/*
 * Fills the item shelf with outfits by overriding the base class's queries and actions. The
 * overrides keep no copies: they look outfits up in the config and read the worn one from the
 * current user each time. A page number is an index into outfitGroups, and an item is found again
 * by its id, so an id unknown to the config has to be handled in each lookup. Taps lead either to
 * Equip, which changes what is worn, or to Unlock, which only explains how the outfit is won.
 */
#include "ui/popup_outfit.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "core/game_scene.hpp"
#include "profile/current_user.hpp"

namespace game {

namespace {

const OutfitDataManager& ShelfOutfits() { return ConfigDataManager::Instance()->OutfitDataManager(); }

// Membership is decided per group, not per outfit: all outfits of a listed group count as level
// rewards.
bool IsLevelRewardOutfit(OutfitGroup::OutfitGroupID group) {
  const std::vector<OutfitGroup::OutfitGroupID>& rewards = ShelfOutfits().levelRewardIDs;
  return std::find(rewards.begin(), rewards.end(), group) != rewards.end();
}

// The clamp keeps the text within 0% to 100%; a stored progress of 130, for example, reads "100%".
std::string OutfitProgressText() {
  return std::to_string(std::clamp(OutfitDataManager::NewOutfitProgress(), 0, 100)) + "%";
}

}  // namespace

PopupOutfit* PopupOutfit::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupOutfit", kCardSize, "Outfits", kCardOffset);
  auto* popup = shell.root->gameObject().AddComponent<PopupOutfit>();
  popup->popupID = PopupID::PopupOutfit;
  BuildShelf(*popup, shell, static_cast<int>(ShelfOutfits().outfitGroups.size()));
  // The labels below are placed from this rect's centre, not the card's. The rect is 440 wide at
  // 245, so it covers 25 to 465, right of the card's centre; the name at 140 inside it lands at
  // 510 on the card.
  engine::Transform& p = PopupKit::MakeRect(shell.card->transform(), "Statistics", {440, 500}, {245, 370})->transform();
  PopupKit::MakeLabel(p, "TxtWorn", "Wearing", {420, 50}, {0, 200}, 36, PopupKit::kMuted, engine::FontStyle::Regular);
  popup->txtName = PopupKit::MakeLabel(p, "TxtName", "", {420, 90}, {0, 140}, 54, PopupKit::kGold);
  popup->txtName->SetOutline(PopupKit::kInk);
  PopupKit::MakeLabel(p, "TxtNext", "Next outfit", {420, 50}, {0, -20}, 36, PopupKit::kMuted,
                      engine::FontStyle::Regular);
  popup->txtProgress = PopupKit::MakeLabel(p, "TxtProgress", "", {420, 70}, {0, -80}, 50);
  PopupKit::MakeLabel(p, "TxtHow", "Win levels to fill it", {420, 50}, {0, -150}, 32, PopupKit::kMuted,
                      engine::FontStyle::Regular);
  return popup;
}

const char* PopupOutfit::OpenSound() const { return "Pop_Outfit_Open"; }

int PopupOutfit::PageCount() const { return static_cast<int>(ShelfOutfits().outfitGroups.size()); }

std::string PopupOutfit::PageName(int page) const {
  const std::vector<OutfitGroup>& groups = ShelfOutfits().outfitGroups;
  // The range is checked before the cast, since -1 as std::size_t would become a huge index. Any
  // page outside the groups gets an empty name.
  return page >= 0 && page < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(page)].name : "";
}

std::vector<ShelfItem> PopupOutfit::ItemsOf(int page) const {
  std::vector<ShelfItem> items;
  const std::vector<OutfitGroup>& groups = ShelfOutfits().outfitGroups;
  if (page < 0 || page >= static_cast<int>(groups.size())) return items;
  for (const OutfitData& outfit : groups[static_cast<std::size_t>(page)].outfitDataCollection)
    items.push_back({outfit.id, outfit.name, ItemID::None, 0});
  return items;
}

// The group value is used directly as a page number, so it has to agree with the group's position
// in outfitGroups.
int PopupOutfit::EquippedPage() const { return static_cast<int>(ShelfOutfits().GetOutfitType(Equipped())); }

ItemID PopupOutfit::Equipped() const {
  const CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->outfit : ItemID::None;
}

bool PopupOutfit::IsOwned(ItemID id) const {
  const OutfitData* outfit = ShelfOutfits().Find(id);
  // An id the config doesn't know counts as not owned.
  return outfit != nullptr && OutfitDataManager::IsOwned(*outfit);
}

std::string PopupOutfit::LockedText(const ShelfItem& item) const {
  const OutfitData* outfit = ShelfOutfits().Find(item.id);
  if (outfit == nullptr) return PopupItemShelf::LockedText(item);
  const OutfitData* next = ShelfOutfits().NextRewardOutfit();
  // Tested before the group, so the outfit being worked towards shows its number, such as "40%
  // won", even when its group is a level reward. Once no next outfit is left, the group alone
  // decides.
  if (next != nullptr && next->id == outfit->id) return OutfitProgressText() + " won";
  return IsLevelRewardOutfit(outfit->groupID) ? "Win levels" : "Gem spin";
}

void PopupOutfit::Equip(const ShelfItem& item) {
  const OutfitData* outfit = ShelfOutfits().Find(item.id);
  if (outfit == nullptr) return;
  OutfitDataManager::Equip(*outfit);
  spdlog::info("outfit equipped: {}", outfit->name);
}

void PopupOutfit::Unlock(const ShelfItem& item) {
  const OutfitData* outfit = ShelfOutfits().Find(item.id);
  if (outfit == nullptr) return;
  const std::string how = IsLevelRewardOutfit(outfit->groupID)
                              ? "Win levels to fill the outfit bar: every 100% brings a new outfit."
                              : "This outfit comes from the gem spin after a level.";
  if (GameScene* scene = GameScene::instance()) scene->OnShowWarning(how, "Locked", {});
}

void PopupOutfit::OnRefreshStatistics() {
  PopupItemShelf::OnRefreshStatistics();
  // When the worn outfit isn't found, for instance without a current user, the label keeps its
  // earlier text.
  if (const OutfitData* worn = ShelfOutfits().Find(Equipped()))
    if (engine::Label* l = txtName.Get()) l->SetText(worn->name);
  // A null next outfit means that no level reward remains, so the percentage gives way to "All
  // won".
  if (engine::Label* l = txtProgress.Get())
    l->SetText(ShelfOutfits().NextRewardOutfit() != nullptr ? OutfitProgressText() : "All won");
}

}  // namespace game
