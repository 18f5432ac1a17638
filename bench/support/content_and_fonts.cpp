/*
 * Prepares the game's content and fonts for one benchmark. Fonts load only after the content has
 * loaded, and both steps are handed the same error string.
 */
#include "bench/support/content_and_fonts.hpp"

#include <spdlog/spdlog.h>

#include "bench/support/level_scene.hpp"
#include "engine/render/font_library.hpp"
#include "engine/ui/ui_fonts.hpp"

namespace bench {

ContentAndFonts::ContentAndFonts() {
  spdlog::set_level(spdlog::level::warn);
  if (LevelScene::LoadShippedContent(content_, error_))
    engine::UiFonts::Load(engine::FontLibrary::kDefaultDirectory, error_);
}

ContentAndFonts::~ContentAndFonts() { engine::UiFonts::Install(nullptr); }

}  // namespace bench
