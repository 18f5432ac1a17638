#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/content_registry.hpp"
#include "level/level_data.hpp"
#include "level/level_picture.hpp"
#include "tests/src/core/installed_content.hpp"

namespace {

// Level 1 as shipped, with the hero whose animations time its aim windows.
class LevelPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.LoadShipped();
    ASSERT_FALSE(content.registry.chapters.empty());
    ASSERT_FALSE(content.registry.chapters.front().maps.empty());
    ASSERT_TRUE(content.registry.heroRig.has_value());
  }
  const game::LevelData& LevelOne() const { return content.registry.chapters.front().maps.front(); }

  testing_support::InstalledContent content;
};

// The windows drawn are the ones the bot meets when it plays level 1 (content/levels/README.md
// gives their lengths as the judge measured them): the attacks open about 0.45 units past their
// node, and a jump's window lies in the flight its take-off queues, after the take-off.
TEST_F(LevelPictureTest, AimWindowsOfLevelOneLieWhereTheHeroAims) {
  struct Case {
    int node;
    float length;  // units of path, about
    float within;
    bool opensNearNode;
  };
  const Case cases[] = {
      {1, 3.45f, 0.15f, true},   // AttackLv4_1
      {2, 2.5f, 0.15f, false},   // Jumplv1_1_1: the flight's window, well past the take-off node
      {4, 3.5f, 0.35f, true},    // AttackLv6_1: 3.2 to 3.8 measured
      {5, 1.75f, 0.15f, false},  // JumpLv6_3_1
      {7, 4.1f, 0.15f, true},    // AttackLv9_2
  };
  const game::LevelData& level = LevelOne();
  const game::LevelPicture picture(level, &*content.registry.heroRig, "level 1");
  const std::vector<game::LevelPicture::AimWindow>& windows = picture.AimWindows();
  ASSERT_EQ(windows.size(), std::size(cases));
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Case& c = cases[i];
    const game::LevelPicture::AimWindow& w = windows[i];
    SCOPED_TRACE(c.node);
    EXPECT_EQ(w.node, c.node);
    EXPECT_EQ(w.path, 0);
    EXPECT_NEAR(w.to - w.from, c.length, c.within);
    // The path starts at x -1.6 and runs straight, so distance d is x d - 1.6.
    const float opensPastNode = w.from - 1.6f - level.nodes[static_cast<std::size_t>(c.node)].at.x;
    if (c.opensNearNode) {
      EXPECT_NEAR(opensPastNode, 0.45f, 0.1f);
    } else {
      EXPECT_GT(opensPastNode, 1.0f);
    }
    EXPECT_GT(w.seconds, 0.0f);
  }
}

// Without the hero's animations there is nothing to time a window by: none is drawn.
TEST_F(LevelPictureTest, NoHeroNoAimWindows) {
  const game::LevelPicture picture(LevelOne(), nullptr, "level 1");
  EXPECT_TRUE(picture.AimWindows().empty());
}

}  // namespace
