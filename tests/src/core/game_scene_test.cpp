#include "core/game_scene.hpp"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "actors/bay_chong.hpp"
#include "actors/thung.hpp"
#include "core/audio_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/map.hpp"
#include "services/firebase_data_base_custom.hpp"
#include "services/house_ads_provider.hpp"
#include "tests/src/ui/level_end_fixture.hpp"
#include "ui/banner_strip.hpp"
#include "ui/capacity_ui.hpp"
#include "ui/hud_builder.hpp"
#include "ui/popup.hpp"
#include "ui/popup_id.hpp"
#include "ui/popup_manager.hpp"

namespace game::test {
namespace {

using State = GameManager::GameState;

// The main scene's interface as the game builds it, over a level.
class MainScene : public LevelEnd {
 protected:
  MainScene() { HudBuilder::Build(*scene, 1); }

  int LitSegments() {
    int lit = 0;
    for (const auto& s : scene->img_progress)
      lit += s->gameObject().activeSelf() && s->color() == scene->spr_progress_hilight ? 1 : 0;
    return lit;
  }
  int ShownSegments() {
    int shown = 0;
    for (const auto& s : scene->img_progress) shown += s->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }
};

// Where a canvas element shows, output pixels (y down).
struct ScreenBox {
  engine::Vector2 min;
  engine::Vector2 max;
};
ScreenBox OnScreen(const engine::GameObject& element) {
  const auto corners = element.GetComponent<engine::RectTransform>()->GetScreenCorners();
  ScreenBox box{corners[0], corners[0]};
  for (const engine::Vector2 c : corners) {
    box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y)};
    box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y)};
  }
  return box;
}
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(MainScene, TheBannerStripShowsOnTheMenuAndTheResultsOnlyAndCoversNoButtonNorTheCounter) {
  engine::Screen::SetSize(540, 960);
  auto owned = std::make_unique<HouseAdsProvider>(
      std::vector<HouseAd>{{"Gilded Hailstorm", "Hold to pour arrows.", "WEAPON_AUTOMATIC_TERMINATOR", "", 5.0f}},
      HouseAdsProvider::Settings{0.0f, false});
  AdsManager::Instance()->SetProvider(std::move(owned));
  BannerStrip::Instance();
  Steps(3);
  ASSERT_TRUE(AdsManager::Instance()->isBannerReady());
  // As at the start of a scene that came after the banner had loaded.
  scene->LayOutBars();
  AdsManager::Instance()->OnShowBanner();
  Step();
  ASSERT_TRUE(BannerStrip::IsShown());
  const ScreenBox strip = OnScreen(*BannerStrip::Instance()->objStrip);
  EXPECT_NEAR(strip.max.y, 960.0f, 0.5f) << "the strip is not along the bottom edge";
  // The menu's buttons (those of later levels too) and the level strip over them, and the counter.
  std::vector<engine::GameObject*> covered;
  ASSERT_NE(scene->tfBottomUI.Get(), nullptr);
  for (engine::Transform* slot : scene->tfBottomUI->transform().children())
    if (Overlap(strip, OnScreen(slot->gameObject()))) covered.push_back(&slot->gameObject());
  ASSERT_NE(scene->capacityUI.Get(), nullptr);
  if (Overlap(strip, OnScreen(scene->capacityUI->gameObject()))) covered.push_back(&scene->capacityUI->gameObject());
  for (const engine::GameObject* piece : covered) ADD_FAILURE() << "the banner covers " << piece->name();

  Run();
  EXPECT_FALSE(BannerStrip::IsShown()) << "the banner stays over the level in play";
  level->ChangeState(State::Win);
  Seconds(0.5f);
  EXPECT_TRUE(BannerStrip::IsShown()) << "no banner on the win screen";
  AdsManager::Instance()->OnHideBanner();
  Step();
  EXPECT_FALSE(BannerStrip::IsShown()) << "the banner outlived its hiding";
}

TEST_F(MainScene, TheTutorialBandHangsAtTheTopClearOfTheBarsAndOfWhereTheHeroAims) {
  engine::Screen::SetSize(540, 960);
  Run();
  scene->objProgress->SetActive(true);
  scene->ShowBossFight();
  scene->OnShowTutorial();
  Step();
  ASSERT_TRUE(scene->objTutorial->activeInHierarchy());
  const ScreenBox band = OnScreen(*scene->objTutorial);
  const engine::GameObject* bars[] = {&scene->txtLevel->gameObject(), scene->objProgress.Get(),
                                      &scene->btnPause->gameObject(),
                                      &scene->imgBossHealth->transform().parent()->gameObject()};
  for (const engine::GameObject* bar : bars) EXPECT_FALSE(Overlap(band, OnScreen(*bar))) << bar->name();
  // The hero runs in the lower third with his targets ahead and above him: the band keeps to
  // the top third of the view.
  EXPECT_GT(band.min.y, 0.0f);
  EXPECT_LT(band.max.y, 960.0f / 3.0f);
}

