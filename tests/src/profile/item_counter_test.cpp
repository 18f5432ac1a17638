/*
 * Checks that on-screen item counts follow the live profile. Assigning through the profile's index
 * operator saves, the save refreshes the registered counters, and each writes its number to the
 * label found on its own object. The registry and the current profile are static, so tests compare
 * against a starting count or install a profile first. The second fixture adds a counting time,
 * which makes a visible number move over several frames instead of jumping.
 */
#include "profile/item_counter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.hpp"
#include "engine/ui/label.hpp"
#include "profile/current_user.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

class ProfileItemCounter : public test::ProfileFixture {
 protected:
  // An object with a label and, after it, a counter of id.
  static engine::Label* Counter(ItemID id, engine::GameObject* object = nullptr) {
    // The label goes on before the counter, which looks for it on the same object. The text
    // "unset" lets a test tell a counter that has not yet written from one that wrote zero.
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
  // This writes the map directly, not through the saving operator used further down, so the 12 can
  // only appear because the object is shown.
  CurrentUser::main()->inventory[ItemID::GEM] = 12;
  engine::GameObject* object = engine::GameObject::Create("g");
  // While the object is inactive the new counter writes nothing, which keeps "unset" in place
  // until activation.
  object->SetActive(false);
  engine::Label* gems = Counter(ItemID::GEM, object);
  EXPECT_EQ(gems->text(), "unset");
  object->SetActive(true);
  EXPECT_EQ(gems->text(), "12");
  (*CurrentUser::main())[ItemID::GEM] = -3;
  EXPECT_EQ(gems->text(), "-3");
}

TEST_F(ProfileItemCounter, RegistersOnceAndLeavesWhenDestroyed) {
  // The difference is tested rather than an absolute count, since the registry is shared.
  const std::size_t before = ItemCounter::registeredCount();
  engine::GameObject* object = engine::GameObject::Create("c");
  Counter(ItemID::COIN, object);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(ItemCounter::registeredCount(), before + 1);
  engine::GameObject::Destroy(object);
  Step();
  EXPECT_EQ(ItemCounter::registeredCount(), before);
  // Refreshing after the destruction would reach the dead counter if it had stayed registered.
  ItemCounter::RefreshAll();
}

TEST_F(ProfileItemCounter, ACounterWhoseLabelIsGoneDoesNothing) {
  engine::GameObject* object = engine::GameObject::Create("c");
  engine::Label* label = Counter(ItemID::COIN, object);
  // Only the label component is destroyed; its object and the counter live on, and the counter's
  // handle then reports that the label is gone.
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

// A shown coin counter that counts over half a second, on a live profile holding 100 coins.
class CountingItemCounter : public ProfileItemCounter {
 protected:
  CountingItemCounter() {
    CurrentUser::SetMain(std::make_unique<CurrentUser>());
    CurrentUser::main()->inventory[ItemID::COIN] = 100;
    engine::GameObject* object = engine::GameObject::Create("coins");
    // Hiding the object lets countSeconds be set before the first show, which then writes 100 at
    // once.
    object->SetActive(false);
    coins = Counter(ItemID::COIN, object);
    object->GetComponent<ItemCounter>()->countSeconds = 0.5f;
    object->SetActive(true);
  }
  // The time scale is global, so it is put back here, even after a failed assertion, to keep a
  // paused clock out of later tests.
  ~CountingItemCounter() override { engine::Time::SetTimeScale(1.0f); }

  int Shown() const { return std::stoi(coins->text()); }
  // Assigning to the returned reference changes the profile and saves, which triggers the refresh.
  static CurrentUser::ItemRef Coins() { return (*CurrentUser::main())[ItemID::COIN]; }

  engine::Label* coins = nullptr;
};

TEST_F(CountingItemCounter, ShowsItsFirstCountAtOnceThenCountsToEachChange) {
  EXPECT_EQ(coins->text(), "100");
  Coins() = 160;
  EXPECT_EQ(coins->text(), "100");  // no jump
  // Half of the 30 steps leaves the number strictly between 100 and 160; the other half finishes
  // the count.
  Steps(15);
  EXPECT_GT(Shown(), 100);
  EXPECT_LT(Shown(), 160);
  Steps(15);
  EXPECT_EQ(coins->text(), "160");
}

TEST_F(CountingItemCounter, ASecondChangeCountsOnFromTheNumberOnShow) {
  Coins() = 300;
  Steps(10);
  const int midway = Shown();
  ASSERT_GT(midway, 100);
  ASSERT_LT(midway, 300);
  Coins() = 40;
  Step();
  // The new count starts from midway, not from 300 or 100. Equality is allowed because the label
  // shows whole numbers and may not change in a single frame.
  EXPECT_LE(Shown(), midway);
  EXPECT_GT(Shown(), 40);
  int previous = Shown();
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    EXPECT_LE(Shown(), previous);
    previous = Shown();
  }
  EXPECT_EQ(coins->text(), "40");
}

TEST_F(CountingItemCounter, ASaveOfAnotherItemLeavesTheCountRunning) {
  Coins() = 200;
  Steps(10);
  const int midway = Shown();
  (*CurrentUser::main())[ItemID::GEM] = 5;  // saves, and every counter refreshes
  EXPECT_EQ(Shown(), midway);
  // With the 10 earlier steps this makes 35, enough for the half second. A count restarted by the
  // gem save would have had only these 25.
  Steps(25);
  EXPECT_EQ(coins->text(), "200");
}

TEST_F(CountingItemCounter, CountsWhileTheGameIsPaused) {
  // With a scale of zero, scaled time stands still, so reaching 130 shows that the count runs on
  // unscaled time.
  engine::Time::SetTimeScale(0.0f);
  Coins() = 130;
  Steps(31);
  EXPECT_EQ(coins->text(), "130");
}

TEST_F(CountingItemCounter, AHiddenCounterJumps) {
  coins->gameObject().SetActive(false);
  Coins() = 90;
  // No step has run, so the hidden label was written directly; showing it again starts no count
  // from the old 100.
  EXPECT_EQ(coins->text(), "90");
  coins->gameObject().SetActive(true);
  EXPECT_EQ(coins->text(), "90");
}

}  // namespace
}  // namespace game
