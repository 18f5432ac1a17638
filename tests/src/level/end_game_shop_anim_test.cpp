/*
 * Takes a chest on a headless engine from Init through Start, Open and Idle to End, checking its
 * state after each phase and how often its two callbacks have run. The fixture builds the chest
 * and counts the callbacks, and the tests move time on in whole frames. One test asks for the end
 * from Idle, the other before the lid has opened.
 */
#include "level/end_game_shop_anim.hpp"

#include <gtest/gtest.h>

#include "engine/render/particle_system.hpp"
#include "support/engine_fixture.hpp"

namespace game {
namespace {

using State = EndGameShopAnim::EState;

// A chest on a headless engine that counts its two callbacks.
class ShopChest : public testing_support::EngineFixture {
 protected:
  ShopChest() {
    chest = EndGameShopAnim::Build({10.0f, -2.6f, 0.0f});
    chest->OnOpened = [this] { ++opened; };
    chest->OnCompleteAction = [this] { ++completed; };
  }
  // The added half rounds to the nearest frame at 60 a second: 0.1 s gives 6.5, cut to 6 steps.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds * 60.0f + 0.5f)); }

  EndGameShopAnim* chest = nullptr;
  int opened = 0;
  int completed = 0;
};

TEST_F(ShopChest, DropsOpensIdlesAndEndsEachCallbackOnce) {
  Seconds(1.0f);
  EXPECT_EQ(opened, 0) << "a chest not started stays shut";
  chest->Init();
  Step();
  EXPECT_EQ(chest->state(), State::Start);
  EXPECT_GT(chest->transform().position().y, -2.6f) << "it falls in from above";
  Seconds(EndGameShopAnim::kStartSeconds);
  EXPECT_EQ(chest->state(), State::Open);
  EXPECT_TRUE(chest->sparks->isPlaying()) << "the lid flies up in sparks";
  Seconds(EndGameShopAnim::kOpenSeconds);
  EXPECT_EQ(chest->state(), State::Idle);
  Seconds(3.0f);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(completed, 0) << "it idles until a screen asks for its end";
  chest->PlayEnd();
  // Asked twice on purpose: completed must still be 1 below.
  chest->PlayEnd();
  Seconds(EndGameShopAnim::kEndSeconds + 1.0f);
  EXPECT_EQ(chest->state(), State::End);
  EXPECT_EQ(chest->transform().localScale().x, 0.0f);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(ShopChest, AnEndAskedWhileTheLidOpensWaitsForItThenRuns) {
  chest->Init();
  // Asked before a single frame has run, so the request has to outlast both Start and Open.
  chest->PlayEnd();
  Seconds(EndGameShopAnim::kStartSeconds + 0.1f);
  EXPECT_EQ(chest->state(), State::Open);
  Seconds(EndGameShopAnim::kOpenSeconds + EndGameShopAnim::kEndSeconds + 0.5f);
  EXPECT_EQ(opened, 1) << "the screen still opens";
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace game
