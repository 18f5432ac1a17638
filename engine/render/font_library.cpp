#include "engine/render/font_library.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/platform/atomic_file.hpp"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// What to tell a player whose font folder lacks the face or holds something else there.
constexpr const char* kFix = "install fonts-dejavu-core or set SLOWSHOT_FONT_DIR";

}  // namespace

FontLibrary::FontLibrary(std::string directory) : directory_(std::move(directory)) {}

FontLibrary::~FontLibrary() {
  CloseAll();
  if (ttfInitialised_) TTF_Quit();
}

std::string FontLibrary::PathFor(FontStyle style) const {
  return (std::filesystem::path(directory_) / (style == FontStyle::Bold ? kBoldFile : kRegularFile)).string();
}

bool FontLibrary::ReadFace(FontStyle style, std::string& error) {
  const std::string path = PathFor(style);
  std::string bytes;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    error = "font not found: " + path + " (" + kFix + ")";
    return false;
  }
  // A pipe there would hold the start for ever and a link to a device would never end: the font is
  // read as every file is, a regular file of bounded size or nothing.
  if (!AtomicFile::ReadAll(path, bytes, error, kMaxFileBytes)) {
    error = "font unreadable: " + error + " (" + kFix + ")";
    return false;
  }
  std::vector<unsigned char>& data = style == FontStyle::Bold ? boldData_ : regularData_;
  data.assign(bytes.begin(), bytes.end());
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* probe = rw != nullptr ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
  if (probe == nullptr) {
    error = "font unusable: " + path + " (" + TTF_GetError() + "; " + kFix + ")";
    data.clear();
    return false;
  }
  TTF_CloseFont(probe);
  return true;
}

bool FontLibrary::Load(std::string& error) {
  if (loaded_) return true;
  // SDL_ttf counts its init calls, so holding one per library is safe alongside other users.
  if (!ttfInitialised_) {
    if (TTF_Init() != 0) {
      error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ttfInitialised_ = true;
  }
  std::string regularFault;
  std::string boldFault;
  const bool regular = ReadFace(FontStyle::Regular, regularFault);
  const bool bold = ReadFace(FontStyle::Bold, boldFault);
  if (!regular && !bold) {
    error = regularFault;
    return false;
  }
  // One good face draws both: bold text set in the regular face (or the other way round) still reads.
  if (!regular) {
    regularData_ = boldData_;
    spdlog::warn("{}; drawing its text with {}", regularFault, PathFor(FontStyle::Bold));
  } else if (!bold) {
    boldData_ = regularData_;
    spdlog::warn("{}; drawing its text with {}", boldFault, PathFor(FontStyle::Regular));
  }
  loaded_ = true;
  return true;
}

int FontLibrary::OutlineWidthFor(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 14.0))); }

TTF_Font* FontLibrary::Acquire(FontStyle style, int pixelSize, int outline) {
  if (!loaded_) return nullptr;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  ++useCounter_;
  for (OpenFont& f : fonts_) {
    if (f.style == style && f.pixelSize == pixelSize && f.outline == outline) {
      f.lastUse = useCounter_;
      return f.font;
    }
  }
  if (fonts_.size() >= kMaxOpenFonts) {
    auto stalest = std::min_element(fonts_.begin(), fonts_.end(),
                                    [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
    TTF_CloseFont(stalest->font);
    fonts_.erase(stalest);
  }
  const std::vector<unsigned char>& data = style == FontStyle::Bold ? boldData_ : regularData_;
  // The bytes stay owned by this library and outlive every font opened from them.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (rw == nullptr) return nullptr;
  TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
  if (font == nullptr) return nullptr;
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_.push_back({style, pixelSize, outline, font, useCounter_});
  return font;
}

void FontLibrary::CloseAll() {
  for (const OpenFont& f : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

std::optional<PixelSize> FontLibrary::Measure(const std::string& text, FontStyle style, int pixelSize) {
  TTF_Font* font = Acquire(style, pixelSize, 0);
  if (font == nullptr) return std::nullopt;
  PixelSize size;
  if (TTF_SizeUTF8(font, text.c_str(), &size.width, &size.height) != 0) return std::nullopt;
  return size;
}

SurfacePtr FontLibrary::Render(const std::string& text, FontStyle style, int pixelSize, Color color, Color outline) {
  if (text.empty()) return nullptr;
  TTF_Font* font = Acquire(style, pixelSize, 0);
  if (font == nullptr) return nullptr;
  SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(color)));
  if (!glyphs || outline.A8() == 0) return glyphs;

  const int width = OutlineWidthFor(pixelSize);
  TTF_Font* outlined = Acquire(style, pixelSize, width);
  if (outlined == nullptr) return glyphs;
  SurfacePtr back(TTF_RenderUTF8_Blended(outlined, text.c_str(), ToSdl(outline)));
  if (!back) return glyphs;
  // The outlined run is 2*width larger each way; the plain glyphs sit centred on it.
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{width, width, glyphs->w, glyphs->h};
  if (SDL_BlitSurface(glyphs.get(), nullptr, back.get(), &at) != 0) return glyphs;
  return back;
}

}  // namespace engine
