/*
 * Picks the directory for the game's stored data and finds out by trying whether it can be
 * written. Locate runs the whole sequence: ReadEnvironment copies the variables, Resolve chooses
 * from them without touching the disk, and Prepare creates the directory and writes a probe. The
 * first source that applies is final: when Prepare fails, Locate returns the error and does not
 * fall back to the next source.
 */
#include "engine/platform/data_directory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::optional<std::string> NonEmpty(const std::optional<std::string>& value) {
  if (value && !value->empty()) return value;
  return std::nullopt;
}

std::optional<std::string> GetEnv(const char* name) {
  // Copied into a string before returning, since a later change to the environment may invalidate
  // the pointer.
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string CannotWrite(const std::filesystem::path& dir, const std::string& reason) {
  return "cannot write the data directory " + dir.string() + ": " + reason +
         "; choose another with --data-dir or SLOWSHOT_DATA_DIR";
}

}  // namespace

std::optional<DataDirectory::Resolved> DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& overridePath, const Environment& env, std::string& error) {
  if (overridePath && !overridePath->empty()) return Resolved{*overridePath, Source::Override};
  if (const auto dir = NonEmpty(env.slowshotDataDir)) return Resolved{*dir, Source::SlowshotDataDir};
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  if (const auto xdg = NonEmpty(env.xdgDataHome); xdg && std::filesystem::path(*xdg).is_absolute()) {
    // XDG_DATA_HOME=/data gives /data/slowshot; the two overrides above are used as they stand,
    // with nothing appended.
    return Resolved{std::filesystem::path(*xdg) / "slowshot", Source::XdgDataHome};
  }
  // A relative HOME is refused because the data would then move with the working directory.
  if (const auto home = NonEmpty(env.home); home && std::filesystem::path(*home).is_absolute()) {
    return Resolved{std::filesystem::path(*home) / ".local" / "share" / "slowshot", Source::Home};
  }
  error = "no data directory: HOME is not set to an absolute path; choose one with --data-dir or SLOWSHOT_DATA_DIR";
  return std::nullopt;
}

DataDirectory::Environment DataDirectory::ReadEnvironment() {
  return Environment{GetEnv("SLOWSHOT_DATA_DIR"), GetEnv("XDG_DATA_HOME"), GetEnv("HOME")};
}

bool DataDirectory::Prepare(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  // A directory that already exists is not an error here.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = CannotWrite(dir, ec.message());
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    error = CannotWrite(dir, "it is not a directory");
    return false;
  }
  // Permission bits alone do not tell (root ignores them, read-only mounts ignore them), so try it.
  const std::filesystem::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
  // O_TRUNC lets a probe left behind by a killed process with the same id be reused.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = CannotWrite(dir, std::strerror(errno));
    return false;
  }
  const bool wrote = ::write(fd, "x", 1) == 1;
  // Saved now because close and unlink may overwrite errno.
  const int writeErr = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote) {
    error = CannotWrite(dir, std::strerror(writeErr));
    return false;
  }
  return true;
}

std::optional<DataDirectory::Resolved> DataDirectory::Locate(
    const std::optional<std::filesystem::path>& overridePath, std::string& error) {
  auto resolved = Resolve(overridePath, ReadEnvironment(), error);
  // Prepare runs only after Resolve succeeds, so error describes the step that failed.
  if (!resolved || !Prepare(resolved->path, error)) return std::nullopt;
  return resolved;
}

const char* DataDirectory::SourceName(Source source) {
  switch (source) {
    case Source::Override: return "--data-dir";
    case Source::SlowshotDataDir: return "SLOWSHOT_DATA_DIR";
    case Source::XdgDataHome: return "XDG_DATA_HOME";
    case Source::Home: return "HOME";
  }
  return "?";
}

}  // namespace engine
