#include "tools/autoplay/auto_player.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "actors/bay_chong.hpp"
#include "actors/character.hpp"
#include "actors/character_trigger.hpp"
#include "actors/con_tin.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/practice_target.hpp"
#include "actors/thung.hpp"
#include "config/config_data_manager.hpp"
#include "config/gun_data.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/current_user.hpp"
#include "ui/ad_card_screen.hpp"
#include "ui/daily_gift_cell_view.hpp"
#include "ui/end_game_best_prize_shop_cell_view.hpp"
#include "ui/end_game_shop_cell_view.hpp"
#include "ui/mission_cell_view.hpp"
#include "ui/popup_coming_soon.hpp"
#include "ui/popup_daily_gift.hpp"
#include "ui/popup_daily_mission.hpp"
#include "ui/popup_editor.hpp"
#include "ui/popup_end_game_best_prize_shop.hpp"
#include "ui/popup_end_game_spin_weapon.hpp"
#include "ui/popup_end_game_weapon_shop.hpp"
#include "ui/popup_game_lose.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/item_cell_view.hpp"
#include "ui/item_cell_view_row.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_new_outfit.hpp"
#include "ui/popup_outfit.hpp"
#include "ui/popup_pause.hpp"
#include "ui/popup_rate_game.hpp"
#include "ui/popup_reborn.hpp"
#include "ui/popup_setting.hpp"
#include "ui/popup_update_game.hpp"
#include "ui/popup_warning.hpp"
#include "ui/popup_weapon.hpp"
#include "weapons/base_gun.hpp"

namespace tools {

using game::GameManager;

namespace {

engine::Vector2 Spot() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.7f}; }

}  // namespace

AutoPlayer* AutoPlayer::Install(bool loseOnPurpose, Adverts adverts) {
  engine::GameObject* holder = engine::GameObject::Create("AutoPlayer");
  engine::GameObject::DontDestroyOnLoad(holder);
  auto* bot = holder->AddComponent<AutoPlayer>();
  bot->loseOnPurpose = loseOnPurpose;
  bot->adverts = adverts;
  constexpr const char* kAdvertNames[] = {"declined", "watched to the end", "closed early"};
  spdlog::info("autoplay: rewarded videos {}", kAdvertNames[static_cast<int>(adverts)]);
  return bot;
}

