/*
 * Tests the remote configuration from parsing a document to fetching, activating and caching it,
 * against a loopback server and a temporary directory. A fetch runs on a worker thread, but its
 * values become visible only when the test's own thread calls Poll, so the tests start a fetch,
 * poll until it ends and then read the getters. A good document replaces the values and is written
 * to the cache file. A bad document or a failed fetch leaves both the active values and the cache
 * as they were, and with no cache the defaults passed to the getters hold.
 */
#include "services/firebase_remote.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/services/loopback_http_server.hpp"

namespace game {
namespace {

using Values = std::map<std::string, FirebaseRemote::Value>;
using Server = test::LoopbackHttpServer;
using std::chrono::milliseconds;

// A reply of the test server.
Server::Reply Answer(std::string body, int status = 200, milliseconds delay = milliseconds(0),
                     std::optional<std::size_t> claimedLength = std::nullopt, std::string location = "") {
  // A claimedLength larger than the body makes the server announce bytes it never sends, which is
  // how the partial_body case gets a reply that is cut short.
  return {status, std::move(body), delay, claimedLength, std::move(location)};
}

TEST(FirebaseRemote, GettersReadTheirKeysWithTheTableDefaults) {
  FirebaseRemote remote;
  EXPECT_EQ(remote.GetTimeShowInter(), 45.0f);
  EXPECT_EQ(remote.Get_Progress_revive_level_normal(), 0.5f);
  EXPECT_EQ(remote.Get_Progress_revive_level_boss(), 0.7f);
  // Whole numbers are stored as 64-bit integers and fractions as doubles, while all three getters
  // return float. The integer 20 therefore reads as 20.0f, and the double 0.9 must round to
  // exactly 0.9f.
  remote.Activate({{"time_show_inter", std::int64_t{20}},
                   {"progress_revive_level_normal", 0.25},
                   {"progress_revive_level_boss", 0.9}});
  EXPECT_EQ(remote.GetTimeShowInter(), 20.0f);
  EXPECT_EQ(remote.Get_Progress_revive_level_normal(), 0.25f);
  EXPECT_EQ(remote.Get_Progress_revive_level_boss(), 0.9f);
}

struct DocumentCase {
  const char* name;
  const char* text;
  bool accepted;
  const char* fault;  // a part of the fault when refused
};

// GoogleTest prints the parameter through this operator when a case fails, so the report shows the
// case's name.
std::ostream& operator<<(std::ostream& out, const DocumentCase& c) { return out << c.name; }

class RemoteDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(RemoteDocument, IsReadOrRefusedNamingTheKey) {
  const DocumentCase& c = GetParam();
  const FirebaseRemote remote;
  // The map starts with an entry that no document in the table contains. Its absence afterwards
  // proves that the map was replaced rather than merged into, and its survival proves that a
  // refusal left the map alone.
  Values values{{"stale", std::int64_t{7}}};
  std::string fault;
  EXPECT_EQ(remote.ParseDocument(c.text, values, fault), c.accepted) << fault;
  if (c.accepted) {
    EXPECT_TRUE(fault.empty());
    EXPECT_EQ(values.count("stale"), 0u) << "what was there before is replaced";
  } else {
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_EQ(values, (Values{{"stale", std::int64_t{7}}})) << "a refused document changes nothing";
  }
}

// The number cases mark the edges of the types. 4294967297 is 2^32 + 1 and must be accepted, so
// integers are not cut to 32 bits, while 18446744073709551615 is 2^64 - 1 and does not fit a
// signed 64-bit integer. An integer key refuses 4.5, true and "1", but a float key takes the whole
// number 1. One unknown key refuses the whole document, even when the other keys are good.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteDocument,
    testing::Values(
        DocumentCase{"empty_object", "{}", true, ""},
        DocumentCase{"every_key",
                     R"({"level_show_inter":1,"show_banner":2,"show_inter":0,"show_video":1,"android_version":12,)"
                     R"("type_update":1,"time_show_inter":30,"progress_revive_level_normal":0.4,)"
                     R"("progress_revive_level_boss":1})",
                     true, ""},
        DocumentCase{"beyond_32_bits", R"({"level_show_inter":4294967297})", true, ""},
        DocumentCase{"not_json", "<html>502 Bad Gateway</html>", false, "not JSON"},
        DocumentCase{"cut_short", R"({"level_show_inter":1,"show_ban)", false, "not JSON"},
        DocumentCase{"empty_text", "", false, "not JSON"},
        DocumentCase{"array", "[1,2]", false, "not a JSON object"},
        DocumentCase{"unknown_key", R"({"level_show_inter":1,"show_popup":1})", false, "\"show_popup\""},
        DocumentCase{"string_for_int", R"({"show_banner":"1"})", false, "\"show_banner\""},
        DocumentCase{"fraction_for_int", R"({"time_show_inter":4.5})", false, "\"time_show_inter\""},
        DocumentCase{"bool_for_int", R"({"show_video":true})", false, "\"show_video\""},
        DocumentCase{"beyond_64_bits", R"({"android_version":18446744073709551615})", false, "\"android_version\""},
        DocumentCase{"string_for_float", R"({"progress_revive_level_boss":"0.7"})", false,
                     "\"progress_revive_level_boss\""},
        DocumentCase{"null_for_float", R"({"progress_revive_level_normal":null})", false,
                     "\"progress_revive_level_normal\""}),
    [](const testing::TestParamInfo<DocumentCase>& p) { return std::string(p.param.name); });

// Polls between "frames" until the fetch has ended. The cap only keeps a broken fetch from hanging
// the test.
void PollUntilEnded(FirebaseRemote& remote) {
  // Poll returns true on the call that handles the end of the fetch, which stops the loop. With
  // 2000 rounds of 5 ms the cap is about ten seconds, far above the fixture's 300 ms timeout.
  for (int frame = 0; frame < 2000 && !remote.Poll(); ++frame) std::this_thread::sleep_for(milliseconds(5));
  EXPECT_FALSE(remote.Fetching()) << "the fetch never ended";
}

// A remote service in a temporary data directory, with a short fetch timeout.
class RemoteFetch : public testing::Test {
 protected:
  FirebaseRemote::FetchSettings Settings(const std::string& url) const {
    FirebaseRemote::FetchSettings settings;
    settings.url = url;
    settings.limits.timeout = milliseconds(300);
    settings.cacheFile = cacheFile;
    return settings;
  }
  // Starts the fetch and polls until it has ended.
  void FetchAndWait(FirebaseRemote& remote, const std::string& url) {
    remote.FetchDataAsync(Settings(url));
    PollUntilEnded(remote);
  }
  bool CacheExists() const { return std::filesystem::exists(cacheFile); }

