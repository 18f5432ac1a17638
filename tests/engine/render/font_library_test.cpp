/*
 * Loads fonts through FontLibrary, then measures and renders text with them. The fixture's tests
 * use the machine's own fonts and are skipped where these are missing. The tests of the Errors
 * group point a library at a missing directory or at one they fill themselves with damaged faces,
 * and look at the error or the logged warnings. Load comes first in each test, since Measure and
 * Render give nothing without a loaded face.
 */
#include "engine/render/font_library.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/log_capture.hpp"

#include "tests/engine/render/pixel_probe.hpp"
#include "tests/engine/render/temp_dir.hpp"

namespace engine {
namespace {

using test_support::PixelProbe;
using test_support::TempDir;

// Pixels that are mostly opaque and close to `c` (anti-aliased edges are not counted).
int CountPixels(const SDL_Surface* surface, SDL_Color c) { return PixelProbe(surface).Count(c, 40); }

// Gives each test its own library with the system fonts loaded. A skip in SetUp also skips the
// test body, so the bodies may take a loaded library for granted.
class RenderFontLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!fonts.Load(error)) GTEST_SKIP() << "system fonts missing: " << error;
  }
  FontLibrary fonts;
};

TEST(RenderFontLibraryErrors, MissingDirectoryNamesTheFileAndTheFix) {
  FontLibrary fonts("/nonexistent/slowshot-fonts");
  std::string error;
  EXPECT_FALSE(fonts.Load(error));
  EXPECT_FALSE(fonts.IsLoaded());
  // The full path tried has to be in the message, directory and file name together, so that a
  // wrong directory can be told from a missing file.
  EXPECT_NE(error.find("/nonexistent/slowshot-fonts/DejaVuSans.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
  EXPECT_NE(error.find("SLOWSHOT_FONT_DIR"), std::string::npos) << error;
  // After a failed Load the library can still be called: Measure returns an empty optional and
  // Render a null surface.
  EXPECT_FALSE(fonts.Measure("hi", FontStyle::Regular, 20).has_value());
  EXPECT_EQ(fonts.Render("hi", FontStyle::Regular, 20, Color::White(), Color::Clear()), nullptr);
}

// The system's regular face, or empty when the machine has none.
std::filesystem::path SystemRegularFace() {
  const std::filesystem::path system = std::filesystem::path(FontLibrary::kDefaultDirectory) / FontLibrary::kRegularFile;
  return std::filesystem::exists(system) ? system : std::filesystem::path();
}

// With one good face the other is drawn with it, and the warning names the file that failed.
TEST(RenderFontLibraryErrors, AMissingOrBrokenFaceIsNamedAndTheOtherStandsIn) {
  const std::filesystem::path system = SystemRegularFace();
  // The test needs one real face to copy, so without a system font there is nothing to run it on.
  if (system.empty()) GTEST_SKIP() << "no system font in " << FontLibrary::kDefaultDirectory;
  // One way for the bold face to go wrong. damage gets the path where the bold file belongs, with
  // nothing there yet, and said is the phrase the warning must hold.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    const char* said;
  };
  // The ASSERT inside a lambda returns from that lambda only, so the loop body still runs on after
  // a failed mkfifo.
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, "font not found"},
      {"not a font", [](const std::filesystem::path& p) { std::ofstream(p) << "not a font"; }, "font unusable"},
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is a character device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("fonts-half");
    // Only the regular face is copied; the bold path stays free for damage to fill, and mkfifo and
    // create_symlink would fail on a path already taken.
    std::filesystem::copy_file(system, dir.Path() / FontLibrary::kRegularFile);
    const std::filesystem::path bold = dir.Path() / FontLibrary::kBoldFile;
    c.damage(bold);
    FontLibrary fonts(dir.Path().string());
    // Capturing has to begin before Load, which is where the warnings are logged.
    LogCapture log;
    std::string error;
    ASSERT_TRUE(fonts.Load(error)) << error;
    EXPECT_TRUE(log.Contains(spdlog::level::warn, bold.string())) << "the warning names " << bold;
    EXPECT_TRUE(log.Contains(spdlog::level::warn, c.said));
    EXPECT_TRUE(log.Contains(spdlog::level::warn,
                             "drawing its text with " + (dir.Path() / FontLibrary::kRegularFile).string()));
    // Bold text can still be measured, though the directory holds no usable bold file.
    EXPECT_TRUE(fonts.Measure("Bold", FontStyle::Bold, 20).has_value()) << "bold text is drawn with the regular face";
  }
}

