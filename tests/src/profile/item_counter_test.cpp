#include "profile/item_counter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/label.hpp"
#include "profile/current_user.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

class ProfileItemCounter : public test::ProfileFixture {
 protected:
  // An object with a label and, after it, a counter of id.
  static engine::Label* Counter(ItemID id, engine::GameObject* object = nullptr) {
    if (object == nullptr) object = engine::GameObject::Create("counter");
    auto* label = object->AddComponent<engine::Label>();
    label->SetText("unset");
    object->AddComponent<ItemCounter>(id);
    return label;
  }
};

TEST_F(ProfileItemCounter, WithoutALiveProfileEveryShownCounterReadsZero) {
  engine::Label* coins = Counter(ItemID::COIN);
  engine::Label* gems = Counter(ItemID::GEM);
  EXPECT_EQ(coins->text(), "0");
  EXPECT_EQ(gems->text(), "0");
  ItemCounter::RefreshAll();
  EXPECT_EQ(coins->text(), "0");
}

TEST_F(ProfileItemCounter, TakesTheLabelOnItsObject) {
  engine::GameObject* object = engine::GameObject::Create("c");
  engine::Label* label = Counter(ItemID::COIN, object);
  const ItemCounter* counter = object->GetComponent<ItemCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->label, label);
}

TEST_F(ProfileItemCounter, ShowsTheCountWhenShownAndAfterEverySave) {
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  CurrentUser::main()->inventory[ItemID::GEM] = 12;
  engine::GameObject* object = engine::GameObject::Create("g");
  object->SetActive(false);
  engine::Label* gems = Counter(ItemID::GEM, object);
  EXPECT_EQ(gems->text(), "unset");
  object->SetActive(true);
  EXPECT_EQ(gems->text(), "12");
  (*CurrentUser::main())[ItemID::GEM] = -3;
  EXPECT_EQ(gems->text(), "-3");
}

TEST_F(ProfileItemCounter, RegistersOnceAndLeavesWhenDestroyed) {
  const std::size_t before = ItemCounter::registeredCount();
  engine::GameObject* object = engine::GameObject::Create("c");
  Counter(ItemID::COIN, object);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(ItemCounter::registeredCount(), before + 1);
  engine::GameObject::Destroy(object);
  Step();
  EXPECT_EQ(ItemCounter::registeredCount(), before);
  ItemCounter::RefreshAll();
}

TEST_F(ProfileItemCounter, ACounterWhoseLabelIsGoneDoesNothing) {
  engine::GameObject* object = engine::GameObject::Create("c");
  engine::Label* label = Counter(ItemID::COIN, object);
  engine::GameObject::Destroy(label);
  Step();
  ItemCounter::RefreshAll();
  const ItemCounter* counter = object->GetComponent<ItemCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_FALSE(counter->label.Alive());
  // Without any label at all, too.
  engine::GameObject::Create("bare")->AddComponent<ItemCounter>(ItemID::GEM);
  ItemCounter::RefreshAll();
}

}  // namespace
}  // namespace game
