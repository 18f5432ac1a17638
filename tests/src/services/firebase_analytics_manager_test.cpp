#include "services/firebase_analytics_manager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/device_store.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/engine/render/temp_dir.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/wait_for.hpp"

namespace game {
namespace {

class AnalyticsFile : public testing_support::EngineFixture {
 protected:
  AnalyticsFile() : dir("analytics") { FirebaseAnalyticsManager::SetDelivery(Delivery()); }
  ~AnalyticsFile() override {
    FirebaseAnalyticsManager::SetDelivery(std::nullopt);
    FirebaseAnalyticsManager::SetPlatformStatus("Available");
    engine::DeviceStore::Get().DeleteKey(FirebaseAnalyticsManager::kSendingKey);
  }

  // The events file in the test's folder, nothing sent.
  AnalyticsWorker::Settings Delivery() const {
    AnalyticsWorker::Settings settings;
    settings.eventFile = dir.Path() / "analytics.jsonl";
    settings.deviceId = "0123456789abcdef0123456789abcdef";
    settings.flushInterval = std::chrono::milliseconds(2);
    return settings;
  }

  // Every line of the events file once the worker has written `count` events, each parsed (a
  // line that is not JSON fails the test).
  std::vector<nlohmann::json> Lines(std::size_t count) const {
    AnalyticsWorker* worker = FirebaseAnalyticsManager::Instance()->worker();
    if (worker == nullptr) {
      ADD_FAILURE() << "no worker";
      return {};
    }
    worker->Nudge();
    EXPECT_TRUE(testing_support::WaitFor([&] { return worker->counts().written >= count; }));
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir.Path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      try {
        lines.push_back(nlohmann::json::parse(line));
      } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "not a JSON line: " << line << " (" << e.what() << ")";
      }
    }
    return lines;
  }

  engine::test_support::TempDir dir;
};

// A player's name or a level's title may hold bytes that are not UTF-8; the event is still
// written, as one line of valid JSON with those bytes replaced, and the good text kept.
TEST_F(AnalyticsFile, BytesThatAreNotUtf8AreReplacedAndTheEventIsStillWritten) {
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  Step();
  const std::string bad = std::string("Ann\xff\xfe") + "e";  // two bytes no UTF-8 text holds
  const std::string cut = "caf\xc3";                         // a character cut in half
  EXPECT_NO_THROW(analytics->LogEvent("name" + bad, {{"player", bad}, {"level\xc0", cut}, {"plain", "ok"}}));
  EXPECT_NO_THROW(analytics->LogEvent("after", {{"n", "1"}}));
  const std::vector<nlohmann::json> lines = Lines(3);
  ASSERT_EQ(lines.size(), 3u);  // the start-up login, then the two
  const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
  EXPECT_EQ(lines[1]["event"], "nameAnn" + replacement + replacement + "e");
  EXPECT_EQ(lines[1]["parameters"]["player"], "Ann" + replacement + replacement + "e");
  EXPECT_EQ(lines[1]["parameters"]["level" + replacement], "caf" + replacement);
  EXPECT_EQ(lines[1]["parameters"]["plain"], "ok");
  EXPECT_EQ(lines[2]["event"], "after");
}

// The start-up sends the login with the sign-up method set and the device as the user; every line
// carries the device, one session and numbers in sending order; a property set later rides on
// the events after it only.
TEST_F(AnalyticsFile, TheStartUpLogsInAndEveryLineCarriesSessionDeviceAndTime) {
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  Step();
  EXPECT_TRUE(analytics->firebaseInitialized);
  EXPECT_EQ(analytics->dependencyStatus, "Available");
  EXPECT_EQ(analytics->userId, "0123456789abcdef0123456789abcdef");
  analytics->level_up();
  analytics->OnSetProperty("favourite_gun", "Crossbow");
  analytics->LogEvent("show_video");
  const std::vector<nlohmann::json> lines = Lines(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "login");
  EXPECT_EQ(lines[0]["parameters"], nlohmann::json::object());
  std::set<std::string> sessions;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json& line = lines[i];
    EXPECT_EQ(line["device"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(line["seq"], i + 1);
    EXPECT_EQ(line["id"], line["session"].get<std::string>() + ":" + std::to_string(i + 1));
    EXPECT_EQ(line["userProperties"]["sign_up_method"], "Google");
    const std::string time = line["time"];
    EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-26T16:27:20.123Z
    EXPECT_EQ(time.back(), 'Z') << time;
    sessions.insert(line["session"].get<std::string>());
  }
  EXPECT_EQ(sessions.size(), 1u);
  EXPECT_FALSE(lines[1]["userProperties"].contains("favourite_gun"));
  EXPECT_EQ(lines[2]["userProperties"]["favourite_gun"], "Crossbow");
}

// Without the platform's services the game plays on: nothing is sent or written, and one line
// names the status.
TEST_F(AnalyticsFile, WithThePlatformServicesUnavailableNothingIsSent) {
  FirebaseAnalyticsManager::SetPlatformStatus("UnavailableMissing");
  engine::LogCapture captured;
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  Step();
  analytics->level_up();
  analytics->winrate(2, "Completed", 0, 1.0f);
  analytics->OnSetProperty("k", "v");
  EXPECT_FALSE(analytics->firebaseInitialized);
  EXPECT_EQ(analytics->dependencyStatus, "UnavailableMissing");
  EXPECT_TRUE(analytics->sentEvents().empty());
  EXPECT_EQ(analytics->worker(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl"));
  int lines = 0;
  for (const auto& line : captured.Lines())
    if (line.level == spdlog::level::err && line.text.find("UnavailableMissing") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// The sending switch is kept in the device store, read at start and handed to the worker.
TEST_F(AnalyticsFile, TheSendingSwitchIsStoredReadAtStartAndHandedToTheWorker) {
  AnalyticsWorker::Settings settings = Delivery();
  settings.queueFile = dir.Path() / "unsent.jsonl";
  settings.endpoint = "http://127.0.0.1:9/events";  // never reached: sending stays off
  FirebaseAnalyticsManager::SetDelivery(settings);
  engine::DeviceStore::Get().SetInt(FirebaseAnalyticsManager::kSendingKey, 0);
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  Step();
  ASSERT_NE(analytics->worker(), nullptr);
  EXPECT_FALSE(analytics->sendingOn());
  EXPECT_FALSE(analytics->worker()->sending());
  analytics->SetSending(true);
  EXPECT_TRUE(analytics->worker()->sending());
  EXPECT_EQ(engine::DeviceStore::Get().GetInt(FirebaseAnalyticsManager::kSendingKey, -1), 1);
  analytics->SetSending(false);
  EXPECT_FALSE(analytics->worker()->sending());
  EXPECT_EQ(engine::DeviceStore::Get().GetInt(FirebaseAnalyticsManager::kSendingKey, -1), 0);
}

}  // namespace
}  // namespace game
