/*
 * Checks which content folder is chosen when several are on offer: the command-line flag, then the
 * environment, then the copy installed beside the executable, then the build tree. The fixture
 * lays out small prefixes on disk, and one table runs through the order, each row giving the
 * inputs, the expected path and the expected source.
 */
#include "engine/platform/content_directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

using ContentSource = ContentDirectory::Source;

// An installed layout in a scratch prefix: prefix/bin holds the executable, prefix/share/slowshot
// the content; a second prefix has a bin folder and no content.
class PlatformContentDirectory : public ::testing::Test {
 protected:
  // The "file" prefix has a regular file where the content folder would be, so a search that
  // merely asks whether the path exists would wrongly accept it.
  PlatformContentDirectory() {
    dir_.Write("installed/bin/slowshot", "");
    dir_.Write("installed/share/slowshot/physics.json", "{}");
    dir_.Write("bare/bin/slowshot", "");
    dir_.Write("file/share/slowshot", "not a folder");
    dir_.Write("file/bin/slowshot", "");
  }
  std::filesystem::path Bin(const char* prefix) const { return dir_.Path() / prefix / "bin"; }
  std::filesystem::path Installed() const { return dir_.Path() / "installed" / "share" / "slowshot"; }

  test::TempDir dir_;
};

TEST_F(PlatformContentDirectory, SearchOrder) {
  // An absent optional means the source was not given; an empty path means it was given but blank.
  // Both fall through to the next source.
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> flag;
    std::optional<std::filesystem::path> environment;
    std::optional<std::filesystem::path> executableFolder;
    std::filesystem::path wantPath;
    ContentSource wantSource;
  };
  // Nothing creates this folder, nor /flag and /env: those three are taken as given, and only the
  // installed copy has to be found on disk.
  const std::filesystem::path tree = "/src/slowshot/content";
  const Case cases[] = {
      {"the flag beats everything", "/flag", "/env", Bin("installed"), "/flag", ContentSource::Flag},
      {"an empty flag is skipped", std::filesystem::path(), "/env", Bin("installed"), "/env", ContentSource::Environment},
      {"the environment beats the installed copy", std::nullopt, "/env", Bin("installed"), "/env",
       ContentSource::Environment},
      {"the installed copy beats the build tree", std::nullopt, std::nullopt, Bin("installed"), Installed(),
       ContentSource::BesideExecutable},
      {"an empty environment is skipped", std::nullopt, std::filesystem::path(), Bin("installed"), Installed(),
       ContentSource::BesideExecutable},
      {"a trailing slash on the executable's folder", std::nullopt, std::nullopt, Bin("installed") / "", Installed(),
       ContentSource::BesideExecutable},
      {"no installed copy: the build tree", std::nullopt, std::nullopt, Bin("bare"), tree, ContentSource::BuildTree},
      {"a file where the copy would be: the build tree", std::nullopt, std::nullopt, Bin("file"), tree,
       ContentSource::BuildTree},
      {"executable's folder unknown: the build tree", std::nullopt, std::nullopt, std::nullopt, tree,
       ContentSource::BuildTree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The relative part is applied to the executable's folder, so installed/bin leads to
    // installed/share/slowshot. Paths compare by their text, so the result must come back without
    // the ".." to equal Installed().
    const ContentDirectory::Found found =
        ContentDirectory::Find({c.flag, c.environment, c.executableFolder, "../share/slowshot", tree});
    EXPECT_EQ(found.path, c.wantPath);
    EXPECT_EQ(found.source, c.wantSource);
  }
}

}  // namespace
}  // namespace engine