// Every screen of the menu opens whole on the output, its close button too, and keeps that
// button clear of the top bar (which stays above the popups, for the rewards flown into it).
TEST_F(MainScene, EveryMenuScreenAndItsCloseButtonShowWholeClearOfTheTopBar) {
  engine::Screen::SetSize(540, 960);
  SplashScene::EnableEditor = true;  // the settings at their tallest, with the developer button
  Steps(2);
  const ScreenBox screen{{0, 0}, {540, 960}};
  auto inside = [](const ScreenBox& box, const ScreenBox& in) {
    return box.min.x >= in.min.x - 0.5f && box.min.y >= in.min.y - 0.5f && box.max.x <= in.max.x + 0.5f &&
           box.max.y <= in.max.y + 0.5f;
  };
  const engine::GameObject* topBar[] = {&scene->btnSetting->gameObject(),
                                        &scene->tfTopUI->transform().Find("Counters")->gameObject()};
  for (const PopupID id : {PopupID::PopupDailyGift, PopupID::PopupDailyMission, PopupID::PopupSetting,
                           PopupID::PopupEditor, PopupID::PopupRateGame, PopupID::PopupUpdateGame,
                           PopupID::PopupComingSoon, PopupID::PopupWarning, PopupID::PopupQuitGame,
                           PopupID::PopupWeapon, PopupID::PopupOutfit, PopupID::PopupNewOutfit}) {
    popups()->OpenPopup(id);
    Seconds(0.6f);
    Popup* popup = popups()->GetPopup(id);
    ASSERT_TRUE(popup != nullptr && popup->root) << PopupIDName(id);
    const ScreenBox card = OnScreen(*popup->root);
    EXPECT_TRUE(inside(card, screen)) << PopupIDName(id) << " card from " << card.min.x << "," << card.min.y
                                      << " to " << card.max.x << "," << card.max.y;
    if (const engine::Transform* close = popup->root->transform().Find("Close")) {
      const ScreenBox x = OnScreen(close->gameObject());
      EXPECT_TRUE(inside(x, screen)) << PopupIDName(id) << " close button from " << x.min.x << "," << x.min.y;
      for (const engine::GameObject* bar : topBar) {
        // The developer panel, nearly screen-tall, sends the top bar away instead.
        const ScreenBox barBox = OnScreen(*bar);
        if (id == PopupID::PopupEditor)
          EXPECT_LE(barBox.max.y, 0.0f) << "the top bar stays on screen over the developer panel";
        else
          EXPECT_FALSE(Overlap(x, barBox)) << PopupIDName(id) << " close button under " << bar->name();
      }
    }
    popup->Close();
    Seconds(1.2f);
  }
  // Back from the developer panel the top bar is in its place again.
  EXPECT_TRUE(inside(OnScreen(scene->btnSetting->gameObject()), screen));
  SplashScene::EnableEditor = false;
}

