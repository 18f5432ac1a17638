#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_data_manager.hpp"
#include "core/content_registry.hpp"
#include "core/shipped_content.hpp"
#include "engine/platform/content_directory.hpp"
#include "support/lines.hpp"

namespace testing_support {

// The game's content registry for one test, installed while the test runs: what the test loads
// into it is what game code finds, and nothing else (the registry uninstalls itself at the end).
class InstalledContent {
 public:
  InstalledContent() { game::ContentRegistry::Install(&registry); }
  InstalledContent(const InstalledContent&) = delete;
  InstalledContent& operator=(const InstalledContent&) = delete;

  // The shipped content, checked and loaded as the game does at start (the content folder is
  // pointed at it and its physics layers are installed); the test fails on a fault.
  void LoadShipped() {
    std::string error;
    ASSERT_TRUE(engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error)) << error;
    const game::ContentCheck::Result result = game::ShippedContent::CheckAndLoad(SLOWSHOT_TEST_CONTENT_DIR, registry);
    ASSERT_TRUE(result.ok()) << Joined(result.faults);
  }
  // Only the shipped effect templates; the test fails on a fault.
  void LoadEffects() {
    std::vector<std::string> faults;
    registry.effects = game::FxTemplates::Read(SLOWSHOT_TEST_CONTENT_DIR, faults);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
  }
  // Only the shipped bullet templates (layer names as the shipped physics.json numbers them),
  // checked against the weapons the configuration holds; the test fails on a fault.
  void LoadBullets() {
    std::vector<std::string> faults;
    registry.bullets = game::BulletTemplates::Read(
        SLOWSHOT_TEST_CONTENT_DIR, game::ConfigDataManager::Instance()->WeaponDataManager(), faults);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
  }

  // Only the shipped rigs of the bodies other than the hero; the test fails on a fault.
  void LoadRigs() {
    std::vector<std::string> faults;
    for (const char* file : game::ActorRig::kShippedFiles)
      if (std::optional<game::ActorRig> rig = game::ActorRig::Read(SLOWSHOT_TEST_CONTENT_DIR, file, faults))
        registry.rigs[file] = std::move(*rig);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
  }
  // The hero's shipped rig (the screens that show him dress it); the test fails on a fault.
  void LoadHeroRig() {
    std::string error;
    registry.heroRig = game::HeroRig::Load(game::HeroRig::kShippedFile, error);
    EXPECT_TRUE(registry.heroRig.has_value()) << error;
  }
  // The shipped effect and bullet templates and the bodies' rigs: what a level scene is built from.
  void LoadLevelParts() {
    LoadEffects();
    LoadBullets();
    LoadRigs();
  }

  game::ContentRegistry registry;
};

}  // namespace testing_support