void AutoPlayer::Seed(std::uint64_t seed) {
  // Spread through a seed sequence, so neighbouring seeds draw unlike habits; both the sequence
  // and the generator are fixed by the standard, so a seed plays alike on every machine.
  std::seed_seq spread{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  habits_.emplace(spread);
  spdlog::info("autoplay: habits drawn from seed {}", seed);
}

float AutoPlayer::Draw(float lo, float hi) {
  if (!habits_) return 0.0f;
  const float unit = static_cast<float>((*habits_)() >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * unit;
}

namespace {

// The body a crossed shape belongs to: the one its hit-shape adapter names, else one above it.
const game::Character* BodyOf(const engine::GameObject& go) {
  if (const auto* trigger = go.GetComponent<game::CharacterTrigger>(); trigger != nullptr && trigger->character)
    return trigger->character.Get();
  return go.GetComponentInParent<game::Character>();
}

bool IsLiveHostage(const game::Character* body) {
  return body != nullptr && dynamic_cast<const game::ConTin*>(body) != nullptr && !body->isDie();
}

}  // namespace

bool AutoPlayer::AimsAtTarget(const game::Player& hero) { return !TargetsOnLine(hero).empty(); }

std::vector<const engine::Component*> AutoPlayer::TargetsOnLine(const game::Player& hero) {
  std::vector<const engine::Component*> targets;
  const game::PlayerGunLine* line = hero.gunLine.Get();
  if (line == nullptr || !line->Enable()) return targets;
  // An arrow flies through everything on the line, so one hostage anywhere on it forbids the
  // shot, and so does a barrel whose blast would take a hostage with it.
  const auto add = [&targets](const engine::Component* target) {
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
  };
  for (const engine::Ref<engine::Collider2D>& crossed : line->collTargets) {
    const engine::Collider2D* shape = crossed.Get();
    if (shape == nullptr) continue;
    const engine::GameObject& go = shape->gameObject();
    const game::Character* body = BodyOf(go);
    if (IsLiveHostage(body)) return {};
    if (const auto* barrel = go.GetComponentInParent<game::Thung>(); barrel != nullptr) {
      for (const engine::Ref<game::Character>& victim : barrel->characters)
        if (IsLiveHostage(victim.Get())) return {};
      if (barrel->gameObject().activeInHierarchy() && barrel->IsVisible()) add(barrel);
      continue;
    }
    // A hanging spike block is worth an arrow while it is armed over a live body, and never
    // over a hostage.
    if (const auto* trap = go.GetComponentInParent<game::BayChong>(); trap != nullptr) {
      bool live = false;
      for (const engine::Ref<game::Character>& victim : trap->characters) {
        if (IsLiveHostage(victim.Get())) return {};
        live = live || (victim.Get() != nullptr && !victim->isDie());
      }
      if (!trap->isDone && trap->IsVisible() && live) add(trap);
      continue;
    }
    if (const auto* board = go.GetComponentInParent<game::PracticeTarget>();
        board != nullptr && !board->isDown() &&
        game::BayChong::IsInView(board->gameObject().GetComponent<engine::Graphic>()))
      add(board);
    // Bodies off screen take no hits: wait until they come into view.
    if (body != nullptr && body != &hero && body->isInit() && !body->isDie() && body->IsVisible()) add(body);
  }
  return targets;
}

void AutoPlayer::Press() {
  PressAt(Spot());
  ++taps_;
}

void AutoPlayer::PressAt(engine::Vector2 pixel) {
  engine::Input::Current().QueuePointerDown(pixel);
  pressed_ = true;
  spot_ = pixel;
}

namespace {

// A button a finger could press now: on screen, shown at a size, usable.
bool Pressable(const engine::Button* button) {
  if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable()) return false;
  const engine::Vector3 scale = button->transform().localScale();
  return scale.x > 0.01f && scale.y > 0.01f;
}

// The middle of a button on screen, in pixels.
engine::Vector2 Middle(const engine::Button& button) {
  const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) return Spot();
  const auto corners = rect->GetScreenCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

// The popup drawn on top, or null.
game::Popup* TopPopup() {
  if (!game::PopupManager::HasInstance()) return nullptr;
  const auto& children = game::PopupManager::Instance()->transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->gameObject().activeInHierarchy()) continue;
    if (game::Popup* popup = (*it)->gameObject().GetComponent<game::Popup>()) return popup;
  }
  return nullptr;
}

// Today's claim button on the gift calendar once the list has come to rest with it in view.
engine::Button* GiftClaim(const game::PopupDailyGift& gift) {
  const engine::ScrollListView* list = gift.scroller.Get();
  if (list == nullptr || list->isTweening()) return nullptr;
  for (int i = list->firstVisibleIndex(); i >= 0 && i <= list->lastVisibleIndex(); ++i) {
    const auto* cell = dynamic_cast<const game::DailyGiftCellView*>(list->GetCellViewAtDataIndex(i));
    if (cell != nullptr && Pressable(cell->btnClaim.Get())) return cell->btnClaim.Get();
  }
  return nullptr;
}

// The first mission whose reward waits to be claimed.
engine::Button* MissionClaim(const game::PopupDailyMission& missions) {
  for (const engine::Ref<game::MissionCellView>& cell : missions.missionCellViews)
    if (cell && Pressable(cell->btnClaim.Get())) return cell->btnClaim.Get();
  return nullptr;
}

// The weapon it buys next: the first in catalogue order that the hero can carry, that it does not
// own and that it can pay for; null when there is none.
const game::GunData* WeaponToBuy() {
  const std::vector<game::WeaponGroup>& groups = game::ConfigDataManager::Instance()->WeaponDataManager().weaponGroups;
  for (std::size_t g = 0; g < groups.size() && g < static_cast<std::size_t>(game::PopupWeapon::kPages); ++g)
    for (const game::GunData& gun : groups[g].weaponDataCollection)
      if (!game::GunDataManager::IsOwned(gun) && game::PopupWeapon::HeroCarries(gun) && game::GunDataManager::CanBuy(gun))
        return &gun;
  return nullptr;
}

