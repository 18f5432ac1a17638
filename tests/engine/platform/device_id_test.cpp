/*
 * Checks that a data directory gets one random id, kept in a file and returned unchanged on later
 * calls. A file that does not hold a well-formed id is moved aside with its bytes intact, a
 * warning names where it went, and a new id takes its place. A directory that cannot be used gives
 * an error naming the id file.
 */
#include "engine/platform/device_id.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

// Matches on the start of the name alone, because the rest varies from one move to the next.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    if (item.path().filename().string().rfind("device-id.damaged-", 0) == 0) found.push_back(item.path());
  }
  return found;
}

TEST(PlatformDeviceId, MadeOnceThenReadBack) {
  test::TempDir dir;
  std::string error;
  const auto first = DeviceId::LoadOrCreate(dir.Path(), error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(DeviceId::IsWellFormed(*first)) << *first;
  // The stored form ends with a newline that the returned id does not have.
  EXPECT_EQ(test::TempDir::Read(dir.Path() / "device-id"), *first + "\n");

  const auto second = DeviceId::LoadOrCreate(dir.Path(), error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(*second, *first);
  EXPECT_TRUE(MovedAside(dir.Path()).empty());
}

TEST(PlatformDeviceId, EachDeviceGetsItsOwnId) {
  test::TempDir a;
  test::TempDir b;
  std::string error;
  const auto idA = DeviceId::LoadOrCreate(a.Path(), error);
  const auto idB = DeviceId::LoadOrCreate(b.Path(), error);
  ASSERT_TRUE(idA && idB) << error;
  EXPECT_NE(*idA, *idB);
}

TEST(PlatformDeviceId, HandWrittenIdWithoutNewlineIsKept) {
  test::TempDir dir;
  dir.Write("device-id", "0123456789abcdef0123456789abcdef");
  std::string error;
  // The result is an optional, so an absent id would compare unequal here and fail as well.
  EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path(), error), "0123456789abcdef0123456789abcdef");
}

TEST(PlatformDeviceId, DamagedFileIsMovedAsideAndReplaced) {
  // Each row breaks one rule: 16 or 33 digits instead of 32, upper case, a "g" among 32
  // characters, or a space before the newline. The binary row gives its length, as its first byte
  // is NUL and would otherwise end the string.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"too short", "0123456789abcdef\n"},
      {"too long", "0123456789abcdef0123456789abcdef0\n"},
      {"uppercase", "0123456789ABCDEF0123456789ABCDEF\n"},
      {"not hex", "0123456789abcdefg123456789abcdef\n"},
      {"trailing space", "0123456789abcdef0123456789abcdef \n"},
      {"binary", std::string("\0\xff\x01", 3)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    dir.Write("device-id", bytes);
    // Has to exist before the call, or the warning would be missed.
    LogCapture capture;
    std::string error;
    const auto id = DeviceId::LoadOrCreate(dir.Path(), error);
    ASSERT_TRUE(id) << error;
    EXPECT_TRUE(DeviceId::IsWellFormed(*id)) << *id;
    EXPECT_EQ(test::TempDir::Read(dir.Path() / "device-id"), *id + "\n");

    const auto moved = MovedAside(dir.Path());
    // Stops the test here on any other count, as moved[0] is read next.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(test::TempDir::Read(moved[0]), bytes);
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, moved[0].string()));
    // The replacement must be as lasting as a first id: loading again returns it and makes no
    // other.
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path(), error), id);
  }
}

TEST(PlatformDeviceId, UnwritableDataDirectoryIsAnError) {
  test::TempDir dir;
  // A regular file in place of the directory blocks every user, even root, whom permission bits
  // would not stop.
  const auto file = dir.Write("not-a-dir", "x");
  std::string error;
  EXPECT_FALSE(DeviceId::LoadOrCreate(file, error));
  EXPECT_NE(error.find((file / "device-id").string()), std::string::npos) << error;
}

TEST(PlatformDeviceId, GeneratedIdsAreWellFormedAndDiffer) {
  const std::string a = DeviceId::Generate();
  const std::string b = DeviceId::Generate();
  EXPECT_TRUE(DeviceId::IsWellFormed(a)) << a;
  EXPECT_TRUE(DeviceId::IsWellFormed(b)) << b;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine
