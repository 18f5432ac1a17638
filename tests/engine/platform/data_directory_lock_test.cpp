/*
 * Checks that one holder at a time can lock a data directory, that a refused caller is told which
 * process has it, and that the lock goes when its holder is destroyed or killed. A forked child
 * plays the second process, with a pipe telling the parent when the lock has been tried.
 */
#include "engine/platform/data_directory_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

TEST(PlatformDataDirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  test::TempDir dir;
  std::string error;
  auto first = DataDirectoryLock::Acquire(dir.Path(), error);
  ASSERT_TRUE(first) << error;

  // Both attempts come from this process, so the lock has to belong to the holder object; one
  // owned by the process as a whole would let the second in.
  EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path(), error));
  EXPECT_NE(error.find("the data directory " + dir.Path().string() + " is in use by another copy of Slowshot"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;

  first.reset();
  EXPECT_TRUE(DataDirectoryLock::Acquire(dir.Path(), error)) << error;
}

// Another process holds the lock; killed, it lets go without any clean-up of its own.
TEST(PlatformDataDirectoryLock, AKilledHolderLetsGo) {
  test::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto held = DataDirectoryLock::Acquire(dir.Path(), error);
    const char answer = held ? 'y' : 'n';
    [[maybe_unused]] const ssize_t n = ::write(ready[1], &answer, 1);
    ::pause();
    // The child leaves by _exit so that it never returns into the test runner and runs the
    // remaining tests a second time.
    _exit(0);
  }
  char answer = 0;
  // Blocks until the child has tried the lock; without this wait the parent could get there first.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(answer, 'y');

  std::string error;
  EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path(), error));
  EXPECT_NE(error.find("(process " + std::to_string(child) + ")"), std::string::npos) << error;

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // waitpid has returned by now, so the child is gone and the kernel has closed its files.
  EXPECT_TRUE(DataDirectoryLock::Acquire(dir.Path(), error)) << error;
}

TEST(PlatformDataDirectoryLock, ALockFileThatIsNotAFileIsNamed) {
  test::TempDir dir;
  const auto file = dir.Path() / DataDirectoryLock::kFileName;
  // Opening a FIFO can wait for the other end, so the refusal must also come without hanging.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  std::string error;
  EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path(), error));
  EXPECT_NE(error.find(file.string() + " is not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