// The outfit it wears: the last one it owns in catalogue order (the newest won, mostly); null when
// it wears that one already.
const game::OutfitData* OutfitToWear() {
  const game::CurrentUser* user = game::CurrentUser::main();
  const game::OutfitData* newest = nullptr;
  for (const game::OutfitGroup& group : game::ConfigDataManager::Instance()->OutfitDataManager().outfitGroups)
    for (const game::OutfitData& outfit : group.outfitDataCollection)
      if (game::OutfitDataManager::IsOwned(outfit)) newest = &outfit;
  return newest != nullptr && user != nullptr && newest->id != user->outfit ? newest : nullptr;
}

// On a shelf screen, the next press towards the item `id` of page `page`: an arrow until that
// page rests in view, then the item's tile. Null while the pages slide.
engine::Button* ShelfStep(const game::PopupItemShelf& shelf, int page, game::ItemID id) {
  const engine::RectTransform* strip = shelf.content.Get();
  const auto current = static_cast<std::size_t>(shelf.currentPanel);
  if (strip == nullptr || current >= shelf.pos.size() || current >= shelf.pages.size()) return nullptr;
  if (strip->anchoredPosition().x != shelf.pos[current]) return nullptr;
  if (shelf.currentPanel < page) return shelf.btnNext.Get();
  if (shelf.currentPanel > page) return shelf.btnPrev.Get();
  const game::ItemScroller* scroller = shelf.pages[current].Get();
  engine::ScrollListView* list = scroller != nullptr ? scroller->scroller.Get() : nullptr;
  if (list == nullptr || list->isTweening()) return nullptr;
  const auto found = std::find_if(scroller->items.begin(), scroller->items.end(),
                                  [id](const game::ShelfItem& item) { return item.id == id; });
  if (found == scroller->items.end()) return nullptr;
  // A row cut by the list's edge may not take the tap: the list is scrolled to show it whole.
  const int row = static_cast<int>(found - scroller->items.begin()) / static_cast<int>(game::ItemCellViewRow::kSlots);
  if (std::abs(list->scrollPosition() - list->ScrollPositionForDataIndex(row)) > 1.0f) {
    spdlog::info("autoplay: scrolls the {} page to row {}", shelf.PageName(page), row + 1);
    list->JumpToDataIndex(row, 0.3f);
    return nullptr;
  }
  const auto* cells = dynamic_cast<const game::ItemCellViewRow*>(list->GetCellViewAtDataIndex(row));
  if (cells == nullptr) return nullptr;
  for (const engine::Ref<game::ItemCellView>& cell : cells->cellViews)
    if (cell && cell->item != nullptr && cell->item->id == id) return cell->btnSelect.Get();
  return nullptr;
}

}  // namespace

engine::Button* AutoPlayer::ScreenChoice(game::Popup& popup) {
  if (auto* announce = dynamic_cast<game::PopupNewOutfit*>(&popup))
    return announce->isHasAds ? announce->btnLoseIt.Get() : announce->btnClaim.Get();
  if (auto* weapons = dynamic_cast<game::PopupWeapon*>(&popup)) {
    const game::GunData* gun = WeaponToBuy();
    if (gun == nullptr) return weapons->btnClose.Get();
    return ShelfStep(*weapons, static_cast<int>(gun->groupID), gun->id);
  }
  if (auto* outfits = dynamic_cast<game::PopupOutfit*>(&popup)) {
    const game::OutfitData* outfit = OutfitToWear();
    if (outfit == nullptr) return outfits->btnClose.Get();
    return ShelfStep(*outfits, static_cast<int>(outfit->groupID), outfit->id);
  }
  return nullptr;
}

bool AutoPlayer::VisitShelves(const game::GameScene& scene) {
  // The first level of a run is played as it comes: the run starts with the weapon it was given.
  if (!wonOnce_) return false;
  engine::Button* button = nullptr;
  if (WeaponToBuy() != nullptr && Pressable(scene.btnWeapons.Get())) {
    button = scene.btnWeapons.Get();
    spdlog::info("autoplay: opens the weapons to buy {}", WeaponToBuy()->name);
  } else if (!outfitsLooked_ && OutfitToWear() != nullptr && Pressable(scene.btnOutfits.Get())) {
    outfitsLooked_ = true;
    button = scene.btnOutfits.Get();
    spdlog::info("autoplay: opens the outfits to wear {}", OutfitToWear()->name);
  }
  if (button == nullptr) return false;
  PressAt(Middle(*button));
  return true;
}

