#include "services/analytics_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/services/loopback_http_server.hpp"
#include "tests/support/wait_for.hpp"

namespace game {
namespace {

using Server = test::LoopbackHttpServer;
using std::chrono::milliseconds;

using testing_support::WaitFor;

// Event number `n` of session "s1": named "e<n>", with its number as a parameter.
AnalyticsWorker::Event Numbered(std::uint64_t n) {
  AnalyticsWorker::Event event;
  event.body = AnalyticsWorker::Body("e" + std::to_string(n), {{"n", std::to_string(n)}});
  event.time = std::chrono::system_clock::now();
  event.session = std::make_shared<const std::string>("s1");
  event.sequence = n;
  return event;
}

// Every JSON line of `file`, parsed; a line that is not JSON fails the test.
std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!nlohmann::json::accept(line)) {
      ADD_FAILURE() << file << ": not a JSON line: " << line;
      continue;
    }
    lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// The "seq" of every event of `lines`, in order.
std::vector<std::uint64_t> Sequences(const std::vector<nlohmann::json>& lines) {
  std::vector<std::uint64_t> out;
  for (const nlohmann::json& line : lines) out.push_back(line.at("seq").get<std::uint64_t>());
  return out;
}

std::vector<std::uint64_t> Range(std::uint64_t first, std::uint64_t last) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t n = first; n <= last; ++n) out.push_back(n);
  return out;
}

// A server that fails the requests `fails` picks with HTTP 503 and takes the others.
Server::Rule FailWhen(std::function<bool(int)> fails) {
  return [fails = std::move(fails)](int index, const Server::Request&) {
    Server::Reply reply;
    reply.status = fails(index) ? 503 : 200;
    reply.body = "{}";
    return reply;
  };
}

// A data directory's analytics files and a worker on them with short waits.
class AnalyticsDelivery : public ::testing::Test {
 protected:
  AnalyticsWorker::Settings Settings(const std::string& endpoint) const {
    AnalyticsWorker::Settings settings;
    settings.eventFile = dir.Path() / "analytics.jsonl";
    settings.queueFile = dir.Path() / "unsent.jsonl";
    settings.endpoint = endpoint;
    settings.deviceId = "d0";
    settings.batchSize = 4;
    settings.flushInterval = milliseconds(2);
    settings.backoffBase = milliseconds(2);
    settings.backoffMax = milliseconds(16);
    settings.postTimeout = milliseconds(5000);
    settings.quitDeadline = milliseconds(2000);
    return settings;
  }

  // The events the server took, in the order it took them (the refused requests left out).
  static std::vector<nlohmann::json> Delivered(const Server& server) {
    std::vector<nlohmann::json> events;
    for (const auto& [request, status] : server.Answered()) {
      EXPECT_EQ(request.line.rfind("POST /events ", 0), 0u) << request.line;
      if (status != 200) continue;
      const nlohmann::json body = nlohmann::json::parse(request.body);
      for (const nlohmann::json& event : body.at("events")) events.push_back(event);
    }
    return events;
  }

  // An address on which nothing listens: the server's port once it has stopped.
  static std::string DeadEndpoint() {
    Server gone(Server::Reply{});
    gone.Stop();
    return gone.Url("/events");
  }

  std::filesystem::path EventFile() const { return dir.Path() / "analytics.jsonl"; }
  std::filesystem::path QueueFile() const { return dir.Path() / "unsent.jsonl"; }

  engine::test::TempDir dir;
};