// The band's second line says what the showing lesson asks for: a lesson after another one does
// not keep the earlier one's words, and a second request while one shows changes nothing.
TEST_F(MainScene, TheTutorialBandSaysWhatEachLessonAsksFor) {
  Run();
  struct Case {
    const char* what;
    std::function<void()> show;
    const char* says;
  };
  const Case cases[] = {
      {"the spike trap", [&] { scene->OnShowTutorial({}, BayChong::kTutorialHint); }, BayChong::kTutorialHint},
      {"the aim lesson after it", [&] { scene->OnShowTutorial("enemy.tut"); }, GameScene::kAimHint},
      {"the barrel", [&] { scene->OnShowTutorial(Thung::kTutorialKey, Thung::kTutorialHint); }, Thung::kTutorialHint},
  };
  ASSERT_NE(scene->txtTutorialHint.Get(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show();
    scene->OnShowTutorial({}, "a second request");
    EXPECT_EQ(scene->txtTutorialHint->text(), c.says);
    scene->OnEndTutorial();
  }
}

TEST_F(MainScene, TheCheckpointBarShowsOneSegmentPerCheckpointAndTheEnd) {
  Steps(2);
  MapManager& maps = *level->mapManager;
  maps.total_checkpoint = 4;  // three checkpoints and the end
  maps.current_checkpoint = 2;
  scene->OnUpdateLevelProgress();
  EXPECT_TRUE(scene->objProgress->activeSelf());
  EXPECT_EQ(ShownSegments(), 4);
  EXPECT_EQ(LitSegments(), 2);
  scene->OnShowAllProgress();
  EXPECT_EQ(LitSegments(), 4);
  scene->OnDisableLevelProgress();
  EXPECT_FALSE(scene->objProgress->activeSelf());

  struct Case {
    int total;
    bool boss;
  };
  Map* map = maps.currentMap();
  ASSERT_NE(map, nullptr);
  for (const Case& c : {Case{1, false}, Case{4, true}}) {
    maps.total_checkpoint = c.total;
    map->isBossMap = c.boss;
    scene->objProgress->SetActive(true);
    scene->OnUpdateLevelProgress();
    EXPECT_FALSE(scene->objProgress->activeSelf()) << c.total << (c.boss ? " boss" : "");
  }
}

TEST_F(MainScene, FeatureScreensCannotOpenWhileRunningNotEvenTheClick) {
  Run();
  const std::size_t sounds = AudioManager::Instance()->requestedSounds().size();
  scene->OnMissions();
  scene->OnOutfits();
  scene->OnWeapons();
  scene->OnDailyGift();
  EXPECT_EQ(AudioManager::Instance()->requestedSounds().size(), sounds);
  EXPECT_FALSE(popups()->hasPopup());
}

TEST_F(MainScene, ButtonsOfScreensThisGameLacksAreHiddenAndLockedOnesShowTheirLevel) {
  Steps(2);
  // Every feature screen is part of this game: each has its button.
  for (const auto& b : {scene->btnWeapons, scene->btnOutfits, scene->btnMissions, scene->btnDailyGift})
    EXPECT_TRUE(b->gameObject().activeSelf()) << b->gameObject().name();
  // A menu built while nothing makes a screen leaves that screen's button out.
  PopupManager::UnregisterPopup(PopupID::PopupOutfit);
  auto* lacking = engine::GameObject::Create("LackingScene")->AddComponent<GameScene>();
  HudBuilder::Build(*lacking, 1);
  EXPECT_FALSE(lacking->btnOutfits->gameObject().activeSelf());
  EXPECT_TRUE(lacking->btnWeapons->gameObject().activeSelf());
  EXPECT_TRUE(scene->btnPause->gameObject().activeInHierarchy());
  // Shown, a button of a locked feature is not usable.
  scene->btnWeapons->gameObject().SetActive(true);
  Step();
  EXPECT_FALSE(scene->btnWeapons->interactable()) << "weapons open at level 3; the profile is at 1";
}

TEST_F(MainScene, TheBarsKeepTheirPlacesWithNeitherNotchNorBanner) {
  const engine::Vector2 top = scene->tfTopUI->anchoredPosition();
  const engine::Vector2 bottom = scene->tfBottomUI->anchoredPosition();
  Steps(2);
  EXPECT_EQ(scene->tfTopUI->anchoredPosition(), top);
  EXPECT_EQ(scene->tfBottomUI->anchoredPosition(), bottom);
}

// Each start of the main scene asks the cloud save to copy the profile; nobody is logged in, so
// each request logs its one line and the device profile stays as it was.
TEST_F(MainScene, EachStartAsksTheCloudSaveWhichStopsAtTheLoginCheck) {
  engine::LogCapture capture;
  const auto requests = [&capture] {
    const auto lines = capture.Lines();
    return std::count_if(lines.begin(), lines.end(), [](const engine::LogCapture::Line& line) {
      return line.text == FirebaseDataBaseCustom::kNotLoggedInLine;
    });
  };
  Step();
  EXPECT_EQ(requests(), 1);
  const std::string stored = engine::DeviceStore::Get().Serialize();
  scene->Start();
  EXPECT_EQ(requests(), 2);
  EXPECT_EQ(engine::DeviceStore::Get().Serialize(), stored);
}

TEST_F(MainScene, TheMenuSlidesAwayWhenPlayStartsAndTheTopBarComesBackForTheWin) {
  Steps(2);
  const float rest = scene->tfTopUI->anchoredPosition().y;
  Run();
  Seconds(0.5f);
  EXPECT_GT(scene->tfTopUI->anchoredPosition().y, rest + 100.0f) << "the top bar is still on screen";
  scene->TopShow();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(scene->tfTopUI->anchoredPosition().y, rest);
}

TEST_F(MainScene, TheBossBarsFrontDropsFastAndTheTrailFollowsSlowly) {
  Steps(2);
  scene->ShowBossFight();
  EXPECT_TRUE(scene->imgBossHealth->transform().parent()->gameObject().activeSelf());
  scene->OnBossHpProgress(15.0f, 30.0f);
  Seconds(0.25f);
  EXPECT_NEAR(scene->HPBoss(), 0.5f, 0.01f);
  EXPECT_GT(scene->imgBossHealth2->fillAmount(), 0.6f);
  Seconds(2.8f);
  EXPECT_NEAR(scene->imgBossHealth2->fillAmount(), 0.5f, 0.01f);
}

}  // namespace
}  // namespace game::test
