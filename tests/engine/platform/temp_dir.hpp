#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::test {

// A fresh directory under the system temp directory, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory itself.
  const std::filesystem::path& Path() const { return path_; }
  // Writes bytes to the file at relative inside the directory (parents created); returns its path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
  // The whole file at path; fails the current test when it cannot be read.
  static std::string Read(const std::filesystem::path& path);

 private:
  std::filesystem::path path_;
};

}  // namespace engine::test
