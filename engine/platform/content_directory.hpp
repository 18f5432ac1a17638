#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the authored data lives; its JSON files are read with a JsonReader.
class ContentDirectory {
 public:
  // The content folder in use.
  static const std::filesystem::path& path() { return root(); }
  // Sets the folder; false with `error` ("content folder not found: ...") when it is not a folder.
  static bool Set(const std::filesystem::path& folder, std::string& error);
  // The full path of a file given relative to the content folder.
  static std::filesystem::path Resolve(const std::string& relative) { return root() / relative; }

 private:
  static std::filesystem::path& root() {
    static std::filesystem::path folder = "content";
    return folder;
  }
};

}  // namespace engine