bool AutoPlayer::HandleAdvertCard() {
  if (!game::AdCardScreen::IsUp()) {
    cardSeconds_ = 0.0f;
    return false;
  }
  cardSeconds_ += engine::Time::unscaledDeltaTime();
  engine::Button* close = game::AdCardScreen::Instance()->btnClose.Get();
  if (adverts != Adverts::CloseEarly || cardSeconds_ < kCardPatience || !Pressable(close)) return true;
  PressAt(Middle(*close));
  cardSeconds_ = 0.0f;
  spdlog::info("autoplay: close the advert card early");
  return true;
}

engine::Button* AutoPlayer::OfferedVideo(game::Popup& popup) {
  if (adverts == Adverts::Decline || videoAskedOf_.Get() == &popup) return nullptr;
  engine::Button* video = nullptr;
  if (auto* win = dynamic_cast<game::PopupGameWin*>(&popup)) {
    video = win->btnX2Coin.Get();
  } else if (auto* lose = dynamic_cast<game::PopupGameLose*>(&popup)) {
    video = lose->btnSkipLevel.Get();
  } else if (auto* reborn = dynamic_cast<game::PopupReborn*>(&popup)) {
    video = reborn->btnReborn.Get();
  } else if (auto* announce = dynamic_cast<game::PopupNewOutfit*>(&popup)) {
    video = announce->btnGetIt.Get();
  }
  return Pressable(video) ? video : nullptr;
}

bool AutoPlayer::HandlePopup() {
  if (HandleAdvertCard()) return true;
  // A closed popup's next showing offers its video afresh, even when no other popup came between.
  if (videoAskedOf_ && !videoAskedOf_->gameObject().activeInHierarchy()) videoAskedOf_ = nullptr;
  game::Popup* popup = TopPopup();
  if (popup != seenPopup_) {
    seenPopup_ = popup;
    popupSeconds_ = 0.0f;
    // The daily screens come and go with the calendar, not with the level: they take no draw from
    // its habits, so a level plays alike whether or not they showed first.
    const bool daily = dynamic_cast<game::PopupDailyGift*>(popup) != nullptr ||
                       dynamic_cast<game::PopupDailyMission*>(popup) != nullptr;
    popupLag_ = popup != nullptr && !daily ? Draw(0.0f, kMaxPopupLag) : 0.0f;
  }
  if (popup == nullptr) return false;
  popupSeconds_ += engine::Time::unscaledDeltaTime();
  if (popup->isClosing) return true;
  engine::Button* choice = nullptr;
  float patience = kPopupPatience;
  if (auto* win = dynamic_cast<game::PopupGameWin*>(popup)) {
    wonOnce_ = true;
    choice = Pressable(win->btnNextLevel.Get()) ? win->btnNextLevel.Get() : win->btnDone.Get();
    patience = kWinPatience;
  } else if (auto* lose = dynamic_cast<game::PopupGameLose*>(popup)) {
    choice = lose->btnRestartLevel.Get();
  } else if (auto* reborn = dynamic_cast<game::PopupReborn*>(popup)) {
    // Pays in gems when it has them; otherwise lets the countdown run out.
    const game::CurrentUser* user = game::CurrentUser::main();
    const bool canPay =
        user != nullptr && game::CurrentUser::main()->GetItem(game::ItemID::GEM) >= game::PopupReborn::kReviveGems;
    if (canPay) choice = reborn->btnGem.Get();
  } else if (auto* warning = dynamic_cast<game::PopupWarning*>(popup)) {
    choice = warning->btnClose.Get();
  } else if (auto* pause = dynamic_cast<game::PopupPause*>(popup)) {
    choice = pause->btnResume.Get();
  } else if (auto* soon = dynamic_cast<game::PopupComingSoon*>(popup)) {
    choice = soon->btnClose.Get();
  } else if (auto* gift = dynamic_cast<game::PopupDailyGift*>(popup)) {
    // The calendar scrolls to today's row first; it takes the gift when there is one, else closes.
    choice = GiftClaim(*gift);
    if (choice == nullptr) choice = gift->btnClose.Get();
    patience = kGiftPatience;
  } else if (auto* missions = dynamic_cast<game::PopupDailyMission*>(popup)) {
    choice = MissionClaim(*missions);
    if (choice == nullptr) choice = missions->btnClose.Get();
  } else if (auto* rate = dynamic_cast<game::PopupRateGame*>(popup)) {
    // "Later": the game asks again at its next rating level, and nothing leaves for the store.
    choice = rate->btnLater.Get();
  } else if (auto* update = dynamic_cast<game::PopupUpdateGame*>(popup)) {
    if (!update->canClose()) {
      spdlog::info("autoplay: a forced update blocks play, the game quits");
      engine::Application::Quit();
      return true;
    }
    engine::GameObject* close = update->objButtonClose.Get();
    choice = close != nullptr ? close->GetComponent<engine::Button>() : nullptr;
  } else if (auto* settings = dynamic_cast<game::PopupSetting*>(popup)) {
    choice = settings->btnClose.Get();
  } else if (auto* panel = dynamic_cast<game::PopupEditor*>(popup)) {
    choice = panel->btnClose.Get();
  }
  if (choice == nullptr) choice = ScreenChoice(*popup);
  engine::Button* video = OfferedVideo(*popup);
  if (video != nullptr) choice = video;
  if (popupSeconds_ < patience + popupLag_ || !Pressable(choice)) return true;
  if (choice == video) videoAskedOf_ = popup;
  PressAt(Middle(*choice));
  ++popupPresses_;
  popupSeconds_ = 0.0f;  // the press lands a frame later: do not press twice
  spdlog::info("autoplay: press {} on {}", choice->gameObject().name(), popup->gameObject().name());
  // The game says it has no level left to play: the run is over.
  if (dynamic_cast<game::PopupComingSoon*>(popup) != nullptr) {
    spdlog::info("autoplay: every level played, the game quits");
    engine::Application::Quit();
  }
  return true;
}

