#pragma once

#include <memory>
#include <string>

#include "engine/render/draw_list.hpp"
#include "engine/render/font_library.hpp"

namespace engine {

// The font library labels measure their text with (to align, shrink, cut or wrap it). Share
// the one the render backend draws with, so measured and drawn widths agree. Without a loaded
// library labels still lay out, with an estimate of the glyph widths (headless runs).
class UiFonts {
 public:
  // Average DejaVu Sans advance as a fraction of the em size, used when no library is loaded.
  static constexpr float kEstimatedAdvance = 0.6f;
  // Height of one text line as a fraction of the em size (DejaVu's ascent plus descent).
  static constexpr float kLineHeight = 1.17f;

  // Shares `fonts` for measuring; null (or an unloaded library) means estimates.
  static void Install(std::shared_ptr<FontLibrary> fonts);
  // Makes a library for `directory`, loads it and installs it; false with the library's error
  // (which names the missing or broken file) and nothing installed when it cannot load.
  static bool Load(const std::string& directory, std::string& error);
  // The installed library when it is loaded, else nullptr.
  static FontLibrary* library();
  // Width in pixels of `text` on one line at `pixelSize` (estimated without a loaded library).
  static float MeasureWidth(const std::string& text, FontStyle style, int pixelSize);
  // Number of UTF-8 code points in `text`.
  static int CodePoints(const std::string& text);
};

}  // namespace engine
