#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file writes that a crash or power cut cannot tear, and moving a damaged file out of the way.
class AtomicFile {
 public:
  // The temporary file Replace writes before renaming: "<path>.tmp" in the same directory.
  static std::filesystem::path TempPathFor(const std::filesystem::path& path);

  // Writes contents to path through TempPathFor(path) (write, fsync, rename, fsync of the directory).
  // On failure returns false, sets error (naming the path), leaves any old file as it was and removes
  // the temporary file if this call created it.
  static bool Replace(const std::filesystem::path& path, std::string_view contents, std::string& error);

  // Writes contents to path through TempPathFor(path) (write, rename) without waiting for the disk.
  // A process killed at any moment leaves the old file or the new one; a power cut before the file
  // is flushed (PendingFlush) may lose the new contents (file systems that order a rename after the
  // data it replaces with, such as ext4 by default, keep the old or the new file then too).
  // On failure as Replace.
  static bool ReplaceWithoutFlush(const std::filesystem::path& path, std::string_view contents, std::string& error);

  // A file and its directory held open, so that what the path holds now can be flushed to disk
  // later, from any thread, even after the path has been replaced again. Move-only.
  class PendingFlush {
   public:
    // Opens path and its directory; nullopt with error naming the path.
    static std::optional<PendingFlush> Open(const std::filesystem::path& path, std::string& error);
    PendingFlush(PendingFlush&& other) noexcept;
    PendingFlush& operator=(PendingFlush&& other) noexcept;
    PendingFlush(const PendingFlush&) = delete;
    PendingFlush& operator=(const PendingFlush&) = delete;
    ~PendingFlush();
    // fsync of the file, then of the directory (which makes the rename that put it there durable);
    // false with error naming the path.
    bool Flush(std::string& error);

   private:
    PendingFlush(std::filesystem::path path, int fileFd, int dirFd);
    void Close();
    std::filesystem::path path_;
    int fileFd_ = -1;
    int dirFd_ = -1;
  };

  // The most ReadAll takes unless told otherwise: 64 MiB.
  static constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;
  // Reads the whole file into out when it is a regular file (a link to one is followed) of at most
  // maxBytes; false with error naming the path and what is there instead (a FIFO, a device, a
  // folder, a file too large). Never blocks on a FIFO or reads a device.
  static bool ReadAll(const std::filesystem::path& path, std::string& out, std::string& error,
                      std::size_t maxBytes = kDefaultReadLimit);

  // True when path holds nothing or a regular file (a link to one counts), so that opening it to
  // append can neither wait (a FIFO) nor write into a device; else false with error
  // "<path>: is a FIFO, not a regular file".
  static bool IsAbsentOrRegular(const std::filesystem::path& path, std::string& error);

  // Renames path to "<name>.<reason>-<UTC time>" beside it (adding ".1", ".2", ... when that name is
  // taken; never replaces an existing file) and returns the new path; nullopt with error on failure.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason,
                                                        std::string& error);
  // The same with the time given, so callers can choose it.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason,
                                                        std::chrono::system_clock::time_point now,
                                                        std::string& error);

  // Writes contents, flushed to disk, to a new file named as MoveAside would name path: never
  // replaces an existing file, so every copy written this way is kept. The copy is written first as
  // "<path>.<reason>.tmp". Returns the new file's path; nullopt with error naming the path on
  // failure (the temporary file is removed then, unless something other than a file was there).
  static std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& path, std::string_view reason,
                                                         std::string_view contents, std::string& error);
  // The same with the time given.
  static std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& path, std::string_view reason,
                                                         std::chrono::system_clock::time_point now,
                                                         std::string_view contents, std::string& error);
};

}  // namespace engine
