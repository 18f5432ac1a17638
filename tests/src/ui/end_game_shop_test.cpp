// The end of a shop level: the chest at the end of the path, the three shop screens it opens
// onto, their prices and their single profile writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "config/config_data_manager.hpp"
#include "config/gun_data.hpp"
#include "config/gun_data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/render/particle_system.hpp"
#include "level/end_game_shop_anim.hpp"
#include "src/ui/daily_screens_fixture.hpp"
#include "ui/end_game_best_prize_shop_cell_view.hpp"
#include "ui/end_game_hom_anim.hpp"
#include "ui/end_game_shop_cell_view.hpp"
#include "ui/popup_end_game_best_prize_shop.hpp"
#include "ui/popup_end_game_spin_weapon.hpp"
#include "ui/popup_end_game_weapon_shop.hpp"
#include "ui/popup_new_outfit.hpp"
#include "ui/popup_reborn.hpp"
#include "ui/popup_warning.hpp"
#include "ui/shop_payment.hpp"
#include "ui/weapon_spin_cell_view.hpp"
#include "ui/weapon_spin_controller.hpp"

namespace game::test {
namespace {

using State = GameManager::GameState;
using WeaponGroupID = PopupEndGameWeaponShop::WeaponGroupID;

// Level 6, the first shop level of the shipped period of 5, with the real popups, the shipped
// catalogues and a device store in a file whose writes can be counted.
class EndGameShop : public DailyScreens {
 protected:
  // The level is set before any test starts the scene. SampleScene gets an empty loader, so a
  // reload of the main scene that a popup asks for builds nothing over the level under test.
  EndGameShop() {
    SetLevel(6);
    engine::World::Current().RegisterScene("SampleScene", [] {});
  }