// Neither face usable: Load ends at once (a pipe is never opened to wait for a writer) with one
// line naming the regular face's file and what stands there.
TEST(RenderFontLibraryErrors, APipeOrADeviceInPlaceOfBothFacesIsRefusedAtOnce) {
  // One kind of thing to put at both font paths. Reading /dev/zero never reaches an end, and
  // opening a FIFO for reading blocks until a writer comes, so a Load that tried either would hang
  // this test instead of failing it.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is a character device"},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("fonts-odd");
    // With both names taken by the same kind of thing there is no good face left to stand in, so
    // Load must fail where the test before this one succeeds.
    for (const char* name : {FontLibrary::kRegularFile, FontLibrary::kBoldFile}) c.make(dir.Path() / name);
    FontLibrary fonts(dir.Path().string());
    std::string error;
    EXPECT_FALSE(fonts.Load(error));
    EXPECT_FALSE(fonts.IsLoaded());
    EXPECT_NE(error.find((dir.Path() / FontLibrary::kRegularFile).string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

TEST(RenderFontLibraryErrors, FilesThatAreNotFontsAreRefused) {
  // Ordinary files with the right names pass a check for existence and file type; only parsing
  // them as fonts shows they are bad.
  TempDir dir("fonts-bad");
  for (const char* name : {FontLibrary::kRegularFile, FontLibrary::kBoldFile}) {
    std::ofstream(dir.Path() / name) << "not a font";
  }
  FontLibrary fonts(dir.Path().string());
  std::string error;
  EXPECT_FALSE(fonts.Load(error));
  EXPECT_FALSE(fonts.IsLoaded());
  EXPECT_NE(error.find((dir.Path() / FontLibrary::kRegularFile).string()), std::string::npos) << error;
}

TEST_F(RenderFontLibrary, MeasuresGrowWithTextSizeAndWeight) {
  const auto short_ = fonts.Measure("Coins", FontStyle::Regular, 24);
  const auto long_ = fonts.Measure("Coins and gems", FontStyle::Regular, 24);
  const auto big = fonts.Measure("Coins", FontStyle::Regular, 48);
  const auto bold = fonts.Measure("Coins", FontStyle::Bold, 24);
  ASSERT_TRUE(short_ && long_ && big && bold);
  EXPECT_GT(short_->width, 0);
  EXPECT_GT(long_->width, short_->width);
  // The height belongs to the font and not to the letters: the g in the longer text reaches below
  // the baseline, yet the measured height stays the same.
  EXPECT_EQ(long_->height, short_->height);
  // Doubling the size should about double the height; asking for more than one and a half times
  // leaves room for rounding to whole pixels.
  EXPECT_GT(big->height, short_->height * 3 / 2);
  EXPECT_GT(bold->width, short_->width);
}

TEST_F(RenderFontLibrary, RendersColouredGlyphsWithAnOptionalOutline) {
  const Color yellow = Color::FromHex(0xF5C542);
  // The wanted bytes are read back from the same Color that is rendered, 245, 197 and 66 here, so
  // the count looks for exactly the colour asked for.
  const SDL_Color yellowBytes{yellow.R8(), yellow.G8(), yellow.B8(), 255};
  const SDL_Color dark{20, 20, 30, 255};
  const auto size = fonts.Measure("HEADSHOT!", FontStyle::Bold, 40);
  ASSERT_TRUE(size.has_value());

  // A clear outline colour means no outline: the surface has exactly the measured size and holds
  // no dark pixels.
  SurfacePtr plain = fonts.Render("HEADSHOT!", FontStyle::Bold, 40, yellow, Color::Clear());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->w, size->width);
  EXPECT_EQ(plain->h, size->height);
  EXPECT_GT(CountPixels(plain.get(), yellowBytes), 100);
  EXPECT_EQ(CountPixels(plain.get(), dark), 0);

  SurfacePtr outlined = fonts.Render("HEADSHOT!", FontStyle::Bold, 40, yellow, Color{20 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1});
  ASSERT_NE(outlined, nullptr);
  // The outline adds its width on each of the two opposite sides, so width and height both grow by
  // twice that width.
  const int grow = 2 * FontLibrary::OutlineWidthFor(40);
  EXPECT_EQ(outlined->w, plain->w + grow);
  EXPECT_EQ(outlined->h, plain->h + grow);
  EXPECT_GT(CountPixels(outlined.get(), dark), 100);
  EXPECT_GT(CountPixels(outlined.get(), yellowBytes), 100);

  EXPECT_EQ(fonts.Render("", FontStyle::Bold, 40, yellow, Color::Clear()), nullptr);
}

TEST_F(RenderFontLibrary, KeepsOneOpenFontPerSizeUpToItsLimit) {
  ASSERT_TRUE(fonts.Measure("a", FontStyle::Regular, 30).has_value());
  // The baseline is read after the first use, so the test does not depend on how many fonts Load
  // itself leaves open. The same style and size must then reuse a font, and a new style must add
  // exactly one.
  const std::size_t open = fonts.OpenFontCount();
  ASSERT_TRUE(fonts.Measure("b", FontStyle::Regular, 30).has_value());
  EXPECT_EQ(fonts.OpenFontCount(), open);
  ASSERT_TRUE(fonts.Measure("b", FontStyle::Bold, 30).has_value());
  EXPECT_EQ(fonts.OpenFontCount(), open + 1);
  // Asks for twice as many sizes as may stay open. Each one must still be measured, so older fonts
  // have to be closed to make room, and the count ends exactly at the limit.
  for (int px = 10; px < 10 + 2 * static_cast<int>(FontLibrary::kMaxOpenFonts); ++px) {
    ASSERT_TRUE(fonts.Measure("c", FontStyle::Regular, px).has_value()) << px;
  }
  EXPECT_EQ(fonts.OpenFontCount(), FontLibrary::kMaxOpenFonts);
}

TEST_F(RenderFontLibrary, LibrariesShareSdlTtfSafely) {
  {
    // The inner block destroys this second library while fonts is still alive; SDL_ttf is set up
    // once for the whole process, so both depend on the same state.
    FontLibrary other;
    std::string error;
    ASSERT_TRUE(other.Load(error)) << error;
    ASSERT_TRUE(other.Measure("x", FontStyle::Bold, 12).has_value());
  }
  // The other library's shutdown must not have pulled SDL_ttf from under this one.
  EXPECT_NE(fonts.Render("still here", FontStyle::Regular, 18, Color::White(), Color::Black()), nullptr);
}

}  // namespace
}  // namespace engine