  // The directory must be declared before cacheFile, whose initialiser asks it for its path. A
  // FirebaseRemote made in a test body is destroyed before these members, so its worker is gone
  // before the directory is.
  engine::test::TempDir dir;
  std::filesystem::path cacheFile = dir.Path() / "remote_config.json";
  engine::LogCapture log;
};

TEST_F(RemoteFetch, ActivatesAGoodDocumentAndKeepsIt) {
  const std::string body = R"({"level_show_inter":1,"progress_revive_level_boss":0.25})";
  Server server(Answer(body));
  FirebaseRemote remote;
  FetchAndWait(remote, server.Url());
  EXPECT_TRUE(remote.IsInit);
  EXPECT_EQ(remote.GetIntValue("level_show_inter", 3), 1);
  EXPECT_EQ(remote.GetFloatValue("progress_revive_level_boss", 0.7f), 0.25f);
  EXPECT_EQ(remote.GetIntValue("show_banner", 1), 1) << "keys the document leaves out read their defaults";
  EXPECT_TRUE(log.Contains("Remote data loaded and ready"));
  EXPECT_EQ(engine::test::TempDir::Read(cacheFile), body);
  // A leftover ".tmp" file beside the cache would mean that the write was not finished by moving
  // or removing it.
  EXPECT_FALSE(std::filesystem::exists(cacheFile.string() + ".tmp"));
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteFetch, ActivatesNothingBeforeAPollSeesTheEnd) {
  Server server(Answer(R"({"level_show_inter":1})"));
  FirebaseRemote remote;
  remote.FetchDataAsync(Settings(server.Url()));
  EXPECT_TRUE(remote.Fetching());
  // However long the worker has had, the values change only in Poll, on this thread.
  for (int wait = 0; wait < 400 && server.Requests() == 0; ++wait) std::this_thread::sleep_for(milliseconds(5));
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(remote.IsInit);
  EXPECT_EQ(remote.GetIntValue("level_show_inter", 3), 3);
  PollUntilEnded(remote);
  EXPECT_EQ(remote.GetIntValue("level_show_inter", 3), 1);
  // Poll reports true for one call per fetch. A caller that reacts to true therefore reacts once,
  // and later calls in the same run return false.
  EXPECT_FALSE(remote.Poll()) << "the end is handled once";
}

TEST_F(RemoteFetch, FetchesOncePerRun) {
  Server server(Answer("{}"));
  FirebaseRemote remote;
  FetchAndWait(remote, server.Url());
  // A fetch that has ended still counts as this run's fetch, so the second call starts no worker
  // and the server's count stays at one.
  remote.FetchDataAsync(Settings(server.Url()));
  EXPECT_FALSE(remote.Fetching());
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteFetch, ReadsAFileAddress) {
  const std::filesystem::path file = dir.Write("served.json", R"({"show_video":0})");
  FirebaseRemote remote;
  FetchAndWait(remote, "file://" + file.string());
  EXPECT_EQ(remote.GetIntValue("show_video", 1), 0);
}

TEST_F(RemoteFetch, RefusesAFileAddressThatIsAFifo) {
  const std::filesystem::path fifo = dir.Path() / "remote.fifo";
  // The FIFO must exist before the fetch. If it could not be made, the fetch would fail for
  // another reason and the test would say nothing about FIFOs, hence the ASSERT.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FirebaseRemote remote;
  // Opening a FIFO nobody writes would hold the worker, and the game's quit with it, for ever.
  FetchAndWait(remote, "file://" + fifo.string());
  EXPECT_FALSE(remote.IsInit);
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "is a FIFO"));
}

