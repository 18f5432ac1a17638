/*
 * Checks how the service settings are read, through one parameterised test: each case writes a
 * file, or none, into a temporary directory, reads it and compares four values and the list of
 * faults. The cases pin down the rule that an absent file or field gives defaults silently, while
 * one bad field gives a single fault line and defaults for everything, including good fields
 * beside it.
 */
#include "services/service_settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/platform/temp_dir.hpp"

namespace game {
namespace {

// The initialisers of endpoint and retry are the values expected when the file doesn't set them,
// so cases about the remote config can leave both out.
struct SettingsCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no settings file
  std::string url;
  double timeout;
  const char* fault;  // "" when the file is good; else a part of the one fault line
  std::string endpoint = "";
  double retry = 1.0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, not
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SettingsCase& c) { return out << c.name; }

class ServiceSettingsFile : public testing::TestWithParam<SettingsCase> {};

TEST_P(ServiceSettingsFile, IsReadOrGivesTheDefaultsWithOneLine) {
  const SettingsCase& c = GetParam();
  engine::test::TempDir dir;
  const auto path = dir.Path() / ServiceSettings::kFileName;
  if (c.file) dir.Write(ServiceSettings::kFileName, *c.file);
  std::vector<std::string> faults;
  const ServiceSettings read = ServiceSettings::Read(path, faults);
  EXPECT_EQ(read.remoteConfigUrl, c.url);
  EXPECT_DOUBLE_EQ(read.remoteConfigTimeoutSeconds, c.timeout);
  EXPECT_EQ(read.analyticsEndpoint, c.endpoint);
  EXPECT_DOUBLE_EQ(read.analyticsRetrySeconds, c.retry);
  if (*c.fault == '\0') {
    EXPECT_TRUE(faults.empty()) << faults.front();
  } else {
    // An assertion that ends the test here, since front() on an empty vector is undefined.
    ASSERT_EQ(faults.size(), 1u);
    // rfind from position 0 can match only at the very start, so this demands that the line begin
    // with the file's path.
    EXPECT_EQ(faults.front().rfind(path.string() + ": ", 0), 0u) << faults.front();
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
  }
}

// The name of each case becomes part of a test name, so it must be unique and hold only letters,
// digits and underscores. The cases timeout_out_of_range and analytics_endpoint_with_a_bad_url
// each pair a good address with a bad field and expect the good one to be dropped too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceSettingsFile,
    testing::Values(
        SettingsCase{"absent", std::nullopt, "", 3.0, ""},
        SettingsCase{"empty_object", "{}", "", 3.0, ""},
        SettingsCase{"url_and_timeout", R"({"remoteConfigUrl":"https://example.org/r.json","remoteConfigTimeoutSeconds":1.5})",
                     "https://example.org/r.json", 1.5, ""},
        SettingsCase{"file_url", R"({"remoteConfigUrl":"file:///srv/r.json"})", "file:///srv/r.json", 3.0, ""},
        SettingsCase{"not_json", "remoteConfigUrl=http://x", "", 3.0, "JSON"},
        SettingsCase{"url_not_text", R"({"remoteConfigUrl":42})", "", 3.0, "remoteConfigUrl"},
        SettingsCase{"other_scheme", R"({"remoteConfigUrl":"ftp://example.org/r.json"})", "", 3.0,
                     "remoteConfigUrl: \"ftp://example.org/r.json\" is no http://"},
        SettingsCase{"timeout_out_of_range", R"({"remoteConfigUrl":"http://x/r","remoteConfigTimeoutSeconds":0})", "",
                     3.0, "remoteConfigTimeoutSeconds"},
        SettingsCase{"misspelt_field", R"({"remoteConfigURL":"http://x/r"})", "", 3.0, "remoteConfigURL"},
        SettingsCase{"analytics_endpoint", R"({"analyticsEndpoint":"https://example.org/events","analyticsRetrySeconds":0.25})",
                     "", 3.0, "", "https://example.org/events", 0.25},
        SettingsCase{"retry_out_of_range", R"({"analyticsRetrySeconds":0})", "", 3.0, "analyticsRetrySeconds"},
        // Events are posted: a file address cannot take them, though the remote values may come from one.
        SettingsCase{"analytics_endpoint_file", R"({"analyticsEndpoint":"file:///tmp/events"})", "", 3.0,
                     "analyticsEndpoint: \"file:///tmp/events\" is no http:// or https:// address"},
        SettingsCase{"analytics_endpoint_with_a_bad_url", R"({"analyticsEndpoint":"http://x/e","remoteConfigUrl":"x"})",
                     "", 3.0, "remoteConfigUrl"}),
    [](const testing::TestParamInfo<SettingsCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game
