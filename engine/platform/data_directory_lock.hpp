#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// One copy of the game at a time in a data directory: a lock (flock) on the file kFileName in it,
// held from Acquire() until the holder is destroyed or the process ends, however it ends. The
// file keeps the holder's process id so that a second copy can say who holds it. Move-only.
class DataDirectoryLock {
 public:
  // The lock file in the data directory.
  static constexpr const char* kFileName = "slowshot.lock";

  // Takes the lock on dir (which must exist) without waiting. nullopt with error when another
  // process holds it ("the data directory DIR is in use by another copy of Slowshot (process N)...")
  // or the lock file cannot be made.
  static std::optional<DataDirectoryLock> Acquire(const std::filesystem::path& dir, std::string& error);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  // Releases the lock (the file stays).
  ~DataDirectoryLock();

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