engine::Button* AutoPlayer::ShopChoice(engine::GameObject& screen) {
  const bool videos = adverts != Adverts::Decline;
  game::CurrentUser* user = game::CurrentUser::main();
  if (auto* shop = screen.GetComponent<game::PopupEndGameWeaponShop>()) {
    for (const auto& ref : {shop->freeCell, shop->buy1Cell, shop->buy2Cell}) {
      const game::EndGameShopCellView* cell = ref.Get();
      if (cell == nullptr || cell->taken()) continue;
      const game::GunData* gun = cell->gunData;
      if (Pressable(cell->btnBuy.Get()) && gun != nullptr && user != nullptr &&
          user->GetItem(gun->priceItem) >= gun->price)
        return cell->btnBuy.Get();
      if (videos && Pressable(cell->btnAds.Get())) return cell->btnAds.Get();
    }
    return nullptr;
  }
  if (auto* prizes = screen.GetComponent<game::PopupEndGameBestPrizeShop>()) {
    if (!videos) return nullptr;
    for (const auto& ref : prizes->cellViews)
      if (ref && Pressable(ref->btnAds.Get())) return ref->btnAds.Get();
    return nullptr;
  }
  if (auto* spin = screen.GetComponent<game::PopupEndGameSpinWeapon>()) {
    if (spin->spinning()) return nullptr;
    if (user != nullptr && user->GetItem(game::ItemID::GEM) >= spin->Gem() && Pressable(spin->pullLeverButton.Get()))
      return spin->pullLeverButton.Get();
  }
  return nullptr;
}

bool AutoPlayer::HandleEndGameShop() {
  GameManager* level = GameManager::Existing();
  engine::GameObject* screen = nullptr;
  if (level != nullptr)
    for (const auto& ref : {level->objWeaponShop, level->objBestPrizeShop, level->objSpinShop})
      if (ref && ref->activeInHierarchy()) screen = ref.Get();
  if (screen == nullptr) {
    shopSeconds_ = 0.0f;
    return false;
  }
  shopSeconds_ += engine::Time::unscaledDeltaTime();
  if (shopSeconds_ < kPopupPatience) return true;
  // A spin runs until the reel rests, and a chest until its prize is out: neither is left early.
  if (auto* spin = screen->GetComponent<game::PopupEndGameSpinWeapon>(); spin != nullptr && spin->spinning()) return true;
  if (auto* prizes = screen->GetComponent<game::PopupEndGameBestPrizeShop>()) {
    for (const auto& ref : prizes->cellViews)
      if (ref && ref->rewardID != game::ItemID::None && !ref->delivered()) return true;
  }
  engine::Button* choice = ShopChoice(*screen);
  if (choice == nullptr) {
    auto* base = screen->GetComponent<game::EndGameShopScreen>();
    choice = base != nullptr ? base->btnClose.Get() : nullptr;
  }
  if (!Pressable(choice)) return true;
  PressAt(Middle(*choice));
  shopSeconds_ = 0.0f;
  spdlog::info("autoplay: press {} on {}", choice->gameObject().name(), screen->name());
  return true;
}

