#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class CurrentUser;

// Storing the profile in the device store as XML text with an integrity checksum beside it.
class UserUtils {
 public:
  // Device store key of the profile's XML text.
  static constexpr const char* kProfileKey = "currentUser";
  // Device store key of the checksum of that text, as decimal text.
  static constexpr const char* kChecksumKey = "currentUser@";
  // Copies of stored profiles that could not be read are kept in the data directory as
  // "<kDamagedCopyName>.damaged-<UTC time>" (".1", ".2", ... added when that name is taken).
  static constexpr const char* kDamagedCopyName = "currentUser.xml";

  // The integrity checksum of text as decimal text: a double-precision sum over the bytes of
  // per-byte terms mixing, in 32-bit arithmetic, the position, the byte and the byte before it.
  static std::string CheckSum(std::string_view text);

  // Stores the profile's text under "currentUser" and its checksum under "currentUser@", then saves
  // the device store to disk (failures are logged by the store). While a damaged stored profile
  // could not be copied aside (see ReadProfileFromDevice) the copy is tried first, and the two keys
  // are left as they are until it is made.
  static void WriteProfileOnDevice(const CurrentUser& user);
  // The stored profile with its countdowns registered; a fresh one (not registered) when there is
  // none. A stored text whose checksum does not match, that is not XML or misses required parts
  // also gives a fresh profile: the old text and checksum are copied to a new dated file in the data
  // directory (every copy is kept; see kDamagedCopyName) and one warning line names it. When that
  // copy cannot be written (a full disk), one error line says so and the stored profile is never
  // replaced or removed while the copy is missing.
  static std::unique_ptr<CurrentUser> ReadProfileFromDevice();
  // A cloud record: the profile it holds (a fresh one when the checksum does not match or it does
  // not read) when its level is above the live profile's (1 without one); null otherwise. Its
  // countdowns are registered only once it is made live (CurrentUser::SetMain).
  static std::unique_ptr<CurrentUser> ReadProfileFromDatabase(std::string_view xml, std::string_view checkSum);
  // Deletes "currentUser" and "currentUser@" and saves the device store (not while a damaged stored
  // profile waits for its copy, as for WriteProfileOnDevice).
  static void RemoveProfileFromDevice();

  // The folder of the installed device store file (the data directory); nullopt for the in-memory store.
  static std::optional<std::filesystem::path> DataDirectory();
  // The device identifier: the one kept in the data directory (engine::DeviceId), or one made for
  // this process when there is no data directory; the override when one is set.
  static std::string DeviceIdentifier();
  // Makes DeviceIdentifier() return id (nullopt: back to the device's). For tests.
  static void OverrideDeviceIdentifier(std::optional<std::string> id);
};

}  // namespace game
