/*
 * Checks how the data directory is chosen from an override and three environment values, and how
 * it is then made ready for writing. Resolve works from values passed in, so its tests use tables;
 * Prepare is tried on real folders. Locate joins the two and reads the process environment, which
 * is why its test sets a variable and restores it afterwards.
 */
#include "engine/platform/data_directory.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

using Source = DataDirectory::Source;

TEST(PlatformDataDirectory, ResolutionOrder) {
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> overridePath;
    DataDirectory::Environment env;
    const char* wantPath;
    Source wantSource;
  };
  // The values stand in order of precedence: the game's own variable, the XDG data home, the home
  // folder.
  const DataDirectory::Environment all{"/env/dir", "/xdg", "/home/ann"};
  // The override and the game's own variable are used as they stand. The XDG folder gets /slowshot
  // added and the home folder /.local/share/slowshot, so an empty first value with "/xdg" gives
  // "/xdg/slowshot". A relative path is accepted from the override but skipped as an XDG value.
  const Case cases[] = {
      {"override beats everything", "/flag/dir", all, "/flag/dir", Source::Override},
      {"relative override kept as given", "rel/dir", all, "rel/dir", Source::Override},
      {"empty override ignored", std::filesystem::path(), all, "/env/dir", Source::SlowshotDataDir},
      {"env beats xdg", std::nullopt, all, "/env/dir", Source::SlowshotDataDir},
      {"empty env ignored", std::nullopt, {"", "/xdg", "/home/ann"}, "/xdg/slowshot", Source::XdgDataHome},
      {"xdg beats home", std::nullopt, {std::nullopt, "/xdg", "/home/ann"}, "/xdg/slowshot", Source::XdgDataHome},
      {"relative xdg ignored", std::nullopt, {std::nullopt, "xdg/rel", "/home/ann"},
       "/home/ann/.local/share/slowshot", Source::Home},
      {"empty xdg ignored", std::nullopt, {std::nullopt, "", "/home/ann"}, "/home/ann/.local/share/slowshot",
       Source::Home},
      {"home alone", std::nullopt, {std::nullopt, std::nullopt, "/home/ann"}, "/home/ann/.local/share/slowshot",
       Source::Home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto resolved = DataDirectory::Resolve(c.overridePath, c.env, error);
    ASSERT_TRUE(resolved) << error;
    EXPECT_EQ(resolved->path, std::filesystem::path(c.wantPath));
    EXPECT_EQ(resolved->source, c.wantSource);
  }
}

TEST(PlatformDataDirectory, NoUsableHomeIsAnError) {
  // A relative home counts as unusable, like an empty or absent one, so each row runs out of
  // choices.
  const DataDirectory::Environment envs[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "relative-xdg", ""},
      {"", "", "relative-home"},
  };
  for (const auto& env : envs) {
    std::string error;
    EXPECT_FALSE(DataDirectory::Resolve(std::nullopt, env, error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
  }
}

TEST(PlatformDataDirectory, PrepareCreatesParentsAndLeavesNoProbe) {
  test::TempDir dir;
  const auto target = dir.Path() / "a" / "b" / "slowshot";
  std::string error;
  ASSERT_TRUE(DataDirectory::Prepare(target, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(target));
  // Whatever Prepare writes to try the directory must be gone when it returns.
  EXPECT_TRUE(std::filesystem::is_empty(target));

  // The second call meets a directory already in use and must leave its files alone.
  dir.Write("a/b/slowshot/keep", "mine");
  ASSERT_TRUE(DataDirectory::Prepare(target, error)) << error;
  EXPECT_EQ(test::TempDir::Read(target / "keep"), "mine");
}

TEST(PlatformDataDirectory, UnwritableDirectoryNamesThePathAndTheWayOut) {
  // Tests run as root, where permission bits stop nothing; a regular file in the way stops anyone.
  test::TempDir dir;
  dir.Write("plain-file", "x");
  // In the first case the target itself is a file; in the second a parent is, so the folder cannot
  // even be created.
  const std::filesystem::path cases[] = {dir.Path() / "plain-file", dir.Path() / "plain-file" / "slowshot"};
  for (const auto& target : cases) {
    SCOPED_TRACE(target.string());
    std::string error;
    EXPECT_FALSE(DataDirectory::Prepare(target, error));
    // rfind with position 0 matches only at the start, so this checks the prefix of the message.
    EXPECT_EQ(error.rfind("cannot write the data directory " + target.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("choose another with --data-dir or SLOWSHOT_DATA_DIR"), std::string::npos) << error;
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; a string literal
  // does.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again, since setting it to "" would not be the
  // same state.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlatformDataDirectory, LocateReadsTheRealEnvironmentAndCreatesTheDirectory) {
  test::TempDir dir;
  // Declared after dir, so the variable is restored before the scratch directory is removed.
  ScopedEnv env("SLOWSHOT_DATA_DIR", (dir.Path() / "from-env").string());
  std::string error;
  const auto fromEnv = DataDirectory::Locate(std::nullopt, error);
  ASSERT_TRUE(fromEnv) << error;
  EXPECT_EQ(fromEnv->path, dir.Path() / "from-env");
  EXPECT_EQ(fromEnv->source, Source::SlowshotDataDir);
  EXPECT_TRUE(std::filesystem::is_directory(fromEnv->path));

  dir.Write("blocked", "x");
  // SLOWSHOT_DATA_DIR is still set to a usable folder here. The override wins all the same, and
  // its failure does not fall back to the variable.
  EXPECT_FALSE(DataDirectory::Locate(dir.Path() / "blocked", error));
  EXPECT_NE(error.find((dir.Path() / "blocked").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
