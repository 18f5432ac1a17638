/*
 * Saves, reads and sets aside whole files through POSIX calls, so that a path holds either its old
 * contents or its complete new ones. A save writes a temporary file in the same directory and
 * renames it over the target; Replace flushes the file before the rename and the directory after
 * it, while ReplaceWithoutFlush skips both and PendingFlush can do them on descriptors it holds
 * open. MoveAside and WriteAside share a helper that picks an unused, time-stamped name and does
 * not overwrite what is there. Failures come back as false or nullopt with a message in error.
 */
#include "engine/platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace engine {

namespace {

// Takes the code as a parameter because errno may change before the message is built; the text is
// copied since strerror may reuse its buffer.
std::string ErrnoText(int err) { return std::strerror(err); }

// Closes the descriptor when it goes out of scope unless Release() took it back.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Hands ownership to the caller, who can then check the result of close; the destructor sees -1
  // and does nothing.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// write may accept only part of the data: if 60 of 100 bytes go out, the next round starts at byte
// 60 with 40 left. An interrupted call is repeated. Empty contents succeed without a write, and
// err is set only on failure.
bool WriteFully(int fd, std::string_view contents, int& err) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The result has 16 characters, well inside the buffer, and sorts by time as text. It resolves
// whole seconds only, so two calls within one second give the same stamp.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames without ever replacing an existing target. Some file systems refuse RENAME_NOREPLACE;
// a hard link followed by an unlink gives the same guarantee there.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The kernel checks for the target and renames in one step, so no other process can create the
  // target in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  // These two codes mean the flag or the call is not supported; others, EEXIST among them, are
  // real answers and go to the caller.
  if (err != EINVAL && err != ENOSYS) return err;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  // After the link the file has both names. If the old one cannot be removed, the new one is taken
  // away again, and errno is saved first because that unlink can overwrite it.
  if (::unlink(from.c_str()) != 0) {
    const int unlinkErr = errno;
    ::unlink(to.c_str());
    return unlinkErr;
  }
  return 0;
}

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  // Appends to the whole name instead of replacing the extension: "a/save.json" becomes
  // "a/save.json.tmp". Staying in the same directory keeps both names on one file system, which
  // rename needs.
  tmp += ".tmp";
  return tmp;
}

namespace {

// Writes the temporary file and renames it over path; flushes the temporary file first when asked.
bool WriteAndRename(const std::filesystem::path& path, std::string_view contents, bool flushFirst,
                    std::string& error) {
  const std::filesystem::path tmp = AtomicFile::TempPathFor(path);
  const std::string what = "cannot save " + path.string() + ": ";

  // O_TRUNC empties a temporary file left over from an interrupted save, so its old bytes cannot
  // end up behind the new ones.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = what + "cannot create the temporary file " + tmp.string() + ": " + ErrnoText(errno);
    return false;
  }
  FdCloser closer(fd);
  // Up to the rename the target has not been touched, so giving up means only closing and removing
  // the temporary file.
  auto fail = [&](const std::string& step, int err) {
    ::close(closer.Release());
    ::unlink(tmp.c_str());
    error = what + step + ": " + ErrnoText(err);
    return false;
  };

  int err = 0;
  if (!WriteFully(fd, contents, err)) return fail("cannot write " + tmp.string(), err);
  // The data must reach the disk before the rename does; otherwise a power cut could leave the
  // final name on an empty or partial file.
  if (flushFirst && ::fsync(fd) != 0) return fail("cannot flush " + tmp.string() + " to disk", errno);
  // close can report a write error that was held back until now, so its result counts. Release
  // comes first to keep the destructor from closing the same number again, and fail is not used
  // because the descriptor is already gone.
  if (::close(closer.Release()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    error = what + "cannot close " + tmp.string() + ": " + ErrnoText(err);
    return false;
  }
  // rename swaps the name in one step: someone opening the path gets the old file or the new one,
  // never a mixture.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    error = what + "cannot rename " + tmp.string() + " over it: " + ErrnoText(err);
    return false;
  }
  return true;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  // A bare name such as "save.json" has an empty parent path, which open would reject; its
  // directory is the current one.
  return dir.empty() ? std::filesystem::path(".") : dir;
}

}  // namespace

bool AtomicFile::Replace(const std::filesystem::path& path, std::string_view contents, std::string& error) {
  if (!WriteAndRename(path, contents, true, error)) return false;
  const std::string what = "cannot save " + path.string() + ": ";
  // Without this the rename itself may not survive a power cut.
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on false no longer means the old contents are still there: the new file is in place,
  // and only its survival of a power cut is in doubt.
  if (dirFd < 0) {
    error = what + "written, but cannot open its directory to flush it: " + ErrnoText(errno);
    return false;
  }
  FdCloser dirCloser(dirFd);
  if (::fsync(dirFd) != 0) {
    error = what + "written, but cannot flush its directory: " + ErrnoText(errno);
    return false;
  }
  return true;
}

