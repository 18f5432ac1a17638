/*
 * Checks that initialising push messaging passes a registration token to the install attribution
 * without logging the token, and that a received message is only logged. The token and the
 * attribution are static state shared by all tests, so the fixture clears both after each one.
 */
#include "services/firebase_message.hpp"

#include <gtest/gtest.h>

#include "engine/platform/log_capture.hpp"
#include "services/install_attribution.hpp"

namespace game {
namespace {

class PushMessaging : public ::testing::Test {
 protected:
  ~PushMessaging() override {
    FirebaseMessage::SetRegistrationToken(std::nullopt);
    InstallAttribution::Reset();
  }
};

TEST_F(PushMessaging, TheRegistrationTokenGoesToTheAttributionAndStaysOutOfTheLog) {
  FirebaseMessage::SetRegistrationToken("desktop-5f0c4a1e9d");
  engine::LogCapture capture;
  FirebaseMessage message;
  message.OnInit();
  EXPECT_TRUE(message.autoInitEnabled);
  EXPECT_EQ(InstallAttribution::uninstallToken(), "desktop-5f0c4a1e9d");
  EXPECT_TRUE(capture.Contains("push messaging: initialised"));
  EXPECT_TRUE(capture.Contains("received a registration token"));
  // Only the part after "desktop-" is searched for, so a log line that drops the prefix but keeps
  // the rest is caught too.
  EXPECT_FALSE(capture.Contains("5f0c4a1e9d")) << "the token was written to the log";
}

TEST_F(PushMessaging, WithoutATokenNothingIsHandedOverAndAMessageIsOnlyLogged) {
  engine::LogCapture capture;
  FirebaseMessage message;
  message.OnInit();
  EXPECT_EQ(InstallAttribution::uninstallToken(), "");
  message.OnMessageReceived("Double coins this weekend");
  EXPECT_TRUE(capture.Contains(spdlog::level::info, "Received a new message: Double coins this weekend"));
}

}  // namespace
}  // namespace game
