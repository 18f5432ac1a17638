#include "engine/platform/content_directory.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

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
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": file is missing or unreadable";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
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
    return std::nullopt;
  }
}

}  // namespace engine
