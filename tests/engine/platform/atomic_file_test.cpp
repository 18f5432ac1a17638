/*
 * Exercises replacing a file through a temporary one beside it, setting a file or a copy of its
 * text aside under a timestamped name, reading up to a limit, and flushing a file held open. Each
 * test works in its own scratch directory. Failures come back as a false result plus text in
 * error, which has to name the path concerned. Beyond the result itself, the tests look for
 * leftovers, since a temporary file that survives a call counts as a failure.
 */
#include "engine/platform/atomic_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

TEST(PlatformAtomicFile, ReplaceWritesTheWholeContentsOverTheOldFile) {
  test::TempDir dir;
  const auto path = dir.Write("f", "old contents that are longer");
  std::string error;
  // The explicit length 9 (3 + 1 + 5) keeps the embedded NUL; built from the bare literal, the
  // string would end after "new". The old text is 28 bytes, so writing over it without truncating
  // would leave a tail that the next check catches.
  ASSERT_TRUE(AtomicFile::Replace(path, std::string("new\0bytes", 9), error)) << error;
  EXPECT_EQ(test::TempDir::Read(path), std::string("new\0bytes", 9));
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(path)));
}

TEST(PlatformAtomicFile, ReplaceOverwritesAStaleTemporaryFile) {
  test::TempDir dir;
  const auto path = dir.Path() / "f";
  // The leftover must sit exactly where Replace puts its temporary file. If TempPathFor ever gives
  // another name, change this one too, or the test passes without meeting the stale file.
  dir.Write("f.tmp", "left by a crash");
  std::string error;
  ASSERT_TRUE(AtomicFile::Replace(path, "fresh", error)) << error;
  EXPECT_EQ(test::TempDir::Read(path), "fresh");
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(path)));
}

TEST(PlatformAtomicFile, MoveAsideAddsACounterInsteadOfReplacing) {
  test::TempDir dir;
  const auto path = dir.Path() / "store.json";
  // 2024-03-05 06:07:08 UTC, the same instant for every move so their names collide.
  const auto when = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{6} +
                    std::chrono::minutes{7} + std::chrono::seconds{8};
  const std::string base = (dir.Path() / "store.json.unreadable-20240305T060708Z").string();
  // The first move gets the plain name; the counter starts at .1 only once that name is taken.
  const std::string expected[] = {base, base + ".1", base + ".2"};
  for (int i = 0; i < 3; ++i) {
    // The move in the previous round took store.json away, so each round writes it anew. The
    // number in the text shows later which copy landed under which name.
    dir.Write("store.json", "copy " + std::to_string(i));
    std::string error;
    const auto moved = AtomicFile::MoveAside(path, "unreadable", when, error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(moved->string(), expected[i]);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // Read back only after all three moves, so that a later move overwriting an earlier copy would
  // show.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(test::TempDir::Read(expected[i]), "copy " + std::to_string(i));
}

TEST(PlatformAtomicFile, WriteAsideKeepsEveryCopyAndNeverReplacesWhatIsThere) {
  test::TempDir dir;
  const auto path = dir.Write("currentUser.xml", "live");
  const auto when = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5};
  const std::string base = (dir.Path() / "currentUser.xml.damaged-20240305T000000Z").string();
  // The first name is taken by a folder, which stays.
  std::filesystem::create_directory(base);
  // Counting starts at 1 because the folder holds the plain name: "copy 1" goes to .1 and "copy 3"
  // to .3.
  for (int i = 1; i <= 3; ++i) {
    std::string error;
    const auto kept = AtomicFile::WriteAside(path, "damaged", when, "copy " + std::to_string(i), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->string(), base + "." + std::to_string(i));
  }
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(test::TempDir::Read(base + "." + std::to_string(i)), "copy " + std::to_string(i));
  EXPECT_TRUE(std::filesystem::is_directory(base));
  // The kept text comes from the argument, not from the live file, which must stay as it was.
  EXPECT_EQ(test::TempDir::Read(path), "live");
  // The temporary name carries the label but no timestamp.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "currentUser.xml.damaged.tmp"));
}

TEST(PlatformAtomicFile, WriteAsideOnAFullDeviceFailsAndLeavesNothing) {
  // Writes to /dev/full fail with the "no space" error, which gives a full disk without filling
  // one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test::TempDir dir;
  const auto path = dir.Path() / "currentUser.xml";
  const auto tmp = dir.Path() / "currentUser.xml.damaged.tmp";
  // With the link standing at the temporary name, the text written there goes to the full device.
  // The name must match the one WriteAside uses, or the write would succeed.
  std::filesystem::create_symlink("/dev/full", tmp);
  std::string error;
  // No currentUser.xml was created: the error has to name that path even though no such file
  // exists.
  EXPECT_FALSE(AtomicFile::WriteAside(path, "damaged", "text", error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  // An empty directory means that the planted link is gone as well as any partial copy.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(PlatformAtomicFile, ReadAllStopsAtItsLimit) {
  test::TempDir dir;
  const auto path = dir.Write("f", std::string(100, 'x'));
  std::string out;
  std::string error;
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail a limit of 99.
  EXPECT_TRUE(AtomicFile::ReadAll(path, out, error, 100)) << error;
  EXPECT_EQ(out.size(), 100u);
  EXPECT_FALSE(AtomicFile::ReadAll(path, out, error, 99));
  EXPECT_NE(error.find("more than 99 bytes"), std::string::npos) << error;
  // out still held the 100 bytes of the call before, so this shows that a failed read clears it.
  EXPECT_TRUE(out.empty());
  // A file that reports no size is held to the limit while it is read.
  if (std::filesystem::exists("/proc/self/maps")) {
    // Files under /proc report size 0, so a check of the size alone would let this one through.
    EXPECT_FALSE(AtomicFile::ReadAll("/proc/self/maps", out, error, 10));
    EXPECT_NE(error.find("more than 10 bytes"), std::string::npos) << error;
  }
}

TEST(PlatformAtomicFile, MoveAsideOfAMissingFileFailsNamingIt) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(AtomicFile::MoveAside(dir.Path() / "absent", "unreadable", error));
  EXPECT_NE(error.find((dir.Path() / "absent").string()), std::string::npos) << error;
}

TEST(PlatformAtomicFile, ReplaceWithoutFlushWritesTheWholeContentsAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  const auto path = dir.Write("f", "old contents that are longer");
  dir.Write("f.tmp", "left by a crash");
  std::string error;
  ASSERT_TRUE(AtomicFile::ReplaceWithoutFlush(path, std::string("new\0bytes", 9), error)) << error;
  EXPECT_EQ(test::TempDir::Read(path), std::string("new\0bytes", 9));
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(path)));
}

