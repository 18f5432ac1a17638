#include "engine/platform/content_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

// Points the content folder at a temporary one, then back at the shipped one.
class PlatformContentDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ContentDirectory::Set(dir.Path(), error)) << error;
  }
  void TearDown() override {
    std::string error;
    ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error);
  }

  test::TempDir dir;
};

// Every way a content file can fail to read gives one error naming the file, never an exception,
// a wait or a read without end.
TEST_F(PlatformContentDirectory, ReadJsonNamesTheFileForEveryFault) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&, const std::string&)> make;
    const char* what;
  };
  auto text = [](std::string bytes) {
    return [bytes](const test::TempDir& d, const std::string& relative) { d.Write(relative, bytes); };
  };
  const Case cases[] = {
      {"missing", [](const test::TempDir&, const std::string&) {}, "file is missing or unreadable"},
      {"syntax", text("{\n  \"a\": ,\n}"), "line 2, column 8: not valid JSON"},
      {"beyond the double range", text(R"({"x": [1, 1e400]})"), "holds a number beyond the double range"},
      {"below the double range", text(R"({"x": -2e999})"), "holds a number beyond the double range"},
      {"fifo",
       [](const test::TempDir& d, const std::string& relative) {
         ASSERT_EQ(::mkfifo((d.Path() / relative).c_str(), 0644), 0);
       },
       "is a FIFO"},
      {"link to dev zero",
       [](const test::TempDir& d, const std::string& relative) {
         std::filesystem::create_symlink("/dev/zero", d.Path() / relative);
       },
       "is a character device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string relative = std::string(c.name) + ".json";
    c.make(dir, relative);
    std::string error;
    EXPECT_FALSE(ContentDirectory::ReadJson(relative, error));
    EXPECT_EQ(error.rfind((dir.Path() / relative).string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