TEST_F(AnalyticsDelivery, BatchesArriveOnceEachAndInOrderWhenEveryOtherRequestFails) {
  Server server(FailWhen([](int index) { return index % 2 == 0; }));
  {
    AnalyticsWorker worker(Settings(server.Url("/events")));
    for (std::uint64_t n = 1; n <= 10; ++n) worker.Push(Numbered(n));
    ASSERT_TRUE(WaitFor([&] { return worker.counts().delivered == 10; }));
    EXPECT_GE(worker.counts().failedPosts, 3u);  // every batch was refused once
    EXPECT_EQ(worker.counts().queued, 0u);
  }
  const std::vector<nlohmann::json> delivered = Delivered(server);
  EXPECT_EQ(Sequences(delivered), Range(1, 10));
  // Batches of at most four: ten events take three accepted posts.
  EXPECT_EQ(server.Requests(), 6);
  EXPECT_TRUE(JsonLines(QueueFile()).empty());
  EXPECT_EQ(Sequences(JsonLines(EventFile())), Range(1, 10));
}

TEST_F(AnalyticsDelivery, TheQueueSurvivesARestartAndIsSentFirst) {
  {
    AnalyticsWorker worker(Settings(DeadEndpoint()));
    for (std::uint64_t n = 1; n <= 6; ++n) worker.Push(Numbered(n));
    ASSERT_TRUE(WaitFor([&] { return worker.counts().queued == 6; }));
  }
  // What quitting left is on disk, the events file has them all, and nothing was lost.
  ASSERT_EQ(Sequences(JsonLines(QueueFile())), Range(1, 6));
  ASSERT_EQ(Sequences(JsonLines(EventFile())), Range(1, 6));

  Server server(FailWhen([](int) { return false; }));
  {
    AnalyticsWorker worker(Settings(server.Url("/events")));
    worker.Push(Numbered(7));
    worker.Push(Numbered(8));
    ASSERT_TRUE(WaitFor([&] { return worker.counts().delivered == 8; }));
  }
  EXPECT_EQ(Sequences(Delivered(server)), Range(1, 8));
  EXPECT_TRUE(JsonLines(QueueFile()).empty());
}

TEST_F(AnalyticsDelivery, QuittingDeliversWhatIsLeftWhenTheEndpointAnswers) {
  Server server(FailWhen([](int) { return false; }));
  AnalyticsWorker::Settings settings = Settings(server.Url("/events"));
  settings.flushInterval = milliseconds(60000);  // nothing is written or sent before the quit
  {
    AnalyticsWorker worker(settings);
    for (std::uint64_t n = 1; n <= 9; ++n) worker.Push(Numbered(n));
  }
  EXPECT_EQ(Sequences(Delivered(server)), Range(1, 9));
  EXPECT_EQ(Sequences(JsonLines(EventFile())), Range(1, 9));
  EXPECT_TRUE(JsonLines(QueueFile()).empty());
}

// A server that takes the post and never answers holds the worker's post, not its writing: events
// sent meanwhile reach both files while the post waits, queued behind its batch.
TEST_F(AnalyticsDelivery, EventsAreWrittenWhileAPostIsHeld) {
  Server server([](int, const Server::Request&) {
    Server::Reply held;
    held.delay = std::chrono::minutes(10);  // ends when the server stops
    return held;
  });
  AnalyticsWorker::Settings settings = Settings(server.Url("/events"));
  settings.postTimeout = milliseconds(600000);
  AnalyticsWorker worker(settings);
  worker.Push(Numbered(1));
  worker.Nudge();
  // Written, so the post of event 1 starts next.
  ASSERT_TRUE(WaitFor([&] { return worker.counts().written == 1; }));
  worker.Push(Numbered(2));
  worker.Push(Numbered(3));
  ASSERT_TRUE(WaitFor([&] { return worker.counts().written == 3; }));
  EXPECT_EQ(worker.counts().delivered, 0u);
  EXPECT_EQ(Sequences(JsonLines(QueueFile())), Range(1, 3));
  server.Stop();
}

