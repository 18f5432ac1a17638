#include "profile/item_counter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "profile/current_user.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

using ProfileItemCounter = test::ProfileFixture;

struct Shown {
  std::string text = "unset";
  ItemCounter::TextSetter Setter() {
    return [this](const std::string& t) { text = t; };
  }
};

TEST_F(ProfileItemCounter, WithoutALiveProfileEveryShownCounterReadsZero) {
  Shown coins, gems;
  engine::GameObject::Create("c")->AddComponent<ItemCounter>(ItemID::COIN, coins.Setter());
  engine::GameObject::Create("g")->AddComponent<ItemCounter>(ItemID::GEM, gems.Setter());
  EXPECT_EQ(coins.text, "0");
  EXPECT_EQ(gems.text, "0");
  ItemCounter::RefreshAll();
  EXPECT_EQ(coins.text, "0");
}

TEST_F(ProfileItemCounter, ShowsTheCountWhenShownAndAfterEverySave) {
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  CurrentUser::main()->inventory[ItemID::GEM] = 12;
  Shown gems;
  engine::GameObject* object = engine::GameObject::Create("g");
  object->SetActive(false);
  object->AddComponent<ItemCounter>(ItemID::GEM, gems.Setter());
  EXPECT_EQ(gems.text, "unset");
  object->SetActive(true);
  EXPECT_EQ(gems.text, "12");
  (*CurrentUser::main())[ItemID::GEM] = -3;
  EXPECT_EQ(gems.text, "-3");
}

TEST_F(ProfileItemCounter, RegistersOnceAndLeavesWhenDestroyed) {
  const std::size_t before = ItemCounter::registeredCount();
  Shown shown;
  engine::GameObject* object = engine::GameObject::Create("c");
  object->AddComponent<ItemCounter>(ItemID::COIN, shown.Setter());
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(ItemCounter::registeredCount(), before + 1);
  engine::GameObject::Destroy(object);
  Step();
  EXPECT_EQ(ItemCounter::registeredCount(), before);
  ItemCounter::RefreshAll();
}

TEST_F(ProfileItemCounter, WithoutALabelRefreshDoesNothing) {
  engine::GameObject::Create("c")->AddComponent<ItemCounter>(ItemID::COIN);
  ItemCounter::RefreshAll();
}

}  // namespace
}  // namespace game
