#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace fuzz {

// Feeds arbitrary bytes to one reader of outside data, through the very function the game reads
// that file with: the device store, the stored profile, the services' settings, the remote
// configuration document, a profile file brought in by import and each kind of content file. The fuzz programs and the regression
// replay of the test program share it, so a saved input replays exactly as it was found. A reader
// that needs its neighbours (a rig and its skeleton, the bullets and the physics layers) finds
// them in a scratch copy of the shipped content; the bytes replace one file of that copy.
class ReaderFuzz {
 public:
  // An input the shipped content gives for a target, named after the file it came from.
  struct Seed {
    std::string name;
    std::string bytes;
  };

  // Every target's name, in the order the fuzz script runs them.
  static std::vector<std::string> Targets();
  // True when `target` is one of Targets().
  static bool Known(std::string_view target);

  // Prepares `target` with a scratch copy of the content folder `shippedContent` (made under the
  // system's temporary folder, removed by the destructor).
  ReaderFuzz(std::string target, const std::filesystem::path& shippedContent);
  // Removes the scratch folder.
  ~ReaderFuzz();
  ReaderFuzz(const ReaderFuzz&) = delete;
  ReaderFuzz& operator=(const ReaderFuzz&) = delete;

  // Reads `bytes` as the target's file; nullopt when the reader behaved, else what it gave the
  // game that the game cannot use. Crashes and sanitizer reports end the process as they would
  // end the game.
  std::optional<std::string> Feed(std::span<const std::uint8_t> bytes);
  // The inputs the shipped content and the game's own writers give this target: its seed corpus.
  std::vector<Seed> Seeds() const;

 private:
  std::optional<std::string> FeedStore(std::string_view bytes);
  std::optional<std::string> FeedProfile(std::string_view bytes);
  std::optional<std::string> FeedImport(std::string_view bytes);
  std::optional<std::string> FeedRemote(std::string_view bytes);
  std::optional<std::string> FeedSettings(std::string_view bytes);
  std::optional<std::string> FeedContent(std::string_view bytes);
  // The file of the scratch copy that a content input replaces, and the input without the byte
  // that chose it (targets of several files spend the first byte choosing one).
  std::string ChooseFile(std::string_view& bytes) const;
  void Write(const std::string& relative, std::string_view bytes) const;

  std::string target_;
  std::filesystem::path shipped_;
  std::filesystem::path scratch_;
  std::unique_ptr<engine::Engine> engine_;  // for the targets whose profile is a game object
};

}  // namespace fuzz