bool AtomicFile::ReplaceWithoutFlush(const std::filesystem::path& path, std::string_view contents,
                                     std::string& error) {
  // Other processes still see a whole file at every moment; what is missing is the guarantee after
  // a power cut.
  return WriteAndRename(path, contents, false, error);
}

std::optional<AtomicFile::PendingFlush> AtomicFile::PendingFlush::Open(const std::filesystem::path& path,
                                                                        std::string& error) {
  // Reading rights are enough for fsync. The descriptor stays with the file opened here, so if the
  // path is replaced later, Flush still works on this one.
  const int fileFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fileFd < 0) {
    error = "cannot open " + path.string() + " to flush it to disk: " + ErrnoText(errno);
    return std::nullopt;
  }
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // No PendingFlush owns the file's descriptor yet, so this exit has to close it by hand.
  if (dirFd < 0) {
    error = "cannot open the directory of " + path.string() + " to flush it to disk: " + ErrnoText(errno);
    ::close(fileFd);
    return std::nullopt;
  }
  return PendingFlush(path, fileFd, dirFd);
}

AtomicFile::PendingFlush::PendingFlush(std::filesystem::path path, int fileFd, int dirFd)
    : path_(std::move(path)), fileFd_(fileFd), dirFd_(dirFd) {}

// The source is left with -1 in both descriptors, so its destructor closes nothing and each
// descriptor keeps a single owner.
AtomicFile::PendingFlush::PendingFlush(PendingFlush&& other) noexcept
    : path_(std::move(other.path_)), fileFd_(std::exchange(other.fileFd_, -1)), dirFd_(std::exchange(other.dirFd_, -1)) {}

AtomicFile::PendingFlush& AtomicFile::PendingFlush::operator=(PendingFlush&& other) noexcept {
  // Moving onto itself would otherwise close the descriptors and lose them. For another object,
  // Close first gives up the ones held so far, which would leak if simply overwritten.
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    fileFd_ = std::exchange(other.fileFd_, -1);
    dirFd_ = std::exchange(other.dirFd_, -1);
  }
  return *this;
}

AtomicFile::PendingFlush::~PendingFlush() { Close(); }

// Resets each descriptor to -1 as it closes it, so a repeated call does nothing.
void AtomicFile::PendingFlush::Close() {
  if (fileFd_ >= 0) ::close(std::exchange(fileFd_, -1));
  if (dirFd_ >= 0) ::close(std::exchange(dirFd_, -1));
}

// Flushes the contents before the directory entry that names them. Both descriptors stay open
// afterwards, so a call can be repeated; on a moved-from object it fails with a message.
bool AtomicFile::PendingFlush::Flush(std::string& error) {
  if (fileFd_ < 0 || dirFd_ < 0) {
    error = "cannot flush " + path_.string() + " to disk: it is not open";
    return false;
  }
  if (::fsync(fileFd_) != 0) {
    error = "cannot flush " + path_.string() + " to disk: " + ErrnoText(errno);
    return false;
  }
  if (::fsync(dirFd_) != 0) {
    error = "cannot flush the directory of " + path_.string() + " to disk: " + ErrnoText(errno);
    return false;
  }
  return true;
}

namespace {

// What a path that is not a regular file holds, for error messages.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

std::string NotRegular(const std::filesystem::path& path, mode_t mode) {
  return path.string() + ": is " + std::string(KindOf(mode)) + ", not a regular file";
}

std::string TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
  return path.string() + ": holds more than " + std::to_string(maxBytes) + " bytes, the most it may hold";
}

}  // namespace

bool AtomicFile::IsAbsentOrRegular(const std::filesystem::path& path, std::string& error) {
  struct stat st {};
  // stat follows links, so a link to a regular file passes. A failing stat also gives true, and
  // error is written only when the answer is false.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  error = NotRegular(path, st.st_mode);
  return false;
}

// On failure out is empty, never partly filled. The limit is inclusive: with maxBytes 10, a file
// of 10 bytes is read and one of 11 is refused.
bool AtomicFile::ReadAll(const std::filesystem::path& path, std::string& out, std::string& error,
                         std::size_t maxBytes) {
  out.clear();
  // Looked at before opening: opening a FIFO waits for a writer, and a socket cannot be opened.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    error = "cannot open " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  if (!S_ISREG(before.st_mode)) {
    error = NotRegular(path, before.st_mode);
    return false;
  }
  // O_NONBLOCK in case the path was swapped for a FIFO since; it changes nothing for a file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  FdCloser closer(fd);
  struct stat opened {};
  // Asks the descriptor rather than the path, so the answer is about the very file that will be
  // read.
  if (::fstat(fd, &opened) != 0) {
    error = "cannot read " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  if (!S_ISREG(opened.st_mode)) {
    error = NotRegular(path, opened.st_mode);
    return false;
  }
  if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
    error = TooLarge(path, maxBytes);
    return false;
  }
  // Reserved only after the size check, so a huge file cannot cause a huge allocation. The size is
  // just a hint; reading goes on until read returns 0.
  out.reserve(static_cast<std::size_t>(opened.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot read " + path.string() + ": " + ErrnoText(errno);
      out.clear();
      return false;
    }
    if (n == 0) break;
    // The size checked above can be out of date (a file still growing, or one that reports none).
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = TooLarge(path, maxBytes);
      out.clear();
      return false;
    }
    // With a limit of 10, a file that reports 0 bytes but delivers 11 passes the first size check
    // and is stopped just above, before anything is appended.
    out.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& path,
                                                           std::string_view reason, std::string& error) {
  return MoveAside(path, reason, std::chrono::system_clock::now(), error);
}