  // The scene starts with the shop turn `turn`.
  void StartWithTurn(int turn) {
    // The turn goes into the store before the scene starts, so the level comes up with it already
    // in place.
    engine::DeviceStore::Get().SetInt("randShop", turn);
    StartOn(1, true);
  }
  // Plays the level to its win and waits until the chest has opened onto its screen.
  void WinToShop() {
    // The win is followed by the chest's start time and its opening time, with 0.3 s to spare.
    // Less than that and the tests would ask for a screen before the chest has switched it on.
    Run();
    level->ChangeState(State::Win);
    Seconds(EndGameShopAnim::kStartSeconds + EndGameShopAnim::kOpenSeconds + 0.3f);
  }
  // Closes the win popup without the reload it asks for, and starts the level over.
  void LeaveWinPopup() {
    auto* win = Get<Popup>(PopupID::PopupGameWin);
    // The listeners go first because Close would tell them. The second of waiting lets the popup
    // finish closing before the level goes back to its start.
    win->onClose.RemoveAllListeners();
    win->Close();
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
  EndGameShopAnim& Chest() { return Present(level->endGameShopAnim.Get(), "the chest"); }
  template <class Screen>
  Screen& ScreenOf(const engine::Ref<engine::GameObject>& root) {
    // The root is checked before it is used, so a missing root and a root without the screen's
    // component both reach Present as null and are reported there.
    return Present(root ? root->GetComponent<Screen>() : nullptr, "a shop screen");
  }
  PopupEndGameWeaponShop& WeaponShop() { return ScreenOf<PopupEndGameWeaponShop>(level->objWeaponShop); }
  PopupEndGameBestPrizeShop& BestPrize() { return ScreenOf<PopupEndGameBestPrizeShop>(level->objBestPrizeShop); }
  PopupEndGameSpinWeapon& Spin() { return ScreenOf<PopupEndGameSpinWeapon>(level->objSpinShop); }
  // The screen switched on now: 0 weapon shop, 1 best prize, 3 spin, -1 none.
  int ScreenUp() {
    // The numbers follow the shop turn that brings each screen up. There is no 2 because turn 2
    // shows the weapon shop again.
    if (level->objWeaponShop && level->objWeaponShop->activeSelf()) return 0;
    if (level->objBestPrizeShop && level->objBestPrizeShop->activeSelf()) return 1;
    if (level->objSpinShop && level->objSpinShop->activeSelf()) return 3;
    return -1;
  }
  // The empty text stands for no open warning, so a test that compares with a message also proves
  // that the popup is up.
  std::string Warning() {
    if (!IsOpen(PopupID::PopupWarning)) return "";
    return Get<PopupWarning>(PopupID::PopupWarning)->txtDesc->text();
  }
  void CloseWarning() {
    if (!IsOpen(PopupID::PopupWarning)) return;
    Press(*Get<PopupWarning>(PopupID::PopupWarning)->btnClose);
    Seconds(1.0f);  // the popup's close wait
  }
  // Claims what the new-item screen announces, when it is up.
  void CloseNewItem() {
    if (!IsOpen(PopupID::PopupNewOutfit)) return;
    Press(*Get<PopupNewOutfit>(PopupID::PopupNewOutfit)->btnClaim);
    Seconds(1.0f);
  }
  // Gives the profile every weapon of `groups`.
  static void OwnAll(std::span<const WeaponGroupID> groups) {
    // A group's enum value is its index in weaponGroups. The counts are written straight into the
    // live profile's inventory with no Save here, and nothing takes them back, so later cases of
    // the same test still own these weapons.
    const GunDataManager& guns = ConfigDataManager::Instance()->WeaponDataManager();
    for (WeaponGroupID id : groups)
      for (const GunData& gun : guns.weaponGroups[static_cast<std::size_t>(id)].weaponDataCollection)
        CurrentUser::main()->inventory[gun.id] = 1;
  }
  int Count(ItemID id) { return CurrentUser::main()->GetItem(id); }
  // The largest blur of the reel's slots in view.
  static float ReelBlur(const PopupEndGameSpinWeapon& spin) {
    // The test for a first index of 0 or more covers a list with nothing in view, and the cast
    // skips cells of another kind. With no slot found the result is 0, the same as for a sharp
    // reel.
    const engine::ScrollListView& list = *spin.slotController->scroller;
    float most = 0.0f;
    for (int i = list.firstVisibleIndex(); i >= 0 && i <= list.lastVisibleIndex(); ++i)
      if (auto* slot = dynamic_cast<const WeaponSpinCellView*>(list.GetCellViewAtDataIndex(i)))
        most = std::max(most, slot->blur());
    return most;
  }
  // The item of the reel's slot whose middle is nearest the middle of the reel's window, on screen.
  static ItemID ItemUnderPointers(const PopupEndGameSpinWeapon& spin) {
    const engine::ScrollListView& list = *spin.slotController->scroller;
    // Corners 0 and 2 lie opposite each other, so the mean of their heights is the middle: 100 and
    // 180 give 140.
    const auto middle = [](const engine::GameObject& go) {
      const auto corners = go.GetComponent<engine::RectTransform>()->GetScreenCorners();
      return (corners[0].y + corners[2].y) * 0.5f;
    };
    const float window = middle(list.gameObject());
    ItemID nearest = ItemID::None;
    // The start value is far beyond a distance on screen, so the first slot found replaces it. The
    // strict comparison keeps the earlier slot when two are equally near. With no slot in view the
    // answer stays None, which callers have to check.
    float best = 1e9f;
    for (int i = list.firstVisibleIndex(); i >= 0 && i <= list.lastVisibleIndex(); ++i) {
      auto* slot = dynamic_cast<const WeaponSpinCellView*>(list.GetCellViewAtDataIndex(i));
      if (slot == nullptr) continue;
      const float off = std::abs(middle(slot->gameObject()) - window);
      if (off < best) {
        best = off;
        nearest = slot->id;
      }
    }
    return nearest;
  }
  // Runs frames until the reel has come to rest (at most 20 s).
  void UntilRest(const PopupEndGameSpinWeapon& spin) {
    // The frame limit keeps a reel that does not stop from hanging the test. The loop then ends
    // with the reel still spinning, so the caller must check spinning() afterwards.
    for (int i = 0; i < 1200 && spin.spinning(); ++i) Step();
  }
};

// The result is random, so 400 draws go into a set. Comparing the whole set shows two things at
// once: nothing but 50, 100 and 150 comes out, and all three do come out. The upper bound of 200
// is itself left out.
TEST(EndGameShopRules, CoinRewardsAreMultiplesOfFiftyBelowTheTop) {
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(PopupEndGameWeaponShop::RandomCoins(50, 200));
  EXPECT_EQ(seen, (std::set<int>{50, 100, 150}));
  EXPECT_EQ(PopupEndGameWeaponShop::RandomCoins(50, 50), 50) << "an empty range gives its bottom";
}

TEST(EndGameShopRules, TheBoughtOffersPreferredGroupFollowsTheDraw) {
  struct Case {
    int draw;
    WeaponGroupID group;
  };
  // Each pair holds both ends of a band, which is where an off-by-one would show: 0 to 5, 6 to 15,
  // 16 to 45 and 46 to 99. Out of 100 draws that gives 6, 10, 30 and 54.
  const Case cases[] = {{0, WeaponGroupID::Super},     {5, WeaponGroupID::Super},  {6, WeaponGroupID::Legendary},
                        {15, WeaponGroupID::Legendary}, {16, WeaponGroupID::Power}, {45, WeaponGroupID::Power},
                        {46, WeaponGroupID::Simple},   {99, WeaponGroupID::Simple}};
  for (const Case& c : cases) EXPECT_EQ(PopupEndGameWeaponShop::GroupForDraw(c.draw), c.group) << c.draw;
}

TEST(EndGameShopRules, BestPrizeRewardsEndWithTheWeaponOrTheLargestCoins) {
  GunData gun;
  gun.id = ItemID::WEAPON_SINGLE_IRON_BOW;
  // The coin amounts are drawn at random, so one pass could come out in order by luck. Fifty
  // passes make that unlikely. Without a weapon the amounts must rise or stay level, which puts
  // the largest in the last place, where the best prize belongs.
  for (int i = 0; i < 50; ++i) {
    const auto with = PopupEndGameBestPrizeShop::MakeRewards(&gun, 50, 200);
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0].itemID, ItemID::COIN);
    EXPECT_EQ(with[1].itemID, ItemID::COIN);
    EXPECT_EQ(with[2].itemID, gun.id);
    EXPECT_EQ(with[2].itemCount, 1);
    const auto without = PopupEndGameBestPrizeShop::MakeRewards(nullptr, 50, 200);
    ASSERT_EQ(without.size(), 3u);
    for (const auto& reward : without) EXPECT_EQ(reward.itemID, ItemID::COIN);
    EXPECT_LE(without[0].itemCount, without[1].itemCount);
    EXPECT_LE(without[1].itemCount, without[2].itemCount);
  }
}

TEST_F(EndGameShop, APaymentIsCheckedFirstAndSavedWithWhatItBuysInOneWrite) {
  struct Case {
    ItemID currency;
    int have;
    int price;
    bool paid;
  };
  // The first four cases stand on both sides of the limit: the exact balance pays and one less
  // does not. The last two have plenty in hand, so they can fail only for the negative price and
  // for an item that is no currency.
  const Case cases[] = {{ItemID::COIN, 500, 500, true}, {ItemID::COIN, 499, 500, false},
                        {ItemID::GEM, 100, 100, true},  {ItemID::GEM, 99, 100, false},
                        {ItemID::COIN, 500, -1, false}, {ItemID::VIDEO_ADS, 500, 10, false}};
  StartOn(1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ItemIDName(c.currency)) + " " + std::to_string(c.have) + " for " + std::to_string(c.price));
    CurrentUser& user = *CurrentUser::main();
    user.SetItem(c.currency, c.have);
    // The bow's count and the equipped weapon are set back for each case, since a paid case before
    // this one has changed both.
    user.inventory[ItemID::WEAPON_SINGLE_IRON_BOW] = 0;
    user.weapon = ItemID::WEAPON_SINGLE_STEEL_BOW;
    // The preparation is saved before the writes are counted, so the difference below belongs to
    // the payment alone.
    user.Save();
    const auto writes = Writes();
    EXPECT_EQ(ShopPayment::Pay(c.currency, c.price, {{ItemID::WEAPON_SINGLE_IRON_BOW, 1}}, "test"), c.paid);
    EXPECT_EQ(Writes() - writes, c.paid ? 1u : 0u);
    // The saved profile is read back and compared beside the live one. A refused payment must
    // leave both as they were, and a paid one must also have the new weapon equipped on disk.
    const auto disk = ProfileOnDisk();
    ASSERT_NE(disk, nullptr);
    const int balance = c.paid ? c.have - c.price : c.have;
    EXPECT_EQ(Count(c.currency), balance);
    EXPECT_EQ(disk->GetItem(c.currency), balance);
    EXPECT_EQ(disk->GetItem(ItemID::WEAPON_SINGLE_IRON_BOW), c.paid ? 1 : 0);
    EXPECT_EQ(disk->weapon, c.paid ? ItemID::WEAPON_SINGLE_IRON_BOW : ItemID::WEAPON_SINGLE_STEEL_BOW);
  }
}

