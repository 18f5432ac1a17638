#include "engine/platform/content_directory.hpp"

#include <system_error>

#include "engine/platform/atomic_file.hpp"

namespace engine {

bool ContentDirectory::Set(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "content folder not found: " + folder.string();
    return false;
  }
  root() = folder;
  return true;
}

std::optional<nlohmann::json> ContentDirectory::ReadJson(const std::string& relative, std::string& error) {
  const std::filesystem::path file = Resolve(relative);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = file.string() + ": file is missing or unreadable";
    return std::nullopt;
  }
  // Only a regular file of a sane size: a FIFO would block the start, a link to a device eat memory.
  std::string content;
  if (!AtomicFile::ReadAll(file, content, error)) return std::nullopt;
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // The library reports a byte offset; people look for a line and a column.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < content.size(); ++i) {
      if (content[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error = file.string() + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
            ": not valid JSON";
  } catch (const nlohmann::json::exception& e) {
    // Parsing throws one other fault: a number beyond the double range (out_of_range 406).
    const std::string what = FaultText(e);
    error = file.string() + ": " + (e.id == 406 ? "holds a number beyond the double range (" + what + ")" : what);
  }
  return std::nullopt;
}

std::string ContentDirectory::FaultText(const nlohmann::json::exception& e) {
  std::string what = e.what();
  if (what.starts_with("[json.exception.")) {
    if (const auto bracket = what.find("] "); bracket != std::string::npos) what.erase(0, bracket + 2);
  }
  return what;
}

}  // namespace engine
