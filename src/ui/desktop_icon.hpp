#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/icon_recipe.hpp"
#include "engine/render/draw_list.hpp"

namespace game {

// The game's icon for the desktop's launcher: a dusk-sky tile in a dark frame with a bow and its
// nocked arrow aimed up and to the right, the bow drawn from the shop's own icon recipe so the
// launcher shows the weapon the player starts with. Written as PNGs into an icon theme's folders.
class DesktopIcon {
 public:
  // The square sizes, in pixels, written into a theme folder.
  static constexpr int kSizes[] = {48, 64, 128, 256};
  // The file name of each icon inside <theme>/<N>x<N>/apps.
  static constexpr const char* kFileName = "slowshot.png";
  // Each output pixel averages this many samples a side.
  static constexpr int kSamples = 4;

  // The icon's triangles in a `side` x `side` pixel square, y down; `bow` has its slots filled.
  static std::vector<engine::Vertex> Triangles(const IconRecipe& bow, float side);
  // Draws the icon offscreen at `side` pixels, smoothed, into the PNG `file`; false with `error`.
  static bool WritePng(const IconRecipe& bow, int side, const std::filesystem::path& file, std::string& error);
  // Writes <theme>/<N>x<N>/apps/slowshot.png for every size, making the folders; false with `error`.
  static bool WriteTheme(const IconRecipe& bow, const std::filesystem::path& theme, std::string& error);
};

}  // namespace game