TEST_F(EndGameShop, AWeaponOneCoinShortWarnsAndTakesNothingAndTheExactPriceBuysIt) {
  StartWithTurn(0);
  WinToShop();
  ASSERT_EQ(ScreenUp(), 0);
  EndGameShopCellView& cell = Present(WeaponShop().buy1Cell.Get(), "the first bought offer");
  ASSERT_NE(cell.gunData, nullptr) << "level 6 of a new player has weapons left to sell";
  const GunData& gun = *cell.gunData;
  ASSERT_TRUE(IsCurrency(gun.priceItem));

  // One below the price is the largest balance that must still be refused.
  CurrentUser::main()->SetItem(gun.priceItem, gun.price - 1);
  auto writes = Writes();
  Press(*cell.btnBuy);
  EXPECT_EQ(Warning(), ShopPayment::ShortOf(gun.priceItem));
  EXPECT_EQ(Count(gun.priceItem), gun.price - 1);
  EXPECT_EQ(Count(gun.id), 0);
  EXPECT_EQ(Writes(), writes);
  EXPECT_FALSE(cell.taken());
  EXPECT_FALSE(cell.objTick->activeSelf());
  // The warning lies over the shop, so this first press of the back key must be used up by the
  // warning. The second press, at the end of the test, finds no popup and goes to the shop itself.
  Back();
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupWarning)) << "the back key closes the warning";
  EXPECT_EQ(ScreenUp(), 0) << "and only the warning";

  // The exact price must be enough and leave nothing, which rules out a check that wants more than
  // the price.
  CurrentUser::main()->SetItem(gun.priceItem, gun.price);
  writes = Writes();
  Press(*cell.btnBuy);
  EXPECT_EQ(Count(gun.priceItem), 0);
  EXPECT_EQ(Count(gun.id), 1);
  EXPECT_EQ(CurrentUser::main()->weapon, gun.id);
  EXPECT_EQ(Writes() - writes, 1u) << "the price and the weapon go to the store together";
  EXPECT_TRUE(cell.taken());
  EXPECT_TRUE(cell.objTick->activeSelf());
  EXPECT_FALSE(cell.btnBuy->gameObject().activeSelf());
  EXPECT_EQ(WeaponShop().selectedCount, 1);
  // The new-item screen has to be gone first, or the back key below would go to it and not to the
  // shop.
  CloseNewItem();
  Back();
  Step();
  EXPECT_EQ(ScreenUp(), -1) << "with no popup over it the back key closes the shop";
}