// Quitting while the server is taking a batch waits for its answer: cut off, the batch would be
// taken again by the last try.
TEST_F(AnalyticsDelivery, QuittingLetsAPostUnderWayFinish) {
  std::mutex mutex;
  std::vector<std::uint64_t> taken;
  std::atomic<bool> arrived{false};
  Server server([&](int, const Server::Request& request) {
    const nlohmann::json body = nlohmann::json::parse(request.body);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      for (const nlohmann::json& event : body.at("events")) taken.push_back(event.at("seq").get<std::uint64_t>());
    }
    arrived = true;
    Server::Reply slow;
    slow.delay = milliseconds(150);
    return slow;
  });
  {
    AnalyticsWorker worker(Settings(server.Url("/events")));
    for (std::uint64_t n = 1; n <= 3; ++n) worker.Push(Numbered(n));
    worker.Nudge();
    ASSERT_TRUE(WaitFor([&] { return arrived.load(); }));
    worker.Push(Numbered(4));
  }
  const std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(taken, Range(1, 4));
  EXPECT_TRUE(JsonLines(QueueFile()).empty());
}

TEST_F(AnalyticsDelivery, OverTheBoundTheOldestUnsentEventsAreDroppedWithALine) {
  engine::LogCapture log;
  AnalyticsWorker::Settings settings = Settings(DeadEndpoint());
  settings.maxQueued = 10;
  {
    AnalyticsWorker worker(settings);
    for (std::uint64_t n = 1; n <= 25; ++n) worker.Push(Numbered(n));
    worker.Nudge();
    ASSERT_TRUE(WaitFor([&] { return worker.counts().dropped > 0; }));
    // Over ten, the queue goes down to nine, so the file is not rewritten for every new event.
    EXPECT_EQ(worker.counts().dropped, 16u);
    EXPECT_EQ(worker.counts().queued, 9u);
  }
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "more than 10 unsent events; the 16 oldest dropped"));
  EXPECT_EQ(Sequences(JsonLines(QueueFile())), Range(17, 25));
  // The local record keeps every event.
  EXPECT_EQ(Sequences(JsonLines(EventFile())), Range(1, 25));

  // A queue already over the bound (a smaller bound this run) is cut as it loads.
  settings.maxQueued = 4;
  Server server(FailWhen([](int) { return false; }));
  settings.endpoint = server.Url("/events");
  {
    AnalyticsWorker worker(settings);
    ASSERT_TRUE(WaitFor([&] { return worker.counts().queued == 0; }));
  }
  EXPECT_EQ(Sequences(Delivered(server)), Range(22, 25));
}

TEST_F(AnalyticsDelivery, ALineTornByACrashIsLeftOutAndTheRestIsSent) {
  const std::string good1 = AnalyticsWorker::EventLine(Numbered(1), "d0");
  const std::string good2 = AnalyticsWorker::EventLine(Numbered(2), "d0");
  const std::string torn = AnalyticsWorker::EventLine(Numbered(3), "d0").substr(0, 30);
  dir.Write("unsent.jsonl", good1 + "\n" + good2 + "\n" + torn);
  engine::LogCapture log;
  Server server(FailWhen([](int) { return false; }));
  {
    AnalyticsWorker worker(Settings(server.Url("/events")));
    worker.Push(Numbered(4));
    ASSERT_TRUE(WaitFor([&] { return worker.counts().delivered == 3; }));
  }
  EXPECT_EQ(Sequences(Delivered(server)), (std::vector<std::uint64_t>{1, 2, 4}));
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "1 damaged line(s)"));
}

// When nothing may leave the machine, a live server sees no request even at quit, every event is
// still written to the events file, and none waits in the queue to be sent later.
struct SilentCase {
  const char* name;
  bool endpoint;
  bool sending;
};

std::ostream& operator<<(std::ostream& out, const SilentCase& c) { return out << c.name; }