namespace {

// Renames `from` to the first free name of "<named>.<reason>-<stamp>", "...<stamp>.1", ... Returns
// the name taken; nullopt with the errno and the name last tried on failure.
std::optional<std::filesystem::path> RenameToFreeName(const std::filesystem::path& from,
                                                      const std::filesystem::path& named, std::string_view reason,
                                                      std::chrono::system_clock::time_point now, int& err,
                                                      std::filesystem::path& tried) {
  // The name is built from `named`, not `from`, so a temporary file can take a name derived from
  // the real one. For "save.json" and reason "old" the tries are "save.json.old-<stamp>", then the
  // same with ".1", ".2" and so on.
  std::string base = named.string();
  base.append(".").append(reason).append("-").append(UtcStamp(now));
  // A bound keeps a broken file system from spinning here forever.
  constexpr int kMaxAttempts = 10000;
  for (int counter = 0; counter < kMaxAttempts; ++counter) {
    tried = counter > 0 ? base + "." + std::to_string(counter) : base;
    err = RenameNoReplace(from, tried);
    if (err == 0) return tried;
    // Only a taken name is worth another try; a different error would most likely repeat for each
    // name.
    if (err != EEXIST) return std::nullopt;
  }
  // err is still EEXIST here, which is how callers tell that the names ran out; tried goes back to
  // the plain name for their message.
  tried = base;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& path,
                                                           std::string_view reason,
                                                           std::chrono::system_clock::time_point now,
                                                           std::string& error) {
  int err = 0;
  std::filesystem::path tried;
  // The file is both the source and the model for the new name, so it stays in its directory.
  if (auto moved = RenameToFreeName(path, path, reason, now, err, tried)) return moved;
  if (err == EEXIST) {
    error = "cannot move " + path.string() + " aside: every name beside " + tried.string() + " is taken";
  } else {
    error = "cannot move " + path.string() + " aside to " + tried.string() + ": " + ErrnoText(err);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> AtomicFile::WriteAside(const std::filesystem::path& path,
                                                            std::string_view reason, std::string_view contents,
                                                            std::string& error) {
  return WriteAside(path, reason, std::chrono::system_clock::now(), contents, error);
}

std::optional<std::filesystem::path> AtomicFile::WriteAside(const std::filesystem::path& path,
                                                            std::string_view reason,
                                                            std::chrono::system_clock::time_point now,
                                                            std::string_view contents, std::string& error) {
  const std::string what = "cannot keep a copy beside " + path.string() + ": ";
  // Written under a temporary name first, so the copy appears whole or not at all. The name is
  // fixed, like TempPathFor's: one process at a time works in a data directory.
  const std::string tmp = path.string() + "." + std::string(reason) + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = what + "cannot create " + tmp + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  FdCloser closer(fd);
  // Used before and after the descriptor has been released, hence the check on held: after the
  // close step there is nothing left to close, only the temporary file to remove.
  auto fail = [&](const std::string& step, int err) -> std::optional<std::filesystem::path> {
    const int held = closer.Release();
    if (held >= 0) ::close(held);
    ::unlink(tmp.c_str());
    error = what + step + ": " + ErrnoText(err);
    return std::nullopt;
  };
  int err = 0;
  if (!WriteFully(fd, contents, err)) return fail("cannot write " + tmp, err);
  // As in a normal save, the contents are flushed before the copy gets its final name.
  if (::fsync(fd) != 0) return fail("cannot flush " + tmp + " to disk", errno);
  if (::close(closer.Release()) != 0) return fail("cannot close " + tmp, errno);
  std::filesystem::path tried;
  // Moves the temporary file but names it after path, so ".tmp" does not show in the kept name,
  // and an earlier copy with the same stamp stays untouched.
  auto kept = RenameToFreeName(tmp, path, reason, now, err, tried);
  if (!kept) return fail(err == EEXIST ? "every name beside " + tried.string() + " is taken"
                                       : "cannot rename " + tmp + " to " + tried.string(),
                         err);
  // The copy matters only if it survives a power cut, which needs its directory flushed too.
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return kept;
}

}  // namespace engine
