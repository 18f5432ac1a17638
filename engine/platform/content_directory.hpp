#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Where the authored data lives, and reading its JSON files with errors that name the file.
class ContentDirectory {
 public:
  // The content folder in use.
  static const std::filesystem::path& path() { return root(); }
  // Sets the folder; false with `error` ("content folder not found: ...") when it is not a folder.
  static bool Set(const std::filesystem::path& folder, std::string& error);
  // The full path of a file given relative to the content folder.
  static std::filesystem::path Resolve(const std::string& relative) { return root() / relative; }
  // Parses a JSON file of the content folder; nullopt with `error` as "<path>: <what is wrong>"
  // (missing file, or the line and column of a syntax error).
  static std::optional<nlohmann::json> ReadJson(const std::string& relative, std::string& error);
  // The JSON library's message for e without its "[json.exception.type_error.302] " tag.
  static std::string FaultText(const nlohmann::json::exception& e);

 private:
  static std::filesystem::path& root() {
    static std::filesystem::path folder = "content";
    return folder;
  }
};

}  // namespace engine
