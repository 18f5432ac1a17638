/*
 * Writes the desktop icon to a scratch folder and reads the PNG files back, so what is judged is
 * the picture on disk and not the writer's own report. The bow's recipe comes from the sprite
 * table that the config fixture loads. One test checks the side of the icon for each size of a
 * theme, the next samples colours at chosen points of a single large tile, and the last makes the
 * writer fail and looks for the reason in its error text.
 */
#include "ui/desktop_icon.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/config_data_manager.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/engine/render/pixel_probe.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using engine::test_support::PixelProbe;

// The shipped first bow, and a scratch folder to write the icons into.
class UiDesktopIcon : public test::ConfigFixture {
 protected:
  // EXPECT_NE records a failure but lets the test go on, so a missing recipe still needs something
  // to refer to. The empty recipe is static because the method returns a reference, which must
  // outlive the call.
  const IconRecipe& Bow() {
    const IconRecipe* bow = ConfigDataManager::Instance()->SpriteManager().GetSprite(ItemID::WEAPON_SINGLE_STEEL_BOW);
    EXPECT_NE(bow, nullptr);
    static const IconRecipe none;
    return bow != nullptr ? *bow : none;
  }
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  // IMG_Load gives null when the file is missing or unreadable. The unique_ptr then holds nothing
  // and skips its deleter, so callers test for null before they read the size or the pixels.
  static std::unique_ptr<SDL_Surface, SurfaceFree> Load(const std::filesystem::path& file) {
    return std::unique_ptr<SDL_Surface, SurfaceFree>(IMG_Load(file.string().c_str()));
  }

  engine::test::TempDir dir;
};

TEST_F(UiDesktopIcon, TheThemeHoldsEverySizeAtItsSize) {
  std::string error;
  ASSERT_TRUE(DesktopIcon::WriteTheme(Bow(), dir.Path() / "hicolor", error)) << error;
  for (const int side : DesktopIcon::kSizes) {
    const std::string size = std::to_string(side);
    SCOPED_TRACE(size);
    auto png = Load(dir.Path() / "hicolor" / (size + "x" + size) / "apps" / DesktopIcon::kFileName);
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, side);
    EXPECT_EQ(png->h, side);
  }
}

TEST_F(UiDesktopIcon, TheTileIsADuskSkyInAFrameWithRoundedCorners) {
  constexpr int kSide = 128;
  std::string error;
  const std::filesystem::path file = dir.Path() / "icon.png";
  ASSERT_TRUE(DesktopIcon::WritePng(Bow(), kSide, file, error)) << error;
  auto png = Load(file);
  ASSERT_NE(png, nullptr) << IMG_GetError();
  const PixelProbe probe(png.get());
  ASSERT_TRUE(probe.Valid());

  struct Probe {
    const char* where;
    float x, y;  // fractions of the side
    SDL_Color want;
    int tolerance;
  };
  const Probe probes[] = {
      {"a corner is see-through", 0.01f, 0.01f, {0, 0, 0, 0}, 0},
      {"the opposite corner too", 0.99f, 0.99f, {0, 0, 0, 0}, 0},
      {"the frame at the top edge", 0.5f, 0.05f, {0x1D, 0x23, 0x40, 255}, 4},
      {"the frame at the left edge", 0.05f, 0.5f, {0x1D, 0x23, 0x40, 255}, 4},
      {"indigo sky at the top", 0.3f, 0.1f, {0x2B, 0x2F, 0x77, 255}, 16},
      {"orange sky at the bottom", 0.2f, 0.9f, {0xF6, 0xA4, 0x5B, 255}, 16},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.where);
    // The cast cuts the fraction off: 0.99 of 128 is 126.72 and reads pixel 126, which is still
    // inside the last column, 127.
    const SDL_Color got = probe.At(static_cast<int>(p.x * kSide), static_cast<int>(p.y * kSide));
    EXPECT_TRUE(PixelProbe::Near(got, p.want, p.tolerance))
        << "got " << int{got.r} << "," << int{got.g} << "," << int{got.b} << "," << int{got.a};
  }
  // The bow's wooden limb is on the tile, smoothed edges and all.
  EXPECT_GT(probe.Count({0x9C, 0x6B, 0x3C, 255}, 12), kSide * kSide / 100);
}

TEST_F(UiDesktopIcon, RefusesWhatItCannotWrite) {
  struct Case {
    const char* name;
    int side;
    std::filesystem::path file;
    const char* wantInError;
  };
  // Each case breaks one thing and leaves the other valid, so the expected words in the error can
  // come from that one cause.
  const Case cases[] = {
      {"no size", 0, dir.Path() / "icon.png", "positive size"},
      {"a folder that is not there", 48, dir.Path() / "missing" / "icon.png", "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DesktopIcon::WritePng(Bow(), c.side, c.file, error));
    EXPECT_NE(error.find(c.wantInError), std::string::npos) << error;
  }
  // A plain file now holds the name that the theme needs for its root folder, so the folder cannot
  // be made.
  dir.Write("taken", "a file where a folder should be");
  std::string error;
  EXPECT_FALSE(DesktopIcon::WriteTheme(Bow(), dir.Path() / "taken", error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
