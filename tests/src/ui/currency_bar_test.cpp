#include "ui/currency_bar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "profile/current_user.hpp"
#include "tests/src/config/config_fixture.hpp"
#include "ui/item_icon.hpp"

namespace game {
namespace {

// The menu's top bar (the full width, 200 units tall, at the top of a 540 x 960 canvas) with the
// currency bar in it, on a live profile holding 120 coins and 7 gems.
class UiCurrencyBar : public test::ConfigFixture {
 protected:
  UiCurrencyBar() {
    CurrentUser& user = LiveProfileAtLevel(1);
    user.inventory[ItemID::COIN] = 120;
    user.inventory[ItemID::GEM] = 7;
    engine::GameObject* root = engine::GameObject::Create("menu");
    canvas = root->AddComponent<engine::Canvas>();
    top = engine::GameObject::Create("TopBar", &root->transform())->AddComponent<engine::RectTransform>();
    top->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top->SetPivot({0.5f, 1.0f});
    top->SetSizeDelta({0.0f, 200.0f});
    bar = CurrencyBar::Build(*top);
  }

  // Handles reached through -> stop the test at a missing target instead of reading through null.
  static const std::string& Text(const engine::Ref<ItemCounter>& counter) { return counter->label->text(); }
  static float Scale(const engine::Ref<engine::GameObject>& icon) { return icon->transform().localScale().x; }
  // An element's rect in canvas units, from its corners; empty (and a failure) without a rect transform.
  static engine::UiRect CanvasRect(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
      ADD_FAILURE() << object.name() << " has no rect transform";
      return {};
    }
    const auto corners = rect->GetCanvasCorners();
    return {corners[0], corners[2]};
  }
  // The object an element hangs from; the test needs it to be there.
  static const engine::GameObject& Parent(const engine::Ref<engine::GameObject>& element) {
    const engine::Transform* parent = element->transform().parent();
    if (parent == nullptr) {
      ADD_FAILURE() << element->name() << " has no parent";
      return *element;
    }
    return parent->gameObject();
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* top = nullptr;
  CurrencyBar* bar = nullptr;
};

TEST_F(UiCurrencyBar, ShowsTheCoinAndGemCountsOnTwoPillsInsideTheTopBar) {
  ASSERT_NE(bar->coinIcon.Get(), nullptr);
  ASSERT_NE(bar->gemIcon.Get(), nullptr);
  EXPECT_EQ(bar->coinCounter->itemID, ItemID::COIN);
  EXPECT_EQ(bar->gemCounter->itemID, ItemID::GEM);
  EXPECT_EQ(Text(bar->coinCounter), "120");
  EXPECT_EQ(Text(bar->gemCounter), "7");

  const engine::UiRect topBar = CanvasRect(top->gameObject());
  // The pills are the icons' parents.
  const engine::UiRect coins = CanvasRect(Parent(bar->coinIcon));
  const engine::UiRect gems = CanvasRect(Parent(bar->gemIcon));
  for (const engine::UiRect& pill : {coins, gems}) {
    EXPECT_GE(pill.min.x, topBar.min.x);
    EXPECT_LE(pill.max.x, topBar.max.x);
    EXPECT_GE(pill.min.y, topBar.min.y);
    EXPECT_LE(pill.max.y, topBar.max.y);
  }
  EXPECT_LT(coins.max.x, gems.min.x) << "coins first, the pills apart";
  // Each icon sits over its pill's left end, inside the top bar.
  for (const auto& icon : {bar->coinIcon, bar->gemIcon}) {
    const engine::UiRect r = CanvasRect(*icon);
    EXPECT_GE(r.min.x, topBar.min.x);
    EXPECT_LE(r.max.y, topBar.max.y);
  }
}

TEST_F(UiCurrencyBar, CoinsLandingCountUpAndPopTheCoinIconOnly) {
  Step();
  (*CurrentUser::main())[ItemID::COIN] += 25;
  EXPECT_EQ(Text(bar->coinCounter), "120");  // counting, not jumping
  Steps(4);
  EXPECT_GT(Scale(bar->coinIcon), 1.05f);
  EXPECT_EQ(Scale(bar->gemIcon), 1.0f);
  const int shown = std::stoi(Text(bar->coinCounter));
  EXPECT_GT(shown, 120);
  EXPECT_LT(shown, 145);
  Steps(40);
  EXPECT_EQ(Text(bar->coinCounter), "145");
  EXPECT_FLOAT_EQ(Scale(bar->coinIcon), 1.0f);
}

TEST_F(UiCurrencyBar, AnotherLandingMidPopPopsAgainFromWhereItWas) {
  Step();
  (*CurrentUser::main())[ItemID::GEM] += 1;
  Steps(3);
  const float growing = Scale(bar->gemIcon);
  ASSERT_GT(growing, 1.0f);
  (*CurrentUser::main())[ItemID::GEM] += 1;
  Step();
  EXPECT_GE(Scale(bar->gemIcon), growing) << "the second pop starts where the first one was";
  Steps(30);
  EXPECT_FLOAT_EQ(Scale(bar->gemIcon), 1.0f);
  EXPECT_EQ(Text(bar->gemCounter), "9");
}

TEST_F(UiCurrencyBar, SpendingCountsDownWithoutAPop) {
  Step();
  (*CurrentUser::main())[ItemID::COIN] -= 100;
  for (int frame = 0; frame < 45; ++frame) {
    Step();
    ASSERT_EQ(Scale(bar->coinIcon), 1.0f);
  }
  EXPECT_EQ(Text(bar->coinCounter), "20");
}

}  // namespace
}  // namespace game
