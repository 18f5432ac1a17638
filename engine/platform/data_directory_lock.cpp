#include "engine/platform/data_directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/atomic_file.hpp"

namespace engine {

namespace {

// The process id the holder wrote into the lock file, as text; empty when there is none.
std::string HolderOf(const std::filesystem::path& file) {
  std::string text;
  std::string ignored;
  if (!AtomicFile::ReadAll(file, text, ignored, 32)) return {};
  std::string digits;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  return digits;
}

}  // namespace

std::optional<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path file = dir / kFileName;
  const std::string cannot = "cannot lock the data directory " + dir.string() + ": ";
  // O_NONBLOCK: whatever sits at that name (a FIFO), opening it must not wait.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = cannot + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = cannot + file.string() + " is not a regular file";
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) {
      error = cannot + std::strerror(err);
      return std::nullopt;
    }
    const std::string holder = HolderOf(file);
    error = "the data directory " + dir.string() + " is in use by another copy of Slowshot" +
            (holder.empty() ? std::string() : " (process " + holder + ")") +
            "; close it first, or choose another with --data-dir or SLOWSHOT_DATA_DIR";
    return std::nullopt;
  }
  // Only for the message above: the lock itself is the flock, which ends with the process.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return DataDirectoryLock(fd);
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
