#include "engine/platform/content_directory.hpp"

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

}  // namespace engine
