/*
 * Presses the developer panel's own buttons and checks the results on its labels, in the profile
 * in memory and in the device store. The fixture empties the store and brings up a profile service
 * over thirty blank levels, and each test then opens the panel and works it. Values that the
 * labels show on opening, such as the level or the stored "showui", are set before the panel
 * opens. The advert and never-die switches are global and outlive a test, so the fixture puts them
 * back when it is destroyed.
 */
#include "ui/popup_editor.hpp"

#include <gtest/gtest.h>

#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_utils.hpp"
#include "tests/src/ui/level_end_fixture.hpp"

namespace game::test {
namespace {

// The literals 1, 30 and 31 in the tests below are the edges of this range, so they have to change
// along with it.
constexpr int kCatalogueLevels = 30;

// The developer panel over a catalogue of thirty levels, with a live profile service.
class UiDeveloperPanel : public LevelEnd {
 protected:
  UiDeveloperPanel() {
    content.registry.chapters = {{"test", "", std::vector<LevelData>(kCatalogueLevels), std::nullopt}};
    // The store is emptied before the profile service is created, so a profile written by an
    // earlier test cannot reach this one.
    engine::DeviceStore::Get().DeleteAll();
    profiles = engine::GameObject::Create("Profiles")->AddComponent<ProfileAssistant>();
    Steps(2);
  }
  ~UiDeveloperPanel() override {
    // The switch test expects banner and inter adverts on, video adverts off and never-die off
    // when it starts, and it flips all four.
    SplashScene::NeverDie = false;
    AdsManager::Instance()->SetEnableBanner(true);
    AdsManager::Instance()->SetEnableInter(true);
    AdsManager::Instance()->SetEnableVideo(false);
  }
  PopupEditor* Open() {
    popups()->OpenPopup(PopupID::PopupEditor);
    // Gives the opening time to pass before a test presses anything on the panel.
    Seconds(0.4f);
    return Get<PopupEditor>(PopupID::PopupEditor);
  }
  CurrentUser& user() { return *CurrentUser::main(); }

