/*
 * Holds one font library for the whole process and measures text with it, falling back to an
 * estimate per code point when none is loaded or its measurement fails.
 */
#include "engine/ui/ui_fonts.hpp"

namespace engine {

namespace {
std::shared_ptr<FontLibrary>& installed() {
  static std::shared_ptr<FontLibrary> fonts;
  return fonts;
}
}  // namespace

void UiFonts::Install(std::shared_ptr<FontLibrary> fonts) { installed() = std::move(fonts); }

bool UiFonts::Load(const std::string& directory, std::string& error) {
  auto fonts = std::make_shared<FontLibrary>(directory);
  // The new library stays local until it has loaded, so a failure leaves the one installed earlier
  // in use.
  if (!fonts->Load(error)) return false;
  Install(std::move(fonts));
  return true;
}

FontLibrary* UiFonts::library() {
  FontLibrary* fonts = installed().get();
  return fonts != nullptr && fonts->IsLoaded() ? fonts : nullptr;
}

int UiFonts::CodePoints(const std::string& text) {
  int n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
  // once.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

float UiFonts::MeasureWidth(const std::string& text, FontStyle style, int pixelSize) {
  if (text.empty() || pixelSize <= 0) return 0.0f;
  if (FontLibrary* fonts = library()) {
    if (const auto size = fonts->Measure(text, style, pixelSize)) return static_cast<float>(size->width);
  }
  // Three bold code points at 20 pixels come to 0.66 * 20 * 3 = 39.6.
  const float advance = style == FontStyle::Bold ? kEstimatedAdvance * 1.1f : kEstimatedAdvance;
  return advance * static_cast<float>(pixelSize) * static_cast<float>(CodePoints(text));
}

}  // namespace engine