TEST_F(EndGameShop, AFailedVideoLeavesTheOfferAndAWatchedOneHandsItOver) {
  StartWithTurn(0);
  WinToShop();
  ASSERT_EQ(ScreenUp(), 0);
  EndGameShopCellView& cell = Present(WeaponShop().freeCell.Get(), "the free offer");
  const ItemID reward = cell.rewardID;
  // The reward may be something the player already holds, such as coins, so the check at the end
  // is on the gain and not on the total.
  const int before = Count(reward);
  ads->videoWatched = false;
  Press(*cell.btnAds);
  Seconds(0.5f);
  EXPECT_EQ(Warning(), "Video ads is not ready yet.Please try again!");
  EXPECT_FALSE(cell.taken());
  // A failed video must leave the button usable, because the same offer is tried again below.
  EXPECT_TRUE(cell.btnAds->interactable());
  CloseWarning();
  ads->videoWatched = true;
  Press(*cell.btnAds);
  Seconds(2.0f);
  EXPECT_TRUE(cell.taken());
  EXPECT_EQ(Count(reward), before + cell.rewardCount);
}

TEST_F(EndGameShop, ShopWinsRotateAndTheSpinGivesWayWhenItHasNothingToOffer) {
  struct Case {
    int turn;
    bool spinEmpty;
    int screen;
    int next;
  };
  // The stored turn moves on by one and goes from 3 back to 0. With an empty reel, turn 3 is
  // played as turn 0: the weapon shop opens and 1 is stored. That case stands last because the
  // weapons it hands out stay in the profile.
  const Case cases[] = {{0, false, 0, 1}, {1, false, 1, 2}, {2, false, 0, 3}, {3, false, 3, 0}, {3, true, 0, 1}};
  StartOn(1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE("randShop " + std::to_string(c.turn) + (c.spinEmpty ? " with an empty reel" : ""));
    if (c.spinEmpty) {
      for (ItemID id : WeaponSpinController::GetDatas()) CurrentUser::main()->inventory[id] = 1;
      // Owning what the reel would offer must by itself rule the spin out. If it did not, the case
      // below would test the ordinary turn 3.
      ASSERT_FALSE(PopupEndGameSpinWeapon::CanOpen());
    }
    // The turn and the level are both set before Init, so the fresh load starts from them and not
    // from what the last case left.
    engine::DeviceStore::Get().SetInt("randShop", c.turn);
    SetLevel(6);    // the last win moved the profile on
    level->Init();  // a fresh load of the level
    Steps(2);
    WinToShop();
    EXPECT_TRUE(Chest().sparks->isPlaying()) << "the opening throws sparks";
    EXPECT_EQ(ScreenUp(), c.screen);
    EXPECT_EQ(level->randShop(), c.next);
    EXPECT_FALSE(IsOpen(PopupID::PopupGameWin)) << "the win popup waits for the shop";
    // The three screens are reached through their common base, so closing them can be tested with
    // one piece of code.
    auto& screen = ScreenOf<EndGameShopScreen>(c.screen == 1   ? level->objBestPrizeShop
                                               : c.screen == 3 ? level->objSpinShop
                                                               : level->objWeaponShop);
    Press(*screen.btnClose);
    EXPECT_EQ(ScreenUp(), -1);
    EXPECT_EQ(Chest().state(), EndGameShopAnim::EState::End);
    // Closing the screen only starts the chest's last stage. The win popup follows when that stage
    // has run out, hence the wait of its length and a little more.
    Seconds(EndGameShopAnim::kEndSeconds + 0.5f);
    ASSERT_TRUE(IsOpen(PopupID::PopupGameWin)) << "the chest's end opens the win popup";
    LeaveWinPopup();
  }
}