bool AutoPlayer::TapToStart() {
  if (startReaction_ < 0.0f) {
    startReaction_ = Draw(kMinStartReaction, kMaxStartReaction);
    startWaited_ = 0.0f;
  }
  if (startWaited_ < startReaction_) {
    startWaited_ += engine::Time::unscaledDeltaTime();
    return false;
  }
  startReaction_ = -1.0f;
  Press();
  return true;
}

void AutoPlayer::StrayTap(bool aiming) {
  if (!habits_ || aiming) return;
  if (strayIn_ < 0.0f) strayIn_ = Draw(kMinStrayGap, kMaxStrayGap);
  strayIn_ -= engine::Time::deltaTime();
  if (strayIn_ > 0.0f) return;
  strayIn_ = -1.0f;
  PressAt(Spot());
  ++strayTaps_;
  spdlog::info("autoplay: stray tap with no aim window open");
}

void AutoPlayer::Update() {
  engine::Input& input = engine::Input::Current();
  sinceShot_ += engine::Time::deltaTime();
  // A tap lifts the finger the frame after it went down; a hold keeps it down while it aims.
  if (pressed_ && !holding_) {
    input.QueuePointerUp(spot_);
    pressed_ = false;
    return;
  }
  if (HandlePopup()) return;
  if (HandleEndGameShop()) return;
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  const game::GameScene* scene = level->gameScene.Get();
  if (!level->isInit()) return;
  if (level->State() == GameManager::GameState::Start) {
    if (scene == nullptr || !scene->isReadyToPlay()) return;
    // Once a run, it looks at the day's missions from the menu before it plays.
    if (!missionsLooked_ && Pressable(scene->btnMissions.Get()) &&
        game::ConfigDataManager::Instance()->FeatureUnlockConfig().IsUnlocked(
            game::FeatureUnlockConfig::FeatureID::Missions)) {
      missionsLooked_ = true;
      spdlog::info("autoplay: opens the daily missions");
      PressAt(Middle(*scene->btnMissions.Get()));
      return;
    }
    if (VisitShelves(*scene)) return;
    if (!TapToStart()) return;
    spdlog::info("autoplay: tap to start");
    return;
  }
  const game::Player* hero = level->player.Get();
  const bool running = level->State() == GameManager::GameState::Running && hero != nullptr;
  const std::vector<const engine::Component*> onLine =
      running ? TargetsOnLine(*hero) : std::vector<const engine::Component*>{};
  const bool onTarget = !onLine.empty();
  const game::BaseGun* gun = hero != nullptr ? hero->currenGun.Get() : nullptr;
  const bool automatic = gun != nullptr && gun->Type() == game::EGunType::AUTOMATIC;
  if (holding_) {
    if (onTarget && automatic) return;
    holding_ = false;
    input.QueuePointerUp(Spot());
    pressed_ = false;
    return;
  }
  // The tutorial overlay freezes the game until the hero shoots (by then the sweep may have left
  // the enemy that opened it): it shoots, as the overlay asks, without waiting.
  const bool frozen = scene != nullptr && scene->isShowTutorial && running && hero->gunLine && hero->gunLine->Enable();
  // Told to lose, it plays on until a death would be offered a revive, then stops firing.
  if (loseOnPurpose && !frozen && level->IsCanRevive()) return;
  if (running && !frozen) StrayTap(hero->gunLine && hero->gunLine->Enable());
  if (pressed_) return;
  if ((!onTarget && !frozen) || (sinceShot_ < kShotSpacing && !frozen) || gun == nullptr || gun->Capacity() <= 0)
    return;
  Press();
  holding_ = automatic;
  sinceShot_ = 0.0f;
  ++shots_;
  lastShot_.assign(onLine.begin(), onLine.end());
  lastShotMirrored_ = hero->gunLine && hero->gunLine->hit().has_value();
  spdlog::info("autoplay: fire at a target on the aim line");
}

}  // namespace tools
