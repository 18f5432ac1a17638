#include "core/content_registry.hpp"

#include <memory>

#include <gtest/gtest.h>

namespace game {
namespace {

// Game code asks Get(): the installed registry while there is one, an empty one otherwise, and
// never one that has gone (a registry ending while installed takes itself out).
TEST(CoreContentRegistry, GetIsTheInstalledRegistryUntilItEnds) {
  EXPECT_EQ(ContentRegistry::Get().levelCount(), 0);
  EXPECT_FALSE(ContentRegistry::Get().heroRig.has_value());
  {
    auto registry = std::make_unique<ContentRegistry>();
    registry->sceneLook.title = "installed";
    registry->chapters = {{"one", "", {LevelData{}, LevelData{}}, std::nullopt}, {"two", "", {LevelData{}}, std::nullopt}};
    ContentRegistry::Install(registry.get());
    EXPECT_EQ(&ContentRegistry::Get(), registry.get());
    EXPECT_EQ(ContentRegistry::Get().levelCount(), 3);

    // A copy is not installed: its end leaves the installed one in place.
    { const ContentRegistry copy = *registry; }
    EXPECT_EQ(&ContentRegistry::Get(), registry.get());
  }
  EXPECT_EQ(ContentRegistry::Get().sceneLook.title, "");
  EXPECT_EQ(ContentRegistry::Get().levelCount(), 0);
}

}  // namespace
}  // namespace game