TEST_F(EndGameShop, TheBestPrizeComesWithTheThirdOpeningWhicheverChestAndAfterARevive) {
  struct Case {
    std::vector<int> order;
    bool weaponLeft;
    bool revive;
  };
  // The chest order changes from case to case, so the best prize cannot be tied to one chest. The
  // two coins-only cases come last because OwnAll leaves its weapons in the profile.
  const Case cases[] = {{{0, 1, 2}, true, false}, {{2, 0, 1}, true, true}, {{1, 2, 0}, false, false},
                        {{2, 1, 0}, false, true}};
  StartOn(1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weaponLeft ? "a weapon" : "coins only") + (c.revive ? " after a revive" : "") +
                 " opened from chest " + std::to_string(c.order[0]));
    if (!c.weaponLeft) OwnAll(ConfigDataManager::Instance()->WeaponDataManager().freeGroupIDs);
    engine::DeviceStore::Get().SetInt("randShop", 1);
    SetLevel(6);
    level->Init();
    Steps(2);
    if (c.revive) {
      Run();
      // The progress is written to the profile and to the map manager, so the two agree. 3 of 4 is
      // far enough along for the revive to be offered, and the gems are exactly its price.
      CurrentUser::main()->UpdateLevelStatistic(CurrentUser::main()->level(), [](LevelStatistic& r) {
        r.current_checkpoint = 3;
        r.total_checkpoint = 4;
      });
      level->mapManager->current_checkpoint = 3;
      level->mapManager->total_checkpoint = 4;
      CurrentUser::main()->SetItem(ItemID::GEM, PopupReborn::kReviveGems);
      level->ChangeState(State::Lose);
      Step();
      Seconds(0.5f);
      Press(*Get<PopupReborn>(PopupID::PopupReborn)->btnGem);
      Seconds(1.0f);
      ASSERT_EQ(level->rebornCount, 1);
      // The revived level goes back to its start, since WinToShop begins by running it again.
      level->ChangeState(State::Start);
      Step();
    }
    WinToShop();
    ASSERT_EQ(ScreenUp(), 1);
    PopupEndGameBestPrizeShop& shop = BestPrize();
    ASSERT_EQ(shop.rewards.size(), 3u);
    // The best prize is noted before any chest is opened and serves as the yardstick for the third
    // opening, whichever chest that is.
    const PopupEndGameBestPrizeShop::RewardData best = shop.rewards[2];
    EXPECT_EQ(IsWeapon(best.itemID), c.weaponLeft);
    const int coinsBefore = Coins();
    int coinsDealt = 0;
    for (std::size_t k = 0; k < c.order.size(); ++k) {
      EndGameBestPrizeShopCellView& cell = Present(shop.cellViews[static_cast<std::size_t>(c.order[k])].Get(), "a chest");
      Press(*cell.btnAds);
      Seconds(EndGameHomAnim::kOpenSeconds + 0.3f);
      EXPECT_TRUE(cell.delivered());
      EXPECT_FALSE(cell.btnAds->interactable()) << "a chest opens once";
      if (k == 2) {
        EXPECT_EQ(cell.rewardID, best.itemID) << "the third opening holds the best prize";
        EXPECT_EQ(cell.rewardCount, best.itemCount);
        EXPECT_EQ(shop.txtClose->text(), "I'm Done!");
      } else {
        EXPECT_NE(shop.txtClose->text(), "I'm Done!");
      }
      // Only coin rewards are added up. A weapon as the third prize is checked by its own count
      // further down, so the coin balance must grow by exactly this sum.
      if (cell.rewardID == ItemID::COIN) coinsDealt += cell.rewardCount;
      CloseNewItem();
    }
    if (c.weaponLeft) {
      EXPECT_EQ(Count(best.itemID), 1);
    }
    Seconds(1.5f);  // the coins land
    EXPECT_EQ(Coins() - coinsBefore, coinsDealt);
    Press(*shop.btnClose);
    Seconds(EndGameShopAnim::kEndSeconds + 0.5f);
    LeaveWinPopup();
  }
}