class AnalyticsSilence : public AnalyticsDelivery, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(AnalyticsSilence, NothingIsSentAndEverythingIsWritten) {
  const SilentCase& c = GetParam();
  Server server(FailWhen([](int) { return false; }));
  {
    AnalyticsWorker worker(Settings(c.endpoint ? server.Url("/events") : ""));
    worker.SetSending(c.sending);
    EXPECT_FALSE(worker.sending());
    for (std::uint64_t n = 1; n <= 5; ++n) worker.Push(Numbered(n));
    ASSERT_TRUE(WaitFor([&] { return worker.counts().written == 5; }));
  }
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(Sequences(JsonLines(EventFile())), Range(1, 5));
  EXPECT_TRUE(JsonLines(QueueFile()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsSilence,
                         testing::Values(SilentCase{"no_endpoint", false, true}, SilentCase{"switched_off", true, false},
                                         SilentCase{"neither", false, false}),
                         [](const testing::TestParamInfo<SilentCase>& p) { return std::string(p.param.name); });

TEST_F(AnalyticsDelivery, SwitchedBackOnOnlyTheEventsAfterwardsAreSent) {
  Server server(FailWhen([](int) { return false; }));
  AnalyticsWorker worker(Settings(server.Url("/events")));
  worker.SetSending(false);
  worker.Push(Numbered(1));
  worker.Push(Numbered(2));
  ASSERT_TRUE(WaitFor([&] { return worker.counts().written == 2; }));
  worker.SetSending(true);
  worker.Push(Numbered(3));
  ASSERT_TRUE(WaitFor([&] { return worker.counts().delivered == 1; }));
  EXPECT_EQ(Sequences(Delivered(server)), (std::vector<std::uint64_t>{3}));
}

TEST(AnalyticsEventLine, CarriesTheIdSessionDeviceAndUtcTime) {
  AnalyticsWorker::Event event;
  event.body = AnalyticsWorker::Body("winrate", {{"level", "3"}, {"status", "Failed"}});
  // 2026-03-01 23:59:58.045 UTC: a local-time or second-only stamp would show.
  event.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1772409598045));
  event.session = std::make_shared<const std::string>("abc");
  event.sequence = 12;
  event.userProperties = std::make_shared<const AnalyticsWorker::Pairs>(AnalyticsWorker::Pairs{{"sign_up_method", "Google"}});
  EXPECT_EQ(AnalyticsWorker::EventLine(event, "dev"),
            R"({"id":"abc:12","session":"abc","seq":12,"device":"dev","time":"2026-03-01T23:59:58.045Z",)"
            R"("event":"winrate","parameters":{"level":"3","status":"Failed"},)"
            R"("userProperties":{"sign_up_method":"Google"}})");
}

// Text from the profile or the content goes into the line as JSON that reads back as the text,
// with every byte that starts no UTF-8 character read back as U+FFFD.
struct TextCase {
  const char* name;
  std::string text;
  std::string readBack;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

class AnalyticsText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AnalyticsText, ReadsBackAsWritten) {
  const TextCase& c = GetParam();
  AnalyticsWorker::Event event;
  event.body = AnalyticsWorker::Body(c.text, {{c.text, c.text}});
  event.session = std::make_shared<const std::string>("s");
  const std::string line = AnalyticsWorker::EventLine(event, "d");
  ASSERT_TRUE(nlohmann::json::accept(line)) << line;
  const nlohmann::json read = nlohmann::json::parse(line);
  EXPECT_EQ(read["event"], c.readBack);
  EXPECT_EQ(read["parameters"][c.readBack], c.readBack);
}

const std::string kReplacement = "\xef\xbf\xbd";

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsText,
    testing::Values(TextCase{"quote_and_backslash", "say \"hi\" \\o/", "say \"hi\" \\o/"},
                    TextCase{"control_characters", std::string("a\nb\tc\x01\x1f", 8), std::string("a\nb\tc\x01\x1f", 8)},
                    TextCase{"two_three_and_four_bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf"},
                    TextCase{"stray_bytes", "Ann\xff\xfe" "e", "Ann" + kReplacement + kReplacement + "e"},
                    TextCase{"cut_at_the_end", "caf\xc3", "caf" + kReplacement},
                    TextCase{"overlong_slash", "a\xc0\xaf", "a" + kReplacement + kReplacement},
                    TextCase{"surrogate", "\xed\xa0\x80", kReplacement + kReplacement + kReplacement},
                    TextCase{"beyond_the_last_character", "\xf4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement}),
    [](const testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game
