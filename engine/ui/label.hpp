#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

// Text in a rect, drawn with SDL_ttf (DejaVu Sans) by the render backend. The size is the em
// size in canvas units (ART.md: bold for titles and buttons, regular for body text). '\n'
// starts a new line. Setting the same text again costs a string compare; the lines are laid
// out (measured through UiFonts) only when the text, size, rect or overflow changes, and the
// backend keeps the rendered glyphs while the text stays the same. Text does not rotate with
// its transform (it follows position and vertical scale). Not a raycast target by default.
class Label : public UiGraphic {
 public:
  enum class Alignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Middle, Bottom };
  // What happens to a line wider than the rect:
  //   Overflow  it is drawn whole and spills out;
  //   Shrink    the text is drawn smaller until every line fits the width and the lines the height;
  //   Ellipsis  it is cut and ends with "…";
  //   Wrap      it breaks between words onto more lines (a single long word still spills).
  enum class Overflow { Overflow, Shrink, Ellipsis, Wrap };

  Label() : UiGraphic(false) {}

  const std::string& text() const { return text_; }
  // Changes the text; the same text again changes nothing.
  void SetText(std::string_view text);
  // Em size in canvas units (default 48).
  float fontSize() const { return fontSize_; }
  void SetFontSize(float canvasUnits) { fontSize_ = canvasUnits; }
  FontStyle style() const { return style_; }
  void SetStyle(FontStyle style) { style_ = style; }
  // Outline colour around the glyphs; clear (the default) draws none.
  Color outline() const { return outline_; }
  void SetOutline(Color c) { outline_ = c; }
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment a) { alignment_ = a; }
  VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
  void SetVerticalAlignment(VerticalAlignment a) { verticalAlignment_ = a; }
  Overflow overflow() const { return overflow_; }
  void SetOverflow(Overflow o) { overflow_ = o; }

  // The lines the last draw used, after wrapping or cutting.
  const std::vector<std::string>& lines() const { return lines_; }
  // The pixel em size the last draw used (smaller than asked when Shrink had to shrink).
  int pixelSize() const { return linePixelSize_; }
  // How many times the text has been laid out; stays the same while nothing changes.
  int layoutCount() const { return layoutCount_; }

  void Populate(UiDrawContext& context) override;

 private:
  struct LayoutKey {
    std::uint64_t textVersion = 0;
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    Overflow overflow = Overflow::Overflow;
    FontStyle style = FontStyle::Regular;
    bool operator==(const LayoutKey&) const = default;
  };
  void Relayout(const LayoutKey& key);
  std::string Cut(const std::string& line, int pixelSize, float width) const;
  void WrapInto(const std::string& paragraph, int pixelSize, float width);

  std::string text_;
  std::uint64_t textVersion_ = 1;
  float fontSize_ = 48.0f;
  FontStyle style_ = FontStyle::Regular;
  Color outline_ = Color::Clear();
  Alignment alignment_ = Alignment::Center;
  VerticalAlignment verticalAlignment_ = VerticalAlignment::Middle;
  Overflow overflow_ = Overflow::Overflow;
  LayoutKey key_;
  bool laidOut_ = false;
  std::vector<std::string> lines_;
  TextRun run_;
  std::vector<std::string> paragraphs_;  // Wrap and Ellipsis: the text split at '\n', kept for its storage
  int linePixelSize_ = 0;
  int layoutCount_ = 0;
};

}  // namespace engine