TEST_F(EndGameShop, EachSpinPaysAndWinsInOneWriteAndDoublesThePrice) {
  // A fixed seed makes the draws repeat from run to run, so a failure can be seen again.
  engine::Random::InitState(7);
  StartWithTurn(3);
  // The 700 gems pay for exactly three spins, so the fourth, at 800, meets an empty purse.
  CurrentUser::main()->SetItem(ItemID::GEM, 100 + 200 + 400);
  WinToShop();
  ASSERT_EQ(ScreenUp(), 3);
  PopupEndGameSpinWeapon& spin = Spin();
  const int prices[] = {100, 200, 400};
  for (int price : prices) {
    SCOPED_TRACE(price);
    EXPECT_EQ(spin.Gem(), price);
    EXPECT_EQ(spin.txtGem->text(), std::to_string(price));
    // Gems and writes are noted anew before each pull, so every round checks its own price and its
    // own single write.
    const int gems = Gems();
    const auto writes = Writes();
    Press(*spin.pullLeverButton);
    ASSERT_TRUE(spin.spinning());
    EXPECT_FALSE(spin.pullLeverButton->interactable());
    EXPECT_GT(ReelBlur(spin), 1.0f) << "the running reel is blurred";
    UntilRest(spin);
    ASSERT_FALSE(spin.spinning());
    EXPECT_EQ(ReelBlur(spin), 0.0f) << "the reel at rest is sharp";
    EXPECT_EQ(Gems(), gems - price);
    EXPECT_EQ(Count(spin.currentItem), 1) << ItemIDName(spin.currentItem);
    EXPECT_EQ(Writes() - writes, 1u) << "the gems and the prize go to the store together";
    const auto& reel = spin.slotController->datas;
    // The reel is looked at after the prize has been credited. An item left on it could be won
    // twice.
    EXPECT_EQ(std::find(reel.begin(), reel.end(), spin.currentItem), reel.end()) << "a won item leaves the reel";
    CloseNewItem();
  }
  EXPECT_EQ(spin.Gem(), 800);
  // The refused pull must start no spin and write nothing, so a failed payment leaves no trace in
  // the store.
  const auto writes = Writes();
  Press(*spin.pullLeverButton);
  EXPECT_EQ(Warning(), "Not enough Gem");
  EXPECT_FALSE(spin.spinning());
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(Writes(), writes);
}