  ProfileAssistant* profiles = nullptr;
};

TEST_F(UiDeveloperPanel, ALevelJumpCompletesTheLevelsBelowAndRefusesWhatIsNoLevel) {
  struct Case {
    const char* typed;
    int levelAfter;  // from level 4
    const char* says;
  };
  // 1 and 30 are the accepted edges and 0 and 31 lie just outside them. Text that is not a number
  // gets a different message from a number out of range. A levelAfter of 4 also marks a refused
  // jump, so an accepted jump to level 4 cannot be listed here.
  const Case cases[] = {
      {"10", 10, "Jumped to level 10"},
      {"1", 1, "Jumped to level 1"},
      {"30", 30, "Jumped to level 30"},
      {"31", 4, "No level 31: the levels run from 1 to 30"},
      {"999", 4, "No level 999: the levels run from 1 to 30"},
      {"0", 4, "No level 0: the levels run from 1 to 30"},
      {"ten", 4, "\"ten\" is not a level number"},
      {"", 4, "\"\" is not a level number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\"");
    // Every case starts from level 4 again, which after the jump to 30 means going back down.
    profiles->UnlockToLevel(4);
    // The snapshot is taken after the unlock, so the comparisons below see only what the button
    // press wrote.
    const std::string stored = engine::DeviceStore::Get().GetString(UserUtils::kProfileKey);
    PopupEditor* panel = Open();
    EXPECT_EQ(panel->inputLevel->text(), "4");
    panel->SetInputText(c.typed);
    Press(*panel->btnSetup);
    EXPECT_EQ(user().level(), c.levelAfter);
    EXPECT_EQ(panel->txtStatus->text(), c.says);
    if (c.levelAfter == 4) {
      EXPECT_EQ(engine::DeviceStore::Get().GetString(UserUtils::kProfileKey), stored) << "a refused jump wrote";
    } else {
      // A jump leaves one session for each level below the target: level 10 gives nine, level 1
      // gives none and the loop below then has nothing to visit.
      EXPECT_EQ(user().sessions.size(), static_cast<std::size_t>(c.levelAfter - 1));
      for (const auto& [number, record] : user().sessions)
        EXPECT_EQ(record.current_checkpoint, record.total_checkpoint) << "level " << number << " is not complete";
      EXPECT_NE(engine::DeviceStore::Get().GetString(UserUtils::kProfileKey), stored) << "the jump was not written";
    }
    // The panel has to be fully closed before the next case opens it again.
    Seconds(1.2f);
    EXPECT_FALSE(IsOpen(PopupID::PopupEditor)) << "Apply closes the panel";
  }
}

TEST_F(UiDeveloperPanel, TheSteppersStayInsideTheCatalogue) {
  PopupEditor* panel = Open();
  // At the lower edge a step down leaves 1 as it is.
  panel->SetInputText("1");
  Press(*panel->btnLevelDown);
  EXPECT_EQ(panel->inputLevel->text(), "1");
  // The first press goes from 29 to 30 and the second is held at 30.
  panel->SetInputText("29");
  Press(*panel->btnLevelUp);
  Press(*panel->btnLevelUp);
  EXPECT_EQ(panel->inputLevel->text(), "30");
}

TEST_F(UiDeveloperPanel, GrantingSetsEveryCatalogueItemToOneInOneWrite) {
  ConfigDataManager* config = ConfigDataManager::Instance();
  const GunDataManager& weapons = config->WeaponDataManager();
  const OutfitDataManager& outfits = config->OutfitDataManager();
  ASSERT_FALSE(weapons.weaponGroups.empty());
  const ItemID owned = weapons.weaponGroups.front().weaponDataCollection.front().id;
  // A count of 3 tells setting apart from the alternatives: adding one would give 4, and skipping
  // owned items would leave 3.
  user().SetItem(owned, 3);
  PopupEditor* panel = Open();
  // The two item presses only choose what to grant. The profile is read back after btnSetup, the
  // button that applies the panel.
  Press(*panel->btnWeapon);
  Press(*panel->btnOutfit);
  EXPECT_EQ(panel->txtWeapon->text(), "Disable");
  EXPECT_EQ(panel->txtOutfit->text(), "Disable");
  Press(*panel->btnSetup);
  // Reads the copy on the device instead of user(), so the grant must have been saved as well as
  // made.
  const std::unique_ptr<CurrentUser> stored = UserUtils::ReadProfileFromDevice();
  ASSERT_NE(stored, nullptr);
  int items = 0;
  for (const WeaponGroup& group : weapons.weaponGroups)
    for (const GunData& gun : group.weaponDataCollection) {
      EXPECT_EQ(stored->GetItem(gun.id), 1) << "weapon " << static_cast<int>(gun.id);
      ++items;
    }
  for (const OutfitGroup& group : outfits.outfitGroups)
    for (const OutfitData& outfit : group.outfitDataCollection) {
      EXPECT_EQ(stored->GetItem(outfit.id), 1) << "outfit " << static_cast<int>(outfit.id);
      ++items;
    }
  // With an empty catalogue both loops would pass without checking a single item.
  EXPECT_GT(items, 30);
  EXPECT_EQ(stored->GetItem(owned), 1) << "an owned weapon keeps a count other than 1";
}

TEST_F(UiDeveloperPanel, TheSwitchesFlipTheirStateAndTheirLabelsReadTheAction) {
  AdsManager* adverts = AdsManager::Instance();
  // Set before opening, because the label is read from the stored value; 1 stands for hidden bars,
  // as the first check shows.
  engine::DeviceStore::Get().SetInt("showui", 1);
  PopupEditor* panel = Open();
  EXPECT_EQ(panel->txtShowUI->text(), "Enable") << "the bars are hidden: the tap shows them";
  EXPECT_EQ(panel->txtBannerAds->text(), "Disable");
  EXPECT_EQ(panel->txtInterAds->text(), "Disable");
  EXPECT_EQ(panel->txtVideoAds->text(), "Enable");
  EXPECT_EQ(panel->txtNerverDie->text(), "Enable");

  Press(*panel->btnShowUI);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::DeviceStore::Get().GetInt("showui", -1), 0);
  EXPECT_EQ(panel->txtShowUI->text(), "Disable");
  Press(*panel->btnBannerAds);
  EXPECT_FALSE(adverts->EnableBanner());
  EXPECT_EQ(panel->txtBannerAds->text(), "Enable");
  Press(*panel->btnInterAds);
  EXPECT_FALSE(adverts->EnableInter());
  Press(*panel->btnVideoAds);
  EXPECT_TRUE(adverts->EnableVideo());
  EXPECT_EQ(panel->txtVideoAds->text(), "Disable");
  Press(*panel->btnNerverDie);
  EXPECT_TRUE(SplashScene::NeverDie);
  EXPECT_EQ(panel->txtNerverDie->text(), "Disable");
}

TEST_F(UiDeveloperPanel, AWipeLeavesAFreshValidProfileAndNoStoredValue) {
  // The level, coins, rating flag and two loose store keys all get values a new player would not
  // have, so a part the wipe missed would show up.
  profiles->UnlockToLevel(12);
  user().SetItem(ItemID::COIN, 999);
  engine::DeviceStore::Get().SetInt("showui", 1);
  profiles->SetIsRatedGame(true);
  engine::DeviceStore::Get().SetFloat("Music Volume", 0.0f);
  PopupEditor* panel = Open();
  EXPECT_EQ(panel->inputLevel->text(), "12");
  // The wipe acts on this press alone, without btnSetup, and the open panel refreshes its own
  // texts.
  Press(*panel->btnClearData);
  EXPECT_EQ(panel->inputLevel->text(), "1");
  EXPECT_EQ(panel->txtShowUI->text(), "Disable");
  EXPECT_FALSE(engine::DeviceStore::Get().HasKey("showui"));
  EXPECT_FALSE(profiles->IsRatedGame());
  EXPECT_FALSE(engine::DeviceStore::Get().HasKey("Music Volume"));
  // What is on the device reads back as a new player's profile.
  const std::unique_ptr<CurrentUser> stored = UserUtils::ReadProfileFromDevice();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->level(), 1);
  EXPECT_TRUE(stored->sessions.empty());
  // Comparing with a default-constructed profile keeps the test valid if the starting coins
  // change.
  EXPECT_EQ(stored->GetItem(ItemID::COIN), CurrentUser().GetItem(ItemID::COIN));
  // Reopened, the panel shows the fresh profile.
  panel->Close();
  Seconds(1.2f);
  EXPECT_EQ(Open()->inputLevel->text(), "1");
}

}  // namespace
}  // namespace game::test