TEST_F(RemoteFetch, WithoutAnAddressFetchesNothingAndTheDefaultsHold) {
  FirebaseRemote remote;
  remote.FetchDataAsync(Settings(""));
  EXPECT_FALSE(remote.Fetching());
  // With no fetch started there is no end to handle, so Poll returns false however often it is
  // called. A loop waiting for true needs its own limit.
  EXPECT_FALSE(remote.Poll());
  EXPECT_FALSE(remote.IsInit);
  EXPECT_EQ(remote.GetIntValue("level_show_inter", 3), 3);
  EXPECT_FALSE(CacheExists());
}

TEST_F(RemoteFetch, GivesUpOnASlowServerAtTheTimeout) {
  // The server answers long after the 300 ms the fetch may take; its wait ends with the test.
  Server server(Answer(R"({"level_show_inter":1})", 200, std::chrono::seconds(30)));
  FirebaseRemote remote;
  FetchAndWait(remote, server.Url());
  EXPECT_FALSE(remote.IsInit);
  EXPECT_EQ(remote.GetIntValue("level_show_inter", 3), 3);
  EXPECT_TRUE(log.Contains("Fetch encountered an error."));
  EXPECT_TRUE(log.Contains("no answer within 300 ms"));
  EXPECT_FALSE(CacheExists());
}

TEST_F(RemoteFetch, QuittingDuringASlowFetchDoesNotWaitForTheServer) {
  Server server(Answer("{}", 200, std::chrono::seconds(30)));
  {
    FirebaseRemote remote;
    FirebaseRemote::FetchSettings settings = Settings(server.Url());
    // The timeout is raised from the fixture's 300 ms to 30 s so that it cannot be what ends the
    // fetch. Only the destructor, which runs at the closing brace while the fetch is still going,
    // can end it sooner.
    settings.limits.timeout = std::chrono::seconds(30);
    remote.FetchDataAsync(settings);
    EXPECT_TRUE(remote.Fetching());
  }
  // Reaching here at all is the check: the worker was canceled rather than left to its 30 s.
  EXPECT_EQ(server.Requests(), 0);
}

