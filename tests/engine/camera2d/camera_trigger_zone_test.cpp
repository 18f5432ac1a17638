/*
 * Checks when a camera trigger zone notices that the tested point has crossed its rectangle, and
 * that a crossing is reported once. The fixture builds a 2 by 2 zone centred on (10, 0) and makes
 * the hero the controller's first target, so moving objects and stepping frames drives the zone. A
 * logging subclass writes each call with its frame number into the fixture's log, which the tests
 * compare as a whole.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/camera2d/camera_fixture.hpp"
#include "engine/camera2d/camera_trigger_zone.hpp"
#include "engine/core/time.hpp"

using engine::GameObject;
using Strings = std::vector<std::string>;

namespace {

// A game zone: logs its calls with the frame they came in, and keeps the base's events.
class LoggingZone : public engine::CameraTriggerZone {
 public:
  explicit LoggingZone(Strings& log) : log_(log) {}
  void EnteredTrigger() override {
    log_.push_back("entered @" + std::to_string(engine::Time::frameCount()));
    CameraTriggerZone::EnteredTrigger();
  }
  void ExitedTrigger() override {
    log_.push_back("exited @" + std::to_string(engine::Time::frameCount()));
    CameraTriggerZone::ExitedTrigger();
  }

 private:
  Strings& log_;
};

}  // namespace

class CameraZone : public testing_support::CameraFixture {
 protected:
  CameraZone() {
    zoneObject->transform().SetLocalPosition({10, 0, 0});
    zone->SetRect({2, 2});
    controller->AddCameraTarget(hero->transform());
  }

  GameObject* zoneObject = GameObject::Create("offset zone");
  LoggingZone* zone = zoneObject->AddComponent<LoggingZone>(log);
};

TEST_F(CameraZone, TestsAtItsIntervalAndReportsEachChangeOnce) {
  int enteredEvents = 0;
  const engine::Connection counting = zone->onEntered.Connect([&enteredEvents] { ++enteredEvents; });
  Step();  // first test, outside
  hero->transform().SetLocalPosition({10, 0, 0});
  Steps(5);
  EXPECT_TRUE(log.empty());
  Step();  // 0.1 s after the first test
  // Tests fall on frames 1, 7, 13 and so on, six frames of 1/60 s apart, so a move made after
  // frame 1 goes unseen until frame 7.
  EXPECT_EQ(log, (Strings{"entered @7"}));
  EXPECT_TRUE(zone->insideTrigger());
  Steps(60);
  EXPECT_EQ(log.size(), 1u);

  hero->transform().SetLocalPosition({30, 0, 0});
  Steps(6);
  // The last test before the move was on frame 67, so the next is on 67 + 6 = 73.
  EXPECT_EQ(log, (Strings{"entered @7", "exited @73"}));
  Steps(60);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(enteredEvents, 1);
}

TEST_F(CameraZone, TestsTheMidpointOfTheCameraTargetsNotEachTarget) {
  GameObject* boss = Body("boss", {12, 0, 0});
  // The midpoint is (8 + 12) / 2 = 10, the centre of the zone, while neither target lies within
  // its span of 9 to 11.
  hero->transform().SetLocalPosition({8, 0, 0});
  controller->AddCameraTarget(boss->transform());
  Step();
  EXPECT_EQ(log, (Strings{"entered @1"}));
  // The boss alone is inside the zone, but the midpoint has left it.
  hero->transform().SetLocalPosition({0, 0, 0});
  Steps(6);
  EXPECT_EQ(log, (Strings{"entered @1", "exited @7"}));
}

TEST_F(CameraZone, WithoutTargetsTheZoneKeepsItsState) {
  hero->transform().SetLocalPosition({10, 0, 0});
  Step();
  controller->RemoveAllCameraTargets();
  // Thirty frames cover five intervals, and losing the targets must not count as an exit in any of
  // them.
  Steps(30);
  EXPECT_EQ(log, (Strings{"entered @1"}));
  EXPECT_TRUE(zone->insideTrigger());
}

TEST_F(CameraZone, IntervalAndTestedObjectCanBeChosen) {
  GameObject* scout = Body("scout", {10.5f, 0.5f, 0});
  zone->SetTestTarget(&scout->transform());
  // With a zero interval the zone tests on each frame, so the moves below show on frames 2 and 3.
  zone->SetCheckInterval(0.0f);
  Step();
  EXPECT_EQ(log, (Strings{"entered @1"}));
  scout->transform().SetLocalPosition({11.5f, 0, 0});
  Step();
  EXPECT_EQ(log, (Strings{"entered @1", "exited @2"}));
  // Edges count as inside.
  scout->transform().SetLocalPosition({11, 1, 0});
  Step();
  EXPECT_EQ(log.back(), "entered @3");
}
