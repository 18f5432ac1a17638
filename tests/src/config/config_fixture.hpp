#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"
#include "profile/current_user.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game::test {

// The asset written in `text` (named "test.json" in faults), with the faults its reader found.
template <class Asset>
Asset ParseAsset(const std::string& text, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Parse(text, "test.json");
  return doc ? Asset::FromJson(*doc) : Asset{};
}

// The profile fixture with the content folder pointed at `folder` (the shipped content unless a
// test says otherwise) and helpers to make a live profile at a level and to read assets from text.
class ConfigFixture : public ProfileFixture {
 protected:
  // The small content folder of these tests: missions open at level 3, a short mission table.
  static std::filesystem::path FixtureContent() {
    return std::filesystem::path(SLOWSHOT_TEST_FIXTURE_DIR) / "config" / "content";
  }
  static std::filesystem::path ShippedContent() { return SLOWSHOT_TEST_CONTENT_DIR; }

  explicit ConfigFixture(const std::filesystem::path& folder = ShippedContent())
      : oldContent_(engine::ContentDirectory::path()) {
    UseContent(folder);
  }
  ~ConfigFixture() override {
    std::string error;
    engine::ContentDirectory::Set(oldContent_, error);
  }

  static void UseContent(const std::filesystem::path& folder) {
    std::string error;
    ASSERT_TRUE(engine::ContentDirectory::Set(folder, error)) << error;
  }

  // Makes a fresh live profile whose level is `level` (levels below it complete).
  static CurrentUser& LiveProfileAtLevel(int level) {
    CurrentUser::SetMain(std::make_unique<CurrentUser>());
    SetLevel(level);
    return *CurrentUser::main();
  }
  // Moves the live profile to `level`.
  static void SetLevel(int level) {
    CurrentUser& user = *CurrentUser::main();
    user.sessions.clear();
    for (int n = 1; n < level; ++n) {
      LevelStatistic done;
      done.current_checkpoint = done.total_checkpoint;
      user.sessions[n] = done;
    }
    ASSERT_EQ(user.level(), level);
  }

 private:
  std::filesystem::path oldContent_;
};

}  // namespace game::test