// One way for a fetch to fail. The size limit defaults to 1 MiB (2^20 bytes), so only a case that
// sets its own limit runs into it.
struct RefusalCase {
  const char* name;
  Server::Reply reply;
  const char* line;  // a part of the warning
  std::size_t maxBytes = std::size_t{1} << 20;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

// RemoteFetch is already a testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class RemoteRefusal : public RemoteFetch, public testing::WithParamInterface<RefusalCase> {};

// Whatever goes wrong, the cached values from an earlier run stay active and the cache stays as it was.
TEST_P(RemoteRefusal, KeepsTheCachedValues) {
  const RefusalCase& c = GetParam();
  const std::string cached = R"({"level_show_inter":2})";
  dir.Write("remote_config.json", cached);
  Server server(c.reply);
  FirebaseRemote remote;
  // The cache is loaded first, as at a normal start, which makes level_show_inter 2. The default
  // passed later is 3 and most of the refused replies carry 1, so reading 2 afterwards rules out
  // both a reset to defaults and a partial activation.
  ASSERT_TRUE(remote.UseCache(cacheFile));
  FirebaseRemote::FetchSettings settings = Settings(server.Url());
  settings.limits.maxBytes = c.maxBytes;
  remote.FetchDataAsync(settings);
  PollUntilEnded(remote);
  EXPECT_TRUE(log.Contains(spdlog::level::warn, c.line)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_TRUE(log.Contains("the cached values stay"));
  EXPECT_EQ(remote.GetIntValue("level_show_inter", 3), 2);
  EXPECT_EQ(engine::test::TempDir::Read(cacheFile), cached);
}

// The partial_body text is 21 bytes long while the server announces 400, hence "cut short after 21
// bytes". The too_large document is valid but has 38 bytes against a limit of 16. In the last case
// the server redirects to a file address, which is refused although a file address given directly
// is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteRefusal,
    testing::Values(
        RefusalCase{"garbage", Answer("<html>oops</html>"), "the document is not JSON"},
        RefusalCase{"wrong_type", Answer(R"({"level_show_inter":"1"})"), "\"level_show_inter\""},
        RefusalCase{"unknown_key", Answer(R"({"level_show_inter":1,"speed":2})"), "\"speed\""},
        RefusalCase{"partial_body", Answer(R"({"level_show_inter":1)", 200, milliseconds(0), 400), "cut short after 21 bytes"},
        RefusalCase{"server_error", Answer(R"({"level_show_inter":1})", 500), "HTTP 500"},
        RefusalCase{"too_large", Answer(R"({"level_show_inter":1,"show_banner":1})"), "larger than 16 bytes", 16},
        RefusalCase{"redirect_to_a_file",
                    Answer("", 302, milliseconds(0), std::nullopt, "file:///etc/hostname"),
                    "not supported or disabled"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

TEST_F(RemoteFetch, UsesTheCachedDocumentWhenTheServerIsGone) {
  std::string url;
  {
    Server server(Answer(R"({"level_show_inter":1})"));
    url = server.Url();
    FirebaseRemote first;
    FetchAndWait(first, url);
    ASSERT_EQ(first.GetIntValue("level_show_inter", 3), 1);
  }
  // The next run: the server has stopped, so the connection is refused.
  FirebaseRemote next;
  ASSERT_TRUE(next.UseCache(cacheFile));
  EXPECT_EQ(next.GetIntValue("level_show_inter", 3), 1);
  FetchAndWait(next, url);
  // UseCache has already set IsInit, so this shows that the failed fetch does not clear it, not
  // that the fetch worked.
  EXPECT_TRUE(next.IsInit);
  EXPECT_EQ(next.GetIntValue("level_show_inter", 3), 1);
}

struct CacheCase {
  const char* name;
  std::optional<std::string> contents;  // nullopt: no cache file
  bool used;
};

std::ostream& operator<<(std::ostream& out, const CacheCase& c) { return out << c.name; }

class RemoteCache : public RemoteFetch, public testing::WithParamInterface<CacheCase> {};

TEST_P(RemoteCache, IsUsedOnlyWhenItIsAGoodDocument) {
  const CacheCase& c = GetParam();
  if (c.contents) dir.Write("remote_config.json", *c.contents);
  FirebaseRemote remote;
  EXPECT_EQ(remote.UseCache(cacheFile), c.used);
  EXPECT_EQ(remote.IsInit, c.used);
  // Only the good document sets show_inter to 0. In the other cases the getter must return the
  // default 1, so a half-read document would be noticed.
  EXPECT_EQ(remote.GetIntValue("show_inter", 1), c.used ? 0 : 1);
  // Only a damaged cache is worth a line; an absent one is a first run.
  EXPECT_EQ(log.Contains(spdlog::level::warn, "cached document"), c.contents.has_value() && !c.used);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteCache,
                         testing::Values(CacheCase{"good", R"({"show_inter":0})", true},
                                         CacheCase{"absent", std::nullopt, false},
                                         CacheCase{"torn", R"({"show_inter":)", false},
                                         CacheCase{"wrong_type", R"({"show_inter":false})", false}),
                         [](const testing::TestParamInfo<CacheCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game
