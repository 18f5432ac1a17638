#include "ui/desktop_icon.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <system_error>

#include "engine/math/color.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/render/shapes.hpp"

namespace game {

namespace {

// The chapter-one dusk, the navy of the panels and the cream of the hero, from the art notes.
constexpr engine::Color kSkyTop = engine::Color::FromHex(0x2B2F77);
constexpr engine::Color kSkyBottom = engine::Color::FromHex(0xF6A45B);
constexpr engine::Color kFrame = engine::Color::FromHex(0x1D2340);
constexpr engine::Color kSun = engine::Color::FromHex(0xF4EDE1, 0.35f);

// Fractions of the side.
constexpr float kMargin = 0.03f;
constexpr float kFrameWidth = 0.045f;
constexpr float kCorner = 0.2f;
constexpr float kBowBox = 0.66f;
// The arrow leaves the bow pointing this far above the horizon.
constexpr float kAimDegrees = 35.0f;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The pixel at (x, y) of a 32-bit ARGB surface.
std::uint32_t PixelAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
  std::uint32_t value = 0;
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
  return value;
}

// Averages each kSamples x kSamples block of `large` into one pixel of a new surface, weighting
// colour by coverage so that the transparent corners do not darken the tile's edge.
Surface Shrink(const SDL_Surface& large, int side) {
  Surface small(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!small) return small;
  const int n = DesktopIcon::kSamples;
  for (int y = 0; y < side; ++y) {
    auto* row = static_cast<std::uint8_t*>(small->pixels) + static_cast<std::ptrdiff_t>(y) * small->pitch;
    for (int x = 0; x < side; ++x) {
      double a = 0.0, r = 0.0, g = 0.0, b = 0.0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const std::uint32_t p = PixelAt(large, x * n + sx, y * n + sy);
          const double alpha = static_cast<double>(p >> 24) / 255.0;
          a += alpha;
          r += alpha * static_cast<double>((p >> 16) & 0xFF);
          g += alpha * static_cast<double>((p >> 8) & 0xFF);
          b += alpha * static_cast<double>(p & 0xFF);
        }
      std::uint32_t out = 0;
      if (a > 0.0) {
        const auto channel = [&](double sum) { return static_cast<std::uint32_t>(std::lround(sum / a)); };
        out = (static_cast<std::uint32_t>(std::lround(a / (n * n) * 255.0)) << 24) | (channel(r) << 16) |
              (channel(g) << 8) | channel(b);
      }
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &out, sizeof out);
    }
  }
  return small;
}

}  // namespace

std::vector<engine::Vertex> DesktopIcon::Triangles(const IconRecipe& bow, float side) {
  std::vector<engine::Vertex> out;
  const float margin = kMargin * side;
  const engine::Vector2 min{margin, margin};
  const engine::Vector2 max{side - margin, side - margin};
  engine::Shapes::RoundedRect(out, min, max, kCorner * side, kFrame);

  // The sky: a rounded tile whose vertices take the gradient's colour at their height, so the
  // blend runs top to bottom however the corners were cut.
  const float inset = kFrameWidth * side;
  const std::size_t skyStart = out.size();
  engine::Shapes::RoundedRect(out, {min.x + inset, min.y + inset}, {max.x - inset, max.y - inset},
                              (kCorner - kFrameWidth) * side, kSkyTop);
  const float skyTop = min.y + inset;
  const float skyHeight = max.y - min.y - 2.0f * inset;
  for (std::size_t i = skyStart; i < out.size(); ++i) {
    const float t = std::clamp((out[i].position.y - skyTop) / skyHeight, 0.0f, 1.0f);
    out[i].color = engine::Color::Lerp(kSkyTop, kSkyBottom, t);
  }
  const engine::Vector2 centre{side * 0.5f, side * 0.5f};
  engine::Shapes::Circle(out, {centre.x + side * 0.12f, centre.y + side * 0.14f}, side * 0.2f, kSun);

  // The bow, fitted into a square about the centre and turned so the arrow aims upwards.
  const std::size_t bowStart = out.size();
  const float half = kBowBox * side * 0.5f;
  bow.Tessellate(out, {{centre.x - half, centre.y - half}, {centre.x + half, centre.y + half}, true,
                       engine::Shapes::kPixelTolerance});
  const float angle = -kAimDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (std::size_t i = bowStart; i < out.size(); ++i) {
    const engine::Vector2 d = out[i].position - centre;
    out[i].position = {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
  }
  return out;
}

bool DesktopIcon::WritePng(const IconRecipe& bow, int side, const std::filesystem::path& file, std::string& error) {
  if (side <= 0) {
    error = "an icon needs a positive size, got " + std::to_string(side);
    return false;
  }
  const int large = side * kSamples;
  std::unique_ptr<engine::SdlRenderBackend> backend =
      engine::SdlRenderBackend::CreateOffscreen(large, large, nullptr, error);
  if (!backend) return false;
  const std::vector<engine::Vertex> triangles = Triangles(bow, static_cast<float>(large));
  backend->BeginFrame(engine::Color::Clear());
  backend->DrawTriangles(triangles);
  backend->EndFrame();
  Surface small = Shrink(*backend->OffscreenSurface(), side);
  if (!small) {
    error = std::string("cannot make a ") + std::to_string(side) + " pixel icon: " + SDL_GetError();
    return false;
  }
  if (IMG_SavePNG(small.get(), file.string().c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool DesktopIcon::WriteTheme(const IconRecipe& bow, const std::filesystem::path& theme, std::string& error) {
  for (const int side : kSizes) {
    const std::string size = std::to_string(side);
    const std::filesystem::path folder = theme / (size + "x" + size) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot make " + folder.string() + ": " + ec.message();
      return false;
    }
    if (!WritePng(bow, side, folder / kFileName, error)) return false;
  }
  return true;
}

}  // namespace game
