#include "core/shipped_content.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/content_directory.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace game {
namespace {

using nlohmann::json;

// Checks copies of the shipped content with one file changed; puts the shipped content back after.
class CoreShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error)) << error;
  }
  void TearDown() override {
    std::string error;
    engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error);
    ShippedContent::CheckAndLoad(SLOWSHOT_TEST_CONTENT_DIR);
  }

  static ContentCheck::Result CheckWith(const std::string& relative, const std::function<void(json&)>& change) {
    engine::test::TempDir copy;
    const std::filesystem::path dir = copy.Path() / "content";
    std::filesystem::copy(SLOWSHOT_TEST_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    std::ifstream in(dir / relative);
    json doc = json::parse(in);
    change(doc);
    copy.Write(std::filesystem::path("content") / relative, doc.dump(2));
    std::string error;
    EXPECT_TRUE(engine::ContentDirectory::Set(dir, error)) << error;
    return ShippedContent::CheckAndLoad(dir);
  }
};

TEST_F(CoreShippedContent, TheShippedContentPasses) {
  const ContentCheck::Result result = ShippedContent::CheckAndLoad(SLOWSHOT_TEST_CONTENT_DIR);
  EXPECT_TRUE(result.ok()) << (result.faults.empty() ? "" : result.faults[0]);
}

// Values of another type than a reader takes are faults naming the file, never an abort.
TEST_F(CoreShippedContent, AValueOfTheWrongTypeIsAFaultNamingItsFile) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(json&)> change;
  };
  const Case cases[] = {
      {"a chapter's name is a number", "levels/chapters.json", [](json& j) { j["chapters"][0]["name"] = 1; }},
      {"a chapter is null", "levels/chapters.json", [](json& j) { j["chapters"] = json::array({nullptr}); }},
      {"a chapter's icon is a list", "levels/chapters.json", [](json& j) { j["chapters"][0]["icon"] = json::array(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentCheck::Result result;
    ASSERT_NO_THROW(result = CheckWith(c.file, c.change));
    EXPECT_FALSE(result.ok());
    bool named = false;
    for (const std::string& fault : result.faults) named = named || fault.starts_with(std::string(c.file) + ": ");
    EXPECT_TRUE(named) << (result.faults.empty() ? "no fault" : result.faults[0]);
  }
}

}  // namespace
}  // namespace game
