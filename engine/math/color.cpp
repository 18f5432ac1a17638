/*
 * Converts hex colour text to float components, and float components to bytes, both on a scale of
 * 255.
 */
#include "engine/math/color.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::Parse(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float parts[4] = {1, 1, 1, 1};
  // Here p counts components while i steps over digit pairs; "#FF8000" fills three, so alpha keeps
  // its preset 1.
  for (std::size_t i = 1, p = 0; i < text.size(); i += 2, ++p) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

std::uint8_t Color::ToByte(float v) {
  // Halves round up: 0.5 gives 127.5, then 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace engine
