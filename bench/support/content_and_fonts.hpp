#pragma once

#include <string>

#include "core/content_registry.hpp"

namespace bench {

// The shipped content checked, loaded and installed, and the game's fonts, so labels are measured
// as in a window; for one benchmark. Quietens the game's log to warnings.
class ContentAndFonts {
 public:
  ContentAndFonts();
  // Uninstalls the fonts; the content goes with the registry.
  ~ContentAndFonts();
  ContentAndFonts(const ContentAndFonts&) = delete;
  ContentAndFonts& operator=(const ContentAndFonts&) = delete;
  // Empty when ready; else why not.
  const std::string& error() const { return error_; }

 private:
  game::ContentRegistry content_;
  std::string error_;
};

}  // namespace bench
