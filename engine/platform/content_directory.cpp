/*
 * Chooses the folder of authored content and keeps it for the whole process. Find ranks the
 * candidates and changes nothing; Set stores a folder in the static behind root(), which path and
 * Resolve read. Until a Set succeeds, those two work from the relative default "content".
 */
#include "engine/platform/content_directory.hpp"

#include <SDL.h>

#include <system_error>

namespace engine {

namespace {

// An empty path counts as not given, so the search moves on to the next candidate.
bool Given(const std::optional<std::filesystem::path>& value) { return value && !value->empty(); }

}  // namespace

bool ContentDirectory::Set(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // With an error_code, a failed lookup reads as false instead of throwing, and root() keeps its
  // former value.
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "content folder not found: " + folder.string();
    return false;
  }
  root() = folder;
  return true;
}

ContentDirectory::Found ContentDirectory::Find(const Candidates& candidates) {
  if (Given(candidates.flag)) return {*candidates.flag, Source::Flag};
  if (Given(candidates.environment)) return {*candidates.environment, Source::Environment};
  if (Given(candidates.executableFolder) && !candidates.besideExecutable.empty()) {
    // Works on the text alone: /opt/bin joined with ../share/slowshot becomes /opt/share/slowshot.
    const std::filesystem::path installed = (*candidates.executableFolder / candidates.besideExecutable).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return {installed, Source::BesideExecutable};
  }
  return {candidates.buildTree, Source::BuildTree};
}

std::optional<std::filesystem::path> ContentDirectory::ExecutableFolder() {
  // SDL asks the system for the running executable (/proc/self/exe on Linux), so a launch
  // through a symbolic link or from any working folder still finds the real one.
  char* base = SDL_GetBasePath();
  if (base == nullptr) return std::nullopt;
  std::filesystem::path folder(base);
  // SDL hands over ownership of the string, so it is freed once folder holds a copy.
  SDL_free(base);
  return folder;
}

const char* ContentDirectory::SourceName(Source source) {
  switch (source) {
    case Source::Flag: return "--content-dir";
    case Source::Environment: return "SLOWSHOT_CONTENT_DIR";
    case Source::BesideExecutable: return "installed beside the executable";
    case Source::BuildTree: return "the source tree";
  }
  return "?";
}

}  // namespace engine
