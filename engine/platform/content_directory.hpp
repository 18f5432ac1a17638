#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the authored data lives; its JSON files are read with a JsonReader.
// The folder is looked for in this order: --content-dir, then SLOWSHOT_CONTENT_DIR, then the
// installed copy beside the executable (<executable's folder>/../share/slowshot), then the
// source tree the executable was built from.
class ContentDirectory {
 public:
  // What the search looks at; an absent or empty value is skipped.
  struct Candidates {
    std::optional<std::filesystem::path> flag;         // --content-dir
    std::optional<std::filesystem::path> environment;  // SLOWSHOT_CONTENT_DIR
    std::optional<std::filesystem::path> executableFolder;
    std::filesystem::path besideExecutable;  // relative to executableFolder
    std::filesystem::path buildTree;
  };
  enum class Source { Flag, Environment, BesideExecutable, BuildTree };
  struct Found {
    std::filesystem::path path;
    Source source = Source::BuildTree;
  };

  // The content folder in use.
  static const std::filesystem::path& path() { return root(); }
  // Sets the folder; false with `error` ("content folder not found: ...") when it is not a folder.
  static bool Set(const std::filesystem::path& folder, std::string& error);
  // The full path of a file given relative to the content folder.
  static std::filesystem::path Resolve(const std::string& relative) { return root() / relative; }
  // The first candidate in the search order. A flag or the environment is taken as given (a
  // wrong one is then reported by Set); the copy beside the executable only when it is a folder.
  static Found Find(const Candidates& candidates);
  // The folder holding this program's executable; nullopt when the system cannot tell.
  static std::optional<std::filesystem::path> ExecutableFolder();
  // A short name for where a folder came from, for logs: "--content-dir", "SLOWSHOT_CONTENT_DIR", ...
  static const char* SourceName(Source source);

 private:
  static std::filesystem::path& root() {
    static std::filesystem::path folder = "content";
    return folder;
  }
};

}  // namespace engine
