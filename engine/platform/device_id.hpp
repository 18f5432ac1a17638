#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device identifier: 128 random bits as 32 lowercase hex characters, made once and kept in
// the file "device-id" in the data directory.
class DeviceId {
 public:
  // The file name inside the data directory.
  static constexpr const char* kFileName = "device-id";

  // The id kept in dataDir, making and saving one the first time. A damaged file is moved aside
  // (logged) and replaced by a fresh id. nullopt with error when the file cannot be read or written.
  static std::optional<std::string> LoadOrCreate(const std::filesystem::path& dataDir, std::string& error);
  // A fresh random id from std::random_device.
  static std::string Generate();
  // True for exactly 32 characters of 0-9 and a-f.
  static bool IsWellFormed(std::string_view text);
};

}  // namespace engine
