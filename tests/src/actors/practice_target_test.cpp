/*
 * Checks that a practice target falls to an arrow, lights up under the aim line only while
 * standing, and rises again on a suitable revive. Tests call its contact, raycast and revive
 * methods directly, after Make has run the frame in which the target joins the controller's revive
 * list.
 */
#include "actors/practice_target.hpp"

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::GameObject;

class PracticeTargets : public testing_support::EngineFixture {
 protected:
  PracticeTargets() { level = GameObject::Create("GameManager")->AddComponent<game::GameManager>(); }
  game::PracticeTarget* Make(float x) {
    game::PracticeTarget* t = game::PracticeTarget::Create(root->transform(), {x, 0.0f});
    Step();  // started: it has joined the revive list
    return t;
  }
  GameObject* root = GameObject::Create("Map");
  game::GameManager* level = nullptr;
};

TEST_F(PracticeTargets, AnArrowTipsItOverOnceAndOnlyArrowsDo) {
  game::PracticeTarget* target = Make(4.0f);
  game::PlayerStateParams order;
  target->OnContact(order);
  EXPECT_FALSE(target->isDown()) << "a path node's order is not a hit";
  game::AttackParams hit;
  target->OnContact(hit);
  // The repeated hit must not count, so hits stays at 1.
  target->OnContact(hit);
  EXPECT_TRUE(target->isDown());
  EXPECT_EQ(target->hits(), 1) << "a fallen target takes no more hits";
  Steps(40);
  EXPECT_LT(target->transform().localRotation(), -60.0f) << "it lies tipped away from the hero";
}

TEST_F(PracticeTargets, TheAimLineLightsOnlyAStandingTarget) {
  game::PracticeTarget* target = Make(4.0f);
  target->OnRaycastIn();
  EXPECT_TRUE(target->isAimed());
  target->OnRaycastOut();
  EXPECT_FALSE(target->isAimed());
  game::AttackParams hit;
  target->OnContact(hit);
  target->OnRaycastIn();
  EXPECT_FALSE(target->isAimed());
}

TEST_F(PracticeTargets, AReviveAtOrBeforeATargetStandsItUpAgain) {
  struct Case {
    float reviveX;
    bool standsUp;
  };
  // With the target at x 4, a revive at exactly 4 still raises it, while 4.01 is already past it.
  const Case cases[] = {{4.0f, true}, {1.0f, true}, {4.01f, false}};
  for (const Case& c : cases) {
    game::PracticeTarget* target = Make(4.0f);
    // Targets of earlier cases stay in the list, so this counts the new one alone; a double entry
    // would revive it twice.
    ASSERT_EQ(std::count(level->listRebornable().begin(), level->listRebornable().end(), target), 1);
    game::AttackParams hit;
    target->OnContact(hit);
    Steps(40);
    target->IReborn({c.reviveX, 0.0f, 0.0f});
    EXPECT_EQ(!target->isDown(), c.standsUp) << c.reviveX;
    if (c.standsUp) {
      EXPECT_FLOAT_EQ(target->transform().localRotation(), 0.0f) << c.reviveX;
    }
  }
}

}  // namespace
