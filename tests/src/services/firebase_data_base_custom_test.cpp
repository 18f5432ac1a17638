#include "services/firebase_data_base_custom.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/platform/log_capture.hpp"
#include "profile/current_user.hpp"
#include "services/facebook_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

// Lines of the capture at info or above: what a player's log file would keep.
int KeptLines(const engine::LogCapture& capture) {
  int kept = 0;
  for (const engine::LogCapture::Line& line : capture.Lines()) kept += line.level >= spdlog::level::info ? 1 : 0;
  return kept;
}

int NotLoggedInLines(const engine::LogCapture& capture) {
  int count = 0;
  for (const engine::LogCapture::Line& line : capture.Lines())
    count += line.text == FirebaseDataBaseCustom::kNotLoggedInLine ? 1 : 0;
  return count;
}

// One save request, with the hook started or not, a login or not, a save already running or not,
// and the live profile's facebookID.
struct CloudSaveCase {
  const char* name;
  bool started;
  bool loggedIn;
  bool saveRunning;
  const char* facebookID;
  int notLoggedInLines;  // the one line a request without start or login logs
};

void PrintTo(const CloudSaveCase& c, std::ostream* os) { *os << c.name; }

class CloudSaveRequest : public test::ProfileFixture, public ::testing::WithParamInterface<CloudSaveCase> {};

TEST_P(CloudSaveRequest, StopsAtItsChecksAndLeavesTheDeviceProfileAlone) {
  const CloudSaveCase& c = GetParam();
  auto user = std::make_unique<CurrentUser>();
  user->facebookID = c.facebookID;
  user->inventory[ItemID::COIN] = 40;
  CurrentUser::SetMain(std::move(user));
  CurrentUser::main()->Save();
  const std::string storedBefore = Store().Serialize();

  FirebaseDataBaseCustom hook(nullptr);
  if (c.started) hook.OnInit("https://cloud.invalid/db");
  hook.isSaveRuning = c.saveRunning;
  FacebookManager::Instance()->IsLoggedOnFacebook = c.loggedIn;

  engine::LogCapture capture;
  hook.OnSaveData();
  EXPECT_EQ(NotLoggedInLines(capture), c.notLoggedInLines);
  EXPECT_EQ(KeptLines(capture), c.notLoggedInLines) << "a save request logged more than its one line";
  EXPECT_EQ(Store().Serialize(), storedBefore);
  EXPECT_EQ(hook.isSaveRuning, c.saveRunning);
  EXPECT_FALSE(hook.isRestoreRuning);
}

INSTANTIATE_TEST_SUITE_P(Checks, CloudSaveRequest,
                         ::testing::Values(CloudSaveCase{"NotStarted", false, false, false, "", 1},
                                           CloudSaveCase{"StartedWithoutLogin", true, false, false, "", 1},
                                           CloudSaveCase{"LoggedInButNotStarted", false, true, false, "1234", 1},
                                           CloudSaveCase{"LoggedInWithoutFacebookId", true, true, false, "", 0},
                                           CloudSaveCase{"LoggedInWhileASaveRuns", true, true, true, "1234", 0},
                                           CloudSaveCase{"LoggedInWithFacebookId", true, true, false, "1234", 0}),
                         [](const ::testing::TestParamInfo<CloudSaveCase>& p) { return std::string(p.param.name); });

using CloudSaveHook = test::ProfileFixture;

// The analytics service starts the hook it owns; the player is never logged in, so each request
// of the running game logs the line once.
TEST_F(CloudSaveHook, TheAnalyticsServiceStartsItAndEveryRequestLogsTheLineOnce) {
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  ASSERT_NE(analytics->database, nullptr);
  EXPECT_TRUE(analytics->database->isInit);
  EXPECT_EQ(analytics->database->host, analytics);
  EXPECT_FALSE(FacebookManager::Instance()->IsLoggedOnFacebook);
  engine::LogCapture capture;
  analytics->database->OnSaveData();
  analytics->database->OnSaveData();
  EXPECT_EQ(NotLoggedInLines(capture), 2);
}

}  // namespace
}  // namespace game
