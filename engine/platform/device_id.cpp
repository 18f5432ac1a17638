/*
 * Keeps one identifier for the data directory, reading it back from its file or making it when
 * there is none to use. LoadOrCreate accepts stored text only if IsWellFormed passes it; anything
 * else must be moved aside before Generate's result takes its place. An id is returned only when
 * it was read from the file or Replace reported success.
 */
#include "engine/platform/device_id.hpp"

#include <cstdint>
#include <random>
#include <spdlog/spdlog.h>
#include <system_error>

#include "engine/platform/atomic_file.hpp"

namespace engine {

namespace {

constexpr std::size_t kHexLength = 32;

// A person may have edited the file and left a line break; that alone is no damage.
std::string_view WithoutTrailingNewline(std::string_view text) {
  // The order matters: for "\r\n" the '\n' goes first and uncovers the '\r'. Only one line break
  // is dropped, so an extra blank line still makes the text malformed.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string DeviceId::Generate() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  id.reserve(kHexLength);
  while (id.size() < kHexLength) {
    // random_device yields 32 bits a call: eight hex digits.
    std::uint32_t bits = device();
    // The lowest four bits come first, so 0x1234abcd adds "dcba4321"; four such draws fill the 32
    // characters.
    for (int i = 0; i < 8; ++i, bits >>= 4) id += kDigits[bits & 0x0F];
  }
  return id;
}

bool DeviceId::IsWellFormed(std::string_view text) {
  if (text.size() != kHexLength) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> DeviceId::LoadOrCreate(const std::filesystem::path& dataDir, std::string& error) {
  const std::filesystem::path path = dataDir / kFileName;
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present
  // and is not taken for a first run.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    std::string text;
    if (!AtomicFile::ReadAll(path, text, error)) return std::nullopt;
    const std::string_view id = WithoutTrailingNewline(text);
    if (IsWellFormed(id)) return std::string(id);

    std::string moveError;
    const auto moved = AtomicFile::MoveAside(path, "damaged", moveError);
    if (!moved) {
      error = "the device id file " + path.string() + " is damaged and " + moveError;
      return std::nullopt;
    }
    spdlog::warn("device id file {} was damaged ({} bytes); moved it to {} and made a new id", path.string(),
                 text.size(), moved->string());
  }

  std::string id = Generate();
  if (!AtomicFile::Replace(path, id + "\n", error)) return std::nullopt;
  spdlog::info("made a new device id in {}", path.string());
  return id;
}

}  // namespace engine