TEST(PlatformAtomicFile, ReplaceWithoutFlushFailsNamingThePathAndKeepsTheOldFile) {
  test::TempDir dir;
  const auto path = dir.Write("f", "old");
  // The link makes the write of the temporary file fail, so the call has to give up before it
  // touches the old file.
  std::filesystem::create_symlink("/dev/full", AtomicFile::TempPathFor(path));
  std::string error;
  EXPECT_FALSE(AtomicFile::ReplaceWithoutFlush(path, "new", error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_EQ(test::TempDir::Read(path), "old");
  // symlink_status looks at the link itself, so a link left behind is found whether or not its
  // target exists.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(AtomicFile::TempPathFor(path))));
}

TEST(PlatformAtomicFile, PendingFlushFlushesWhatThePathHeldWhenOpened) {
  test::TempDir dir;
  const auto path = dir.Write("f", "first");
  std::string error;
  auto pending = AtomicFile::PendingFlush::Open(path, error);
  ASSERT_TRUE(pending) << error;
  // Replaced in between: the held file is the old one, and flushing it still works.
  ASSERT_TRUE(AtomicFile::ReplaceWithoutFlush(path, "second", error)) << error;
  // The replacement gave the path a new file; the handle still refers to the one holding "first".
  EXPECT_TRUE(pending->Flush(error)) << error;
  auto moved = std::move(*pending);
  EXPECT_TRUE(moved.Flush(error)) << error;
  // The move handed the open file to moved. The emptied object must report failure instead of
  // claiming a flush that did not happen.
  EXPECT_FALSE(pending->Flush(error));
  EXPECT_EQ(test::TempDir::Read(path), "second");
}

TEST(PlatformAtomicFile, PendingFlushOfAMissingFileFailsNamingIt) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(AtomicFile::PendingFlush::Open(dir.Path() / "absent", error));
  EXPECT_NE(error.find((dir.Path() / "absent").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
