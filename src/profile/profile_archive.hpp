#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace game {

// The profile as one file a player can keep or carry to another machine: a short header of
// "name: value" lines, a blank line, then the stored profile text byte for byte. The header says
// what the file is, its format, when it was written, the checksum of the profile text (the one the
// device store keeps beside it) and the text's length, so a damaged, cut or edited file is told
// apart from a good one before anything is installed.
//
//   Slowshot profile
//   format: 1
//   exported: 2026-12-26T16:40:05Z
//   checksum: 531504846752
//   bytes: 235
//
//   <user id="..." ...>...</user>
class ProfileArchive {
 public:
  // The first line of every profile file.
  static constexpr const char* kFirstLine = "Slowshot profile";
  // The format this game writes and the newest it reads.
  static constexpr int kFormat = 1;
  // Largest file import reads: far above any profile, small enough to refuse a wrong file at once.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
  // The profile kept aside by import is written beside the device store as
  // "<kBackupName>.backup-<UTC time>" (".1", ".2", ... added when that name is taken).
  static constexpr const char* kBackupName = "profile";

  // What a profile file holds once it has been checked.
  struct Contents {
    std::string text;        // the profile text, byte for byte
    std::string checksum;    // its checksum, as the device store keeps it
    std::string exported;    // when it was written, "YYYY-MM-DDTHH:MM:SSZ"
    std::int32_t level = 1;  // the level the profile plays next
  };

  // The file for a profile text and the checksum stored beside it, written at `exported`.
  static std::string Compose(std::string_view text, std::string_view checksum,
                             std::chrono::system_clock::time_point exported);
  // The checked contents of a profile file; nullopt with fault set to "<field>: <what is wrong>"
  // when it is not a profile file, is of a newer format, is cut short or longer than it says, its
  // checksum does not match its text, or the text is not a profile the game can read.
  static std::optional<Contents> Parse(std::string_view file, std::string& fault);

  // Writes the profile stored in `store` to `file` (temporary file, then rename). False with
  // message set to one line saying why (no stored profile, a stored one that does not read, the
  // file cannot be written); true with message naming what was written.
  static bool Export(const engine::KeyValueStore& store, const std::filesystem::path& file,
                     std::chrono::system_clock::time_point now, std::string& message);
  // How an import ended.
  enum class ImportResult {
    Imported,  // message says what was installed and where the previous profile is kept
    Refused,   // the file is not a good profile file: message is "<file>: <field>: <what is wrong>"
    Failed,    // the file could not be read, or the backup or the store not written: message says which
  };
  // Checks `file` and installs its profile in `store` (saved to disk), so the next start plays it;
  // the profile stored before is first written as a profile file in `backupDir`. Unless Imported,
  // the store and backupDir are left as they were.
  static ImportResult Import(engine::KeyValueStore& store, const std::filesystem::path& file,
                             const std::filesystem::path& backupDir, std::chrono::system_clock::time_point now,
                             std::string& message);
};

}  // namespace game
