/*
 * Blends two UTF-8 strings by counting code points, then turning those counts into byte offsets so
 * that cuts fall between characters.
 */
#include "engine/tween/text_reveal.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Byte offset just past the first `count` code points of `text` (its size when shorter).
std::size_t OffsetOf(std::string_view text, int count) {
  std::size_t i = 0;
  for (int seen = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    // Stops at the next lead byte, so the last counted character keeps its continuation bytes.
    if (seen == count) break;
    ++seen;
  }
  return i;
}

}  // namespace

int TextReveal::CharacterCount(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// `from` must not view `out`, which is overwritten before the tail is read.
void TextReveal::Blend(std::string_view from, std::string_view to, float progress, std::string& out) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  const auto part = [p](int count) {
    return p >= 1.0f ? count : static_cast<int>(std::floor(p * static_cast<float>(count)));
  };
  const int shown = part(CharacterCount(to));
  const int fromCount = CharacterCount(from);
  // Never below shown, or the tail length would wrap around. "abcd" to "xy" at 0.5: shown 1, kept
  // 2, giving "xb".
  const int kept = std::max(shown, fromCount - part(fromCount));
  const std::size_t tailStart = OffsetOf(from, shown);
  out.assign(to.substr(0, OffsetOf(to, shown)));
  out.append(from.substr(tailStart, OffsetOf(from, kept) - tailStart));
}

}  // namespace engine
