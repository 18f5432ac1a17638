/*
 * Tests that a feature opens at the level in its config row, against a live profile whose level
 * the tests change. The fixture loads the content, and queries go through the config singleton, so
 * a level change shows up in the next query with no reload. A missing profile counts as level one.
 */
#include "config/feature_unlock_config.hpp"

#include <gtest/gtest.h>

#include "config/config_data_manager.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using FeatureID = FeatureUnlockConfig::FeatureID;

class ConfigFeatureUnlock : public test::ConfigFixture {
 protected:
  ConfigFeatureUnlock() : ConfigFixture(FixtureContent()) {}
  const FeatureUnlockConfig& features() { return ConfigDataManager::Instance()->FeatureUnlockConfig(); }
};

TEST_F(ConfigFeatureUnlock, LevelIsReadAtEachCall) {
  LiveProfileAtLevel(2);
  EXPECT_FALSE(features().IsUnlocked(FeatureID::Missions));  // opens at 3
  SetLevel(3);
  EXPECT_TRUE(features().IsUnlocked(FeatureID::Missions));
  SetLevel(2);
  EXPECT_FALSE(features().IsUnlocked(FeatureID::Missions));
}

TEST_F(ConfigFeatureUnlock, FirstRowOfAFeatureCounts) {
  // The fixture's second Missions row opens at 1; the first one (level 3) wins.
  LiveProfileAtLevel(1);
  EXPECT_FALSE(features().IsUnlocked(FeatureID::Missions));
  EXPECT_TRUE(features().IsUnlocked(FeatureID::Story));
}

TEST_F(ConfigFeatureUnlock, FeatureWithoutRowIsLockedAndLogged) {
  // Level 50 is well past the Missions threshold of 3, so the lock must come from the missing row.
  LiveProfileAtLevel(50);
  engine::LogCapture capture;
  EXPECT_FALSE(features().IsUnlocked(FeatureID::DailyGift));
  EXPECT_TRUE(capture.Contains("no unlock row for DailyGift"));
}

TEST_F(ConfigFeatureUnlock, WithoutLiveProfileOnlyLevelOneFeaturesAreOpen) {
  // Nothing here may call LiveProfileAtLevel first.
  ASSERT_EQ(CurrentUser::main(), nullptr);
  EXPECT_TRUE(features().IsUnlocked(FeatureID::Story));
  EXPECT_FALSE(features().IsUnlocked(FeatureID::Weapons));
}

}  // namespace
}  // namespace game
