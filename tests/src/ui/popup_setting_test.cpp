/*
 * Flips the switches of the settings popup and checks that each one both stores its state and
 * applies it to the service behind it. The switches are set from the current state when the popup
 * opens, so a test prepares the store or the haptics first and opens the popup afterwards. Haptics
 * and the developer flag are static and the analytics key stays in the store, so the fixture
 * restores them at the end. The last test follows the way from the settings into the developer
 * panel and back to a reloaded scene.
 */
#include "ui/popup_setting.hpp"

#include <gtest/gtest.h>

#include "core/audio_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/haptics.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/game_notifications_manager.hpp"
#include "tests/src/services/recording_notifications.hpp"
#include "tests/src/ui/level_end_fixture.hpp"

namespace game::test {
namespace {

// The settings popup on the main scene's menu, with the game's real popups.
class UiSettings : public LevelEnd {
 protected:
  UiSettings() { Steps(2); }
  ~UiSettings() override {
    SplashScene::EnableEditor = false;
    engine::Haptics::SetEnabled(true);
    store().DeleteKey(FirebaseAnalyticsManager::kSendingKey);
  }
  PopupSetting* Open() {
    popups()->OpenPopup(PopupID::PopupSetting);
    Seconds(0.4f);
    return Get<PopupSetting>(PopupID::PopupSetting);
  }
  // A tap on a switch, then the slide to its end.
  void Flip(ToggleController& toggle) {
    Press(*toggle.button);
    // The slide has to finish before the switch is tapped again, as most tests flip it off and
    // then on.
    Seconds(0.3f);
  }
  engine::KeyValueStore& store() { return engine::DeviceStore::Get(); }
};

TEST_F(UiSettings, TheSwitchesShowTheStoredStateAndOpeningChangesNothing) {
  // 0.4 is neither of the values the switch itself writes, 0 and 1. If opening stored the switch's
  // state, the volume would come back as 1.
  store().SetFloat("Music Volume", 0.4f);
  store().SetFloat("SFX Volume", 0.0f);
  engine::Haptics::SetEnabled(false);
  PopupSetting* settings = Open();
  EXPECT_TRUE(settings->toggleMusic->isOn) << "a quiet but audible music reads as on";
  EXPECT_FALSE(settings->toggleSounds->isOn);
  EXPECT_FALSE(settings->toggleHaptic->isOn);
  EXPECT_FLOAT_EQ(store().GetFloat("Music Volume", -1.0f), 0.4f);
  // Haptics were turned off directly, without storing anything, so the key can only appear if
  // opening the popup wrote it.
  EXPECT_FALSE(store().HasKey(PopupSetting::kVibrationKey));
}

TEST_F(UiSettings, EachSwitchStoresAndAppliesItsStateBothWays) {
  PopupSetting* settings = Open();
  AudioManager* audio = AudioManager::Instance();

  // Off stores 0 and on stores full volume. The stored value and that of the playing music are
  // checked separately, because a change has to reach both.
  Flip(*settings->toggleMusic);
  EXPECT_EQ(audio->musicVolume(), 0.0f);
  EXPECT_EQ(audio->musicPlayerVolume(), 0.0f) << "the playing music did not go quiet";
  Flip(*settings->toggleMusic);
  EXPECT_EQ(audio->musicVolume(), 1.0f);
  EXPECT_EQ(audio->musicPlayerVolume(), 1.0f);

  Flip(*settings->toggleSounds);
  EXPECT_EQ(audio->soundVolume(), 0.0f);
  // A sound that plays would add to the mix buffer, so an unchanged size proves silence.
  const std::size_t before = audio->mixBufferSize();
  audio->PlaySound("Button_Click");
  EXPECT_EQ(audio->mixBufferSize(), before) << "a sound played with the effects off";
  Flip(*settings->toggleSounds);
  EXPECT_EQ(audio->soundVolume(), 1.0f);

  // The count is kept from before the switch goes off, so the impact below must not raise it.
  const int pulses = engine::Haptics::pulseCount();
  Flip(*settings->toggleHaptic);
  EXPECT_FALSE(engine::Haptics::enabled());
  EXPECT_EQ(store().GetInt(PopupSetting::kVibrationKey, -1), 0);
  engine::Haptics::SoftImpact();
  EXPECT_EQ(engine::Haptics::pulseCount(), pulses);
  Flip(*settings->toggleHaptic);
  EXPECT_TRUE(engine::Haptics::enabled());
  EXPECT_EQ(store().GetInt(PopupSetting::kVibrationKey, -1), 1);

  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  // The flips below go off and then on, so they make sense only if the switch starts out on.
  ASSERT_TRUE(settings->toggleAnalytics->isOn);
  Flip(*settings->toggleAnalytics);
  EXPECT_FALSE(analytics->sendingOn());
  EXPECT_EQ(store().GetInt(FirebaseAnalyticsManager::kSendingKey, -1), 0);
  Flip(*settings->toggleAnalytics);
  EXPECT_TRUE(analytics->sendingOn());
  EXPECT_EQ(store().GetInt(FirebaseAnalyticsManager::kSendingKey, -1), 1);
}

TEST_F(UiSettings, TheRemindersSwitchCancelsEveryPendingReminderAndOnBringsTheWeekBack) {
  // Declared first, so that it is in place to record the reminder sent on the next line.
  RecordingNotifications reminders;
  // Leaves one reminder pending, so that switching off has something to cancel.
  GameNotificationsManager::Instance()->SendReminder("Daily Gift", "Come and claim your Daily Gift!",
                                                     std::chrono::days(1));
  PopupSetting* settings = Open();
  EXPECT_TRUE(settings->toggleReminders->isOn) << "reminders read as off before anyone turned them off";
  Flip(*settings->toggleReminders);
  EXPECT_EQ(store().GetInt(GameNotificationsManager::kRemindersKey, -1), 0);
  EXPECT_EQ(reminders.cancels, 1);
  EXPECT_TRUE(reminders.schedule.pending().empty());
  // Closing and reopening shows that the switch is read from the store, not just left where it
  // was.
  settings->Close();
  Seconds(1.0f);
  settings = Open();
  EXPECT_FALSE(settings->toggleReminders->isOn) << "the switch does not show the stored state";
  Flip(*settings->toggleReminders);
  EXPECT_EQ(store().GetInt(GameNotificationsManager::kRemindersKey, -1), 1);
  // Switching on schedules one reminder for each come-back day. The cancelled daily gift is not
  // among them, or the count would be one higher.
  EXPECT_EQ(reminders.schedule.pending().size(), static_cast<std::size_t>(GameNotificationsManager::kComeBackDays));
}

TEST_F(UiSettings, TheStoredVibrationSwitchIsPutOnTheHapticsAtStart) {
  // 0 goes first, so the pass with 1 has to turn the haptics back on instead of finding them on.
  for (const int stored : {0, 1}) {
    store().SetInt(PopupSetting::kVibrationKey, stored);
    PopupSetting::ApplyStoredVibration();
    EXPECT_EQ(engine::Haptics::enabled(), stored == 1);
  }
}

TEST_F(UiSettings, TheDeveloperButtonShowsOnlyInDeveloperRunsAndItsPanelReloadsTheScene) {
  PopupSetting* settings = Open();
  EXPECT_FALSE(settings->objSetup->activeInHierarchy());
  settings->Close();
  Seconds(1.0f);

  int reloads = 0;
  // Stands in for the main scene, so a reload only raises a counter and builds nothing.
  engine::World::Current().RegisterScene("SampleScene", [&] { ++reloads; });
  // Set before the popup is opened again, because the first showing has already hidden the button.
  SplashScene::EnableEditor = true;
  settings = Open();
  ASSERT_TRUE(settings->objSetup->activeInHierarchy());
  Press(*settings->btnSetup);
  Seconds(0.4f);
  ASSERT_TRUE(IsOpen(PopupID::PopupEditor));
  // The panel lies on top of the settings, so the back key closes the panel, and that close
  // triggers the reload.
  Back();
  Seconds(1.2f);
  EXPECT_FALSE(IsOpen(PopupID::PopupEditor));
  EXPECT_EQ(reloads, 1) << "closing the panel did not reload the main scene";
  // The settings popup below was never closed by a key press; it has to go away by itself after
  // the panel closes.
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupSetting)) << "the settings stand over the reloaded menu";
}

}  // namespace
}  // namespace game::test