TEST_F(EndGameShop, TakingTheReelsItemsAfreshKeepsTheItemUnderThePointers) {
  StartWithTurn(3);
  WinToShop();
  ASSERT_EQ(ScreenUp(), 3);
  WeaponSpinController& reel = *Spin().slotController;
  // With three or more items, places 1 and 2 show different ones. A reload that went back to one
  // fixed item would then fail at one of the two.
  ASSERT_GE(reel.datas.size(), 3u);
  for (int slot : {1, 2}) {
    SCOPED_TRACE(slot);
    // The jump goes to the middle of the strip, away from its ends, so there are slots on both
    // sides of the window.
    reel.scroller->JumpToDataIndex(reel.StripLength() / 2 + slot);
    Step();
    const ItemID shown = ItemUnderPointers(Spin());
    ASSERT_NE(shown, ItemID::None);
    reel.Reload();
    Step();
    EXPECT_EQ(ItemUnderPointers(Spin()), shown);
  }
}

TEST_F(EndGameShop, ASpinWithEverythingOnTheReelOwnedSpendsNothingAndLeavesTheLeverOff) {
  StartWithTurn(3);
  WinToShop();
  ASSERT_EQ(ScreenUp(), 3);
  // The items become owned after the screen has opened, so the reel still shows a stock that is no
  // longer on offer. The lever has to find this out when it is pulled.
  for (ItemID id : WeaponSpinController::GetDatas()) CurrentUser::main()->inventory[id] = 1;
  // With 1000 gems the price of 100 is well covered, so lack of money cannot be what stops the
  // spin.
  CurrentUser::main()->SetItem(ItemID::GEM, 1000);
  PopupEndGameSpinWeapon& spin = Spin();
  const auto writes = Writes();
  Press(*spin.pullLeverButton);
  Seconds(2.0f);
  EXPECT_FALSE(spin.spinning());
  EXPECT_FALSE(spin.pullLeverButton->interactable());
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(spin.Gem(), 100);
  EXPECT_EQ(Writes(), writes);
}

}  // namespace
}  // namespace game::test
