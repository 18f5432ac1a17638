#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

// Frees an SDL_Surface when its owner goes.
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// The game's two faces (DejaVu Sans, DejaVu Sans Bold) opened through SDL_ttf from one
// directory, with an open font kept per (style, pixel size, outline). Pixel sizes are the
// em size SDL_ttf is asked for; the line box is a little taller (about 1.16x for DejaVu).
// Needs no SDL subsystem; holds one TTF_Init for as long as it is loaded. Not thread-safe.
class FontLibrary {
 public:
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
  static constexpr const char* kRegularFile = "DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;
  // Open fonts kept before the least recently used one is closed.
  static constexpr std::size_t kMaxOpenFonts = 24;
  // The largest font file read (DejaVu Sans is under 1 MiB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

  // Remembers the directory to load from; nothing is read until Load().
  explicit FontLibrary(std::string directory = kDefaultDirectory);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Reads both font files (regular files of at most kMaxFileBytes; a pipe or device there is
  // refused, never waited on). When one face is missing or broken the other draws its text too,
  // with a warning naming the file; false with `error` naming the regular face's file and the fix
  // when neither can be used.
  bool Load(std::string& error);
  // True after a successful Load().
  bool IsLoaded() const { return loaded_; }
  // The directory given at construction.
  const std::string& Directory() const { return directory_; }
  // Full path of a face's file inside Directory().
  std::string PathFor(FontStyle style) const;

  // Outline thickness in pixels used around text of `pixelSize` (at least 1).
  static int OutlineWidthFor(int pixelSize);
  // Size of `text` on one line in pixels, without outline; absent when not loaded or SDL_ttf fails.
  std::optional<PixelSize> Measure(const std::string& text, FontStyle style, int pixelSize);
  // Renders `text` anti-aliased (ARGB, transparent background) in `color`, with an outline of
  // OutlineWidthFor(pixelSize) in `outline` when its alpha is above 0 (the surface grows by
  // twice that). Caller owns the surface; null when not loaded, the text is empty or SDL_ttf fails.
  SurfacePtr Render(const std::string& text, FontStyle style, int pixelSize, Color color, Color outline);

  // Fonts open right now (for tests and diagnostics).
  std::size_t OpenFontCount() const { return fonts_.size(); }

 private:
  struct OpenFont {
    FontStyle style;
    int pixelSize;
    int outline;
    TTF_Font* font;
    std::uint64_t lastUse;
  };

  // Reads one face's file into its bytes and checks that SDL_ttf can open it; false with `error`.
  bool ReadFace(FontStyle style, std::string& error);
  // The cached font for the key, opening it (and closing the stalest) as needed; null on failure.
  TTF_Font* Acquire(FontStyle style, int pixelSize, int outline);
  void CloseAll();

  std::string directory_;
  std::vector<unsigned char> regularData_;
  std::vector<unsigned char> boldData_;
  std::vector<OpenFont> fonts_;
  std::uint64_t useCounter_ = 0;
  bool loaded_ = false;
  bool ttfInitialised_ = false;
};

}  // namespace engine
