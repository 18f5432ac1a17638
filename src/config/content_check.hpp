#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace game {

class ContentRegistry;

// Checks the content the game ships before anything uses it: every configuration file is read
// with the game's own readers, then checked across files (a group named in a list exists, every
// item a screen shows has an icon, ids are unique, every weapon and outfit is in its catalogue,
// seven gift days, missions that can be completed). The command line and the start-up use it.
class ContentCheck {
 public:
  // More checks a caller adds (other folders' content): append "file: field: what" lines to faults.
  using Extra = std::function<void(const std::filesystem::path& contentDir, std::vector<std::string>& faults)>;

  struct Result {
    std::vector<std::string> faults;  // "file: field: what is wrong", one per fault, file order
    std::string summary;              // one line saying what was checked (also when faults exist)
    // True when there is no fault.
    bool ok() const { return faults.empty(); }
  };

  // Runs one reader of `file`; a JSON value it takes for another type than it is ends up as a
  // "file: what is wrong" line in faults instead of ending the program.
  static void Guard(const std::filesystem::path& file, std::vector<std::string>& faults,
                    const std::function<void()>& read);
  // The files checked, relative to the content folder.
  static std::vector<std::string> Files();
  // Checks the content folder `contentDir` (files are named in faults by their path under it),
  // then runs `extra` checks in order. The effects, bullets and rigs read go into `loaded`
  // when it is given.
  static Result Run(const std::filesystem::path& contentDir, std::span<const Extra> extra = {},
                    ContentRegistry* loaded = nullptr);
};

}  // namespace game
