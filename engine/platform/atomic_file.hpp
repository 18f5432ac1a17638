#pragma once

#include <chrono>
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

  // Reads the whole file into out; false with error naming the path when it cannot be read.
  static bool ReadAll(const std::filesystem::path& path, std::string& out, std::string& error);

  // Renames path to "<name>.<reason>-<UTC time>" beside it (adding ".1", ".2", ... when that name is
  // taken; never replaces an existing file) and returns the new path; nullopt with error on failure.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason,
                                                        std::string& error);
  // The same with the time given, so callers can choose it.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason,
                                                        std::chrono::system_clock::time_point now,
                                                        std::string& error);
};

}  // namespace engine
