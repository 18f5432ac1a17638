/*
 * Breaks a string into lines and hands each non-empty one to the draw context as a text run.
 * Populate converts the font size and rect to whole pixels, forms a LayoutKey and calls Relayout
 * only when that key changes. Relayout leaves its result in lines_ and linePixelSize_, from which
 * Populate works out positions on every call. The text enters the key only as textVersion_, so
 * text_ must not change without bumping that counter, as SetText does.
 */
#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_fonts.hpp"

namespace engine {

namespace {
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

// Byte length of the first `count` code points of `text`.
std::size_t PrefixBytes(const std::string& text, int count) {
  std::size_t i = 0;
  for (int seen = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a code point, so only the others are counted. The loop
    // stops at the first byte of the code point after the last one wanted, never inside a
    // character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return i;
}

// Splits `text` at each '\n' into `out`, writing into the strings already there so that a
// counter re-laid out on every frame reuses the storage of the last layout.
void SplitParagraphs(const std::string& text, std::vector<std::string>& out) {
  std::size_t count = 0;
  std::size_t start = 0;
  for (bool more = true; more; ++count) {
    std::size_t end = text.find('\n', start);
    more = end != std::string::npos;
    if (!more) end = text.size();
    if (count == out.size()) out.emplace_back();
    out[count].assign(text, start, end - start);
    // A trailing newline leaves start at text.size(), which is still valid for find and assign and
    // yields a final empty line. Empty text likewise gives one empty line, so out is never empty.
    start = end + 1;
  }
  out.resize(count);
}
}  // namespace

void Label::SetText(std::string_view text) {
  // Setting the same text again keeps the version, and with it the finished layout.
  if (text == text_) return;
  text_.assign(text);
  ++textVersion_;
}

std::string Label::Cut(const std::string& line, int pixelSize, float width) const {
  if (UiFonts::MeasureWidth(line, style_, pixelSize) <= width) return line;
  // The widest prefix that still fits with the ellipsis after it.
  int low = 0;
  int high = UiFonts::CodePoints(line);
  while (low < high) {
    // Rounded up because low = mid must make progress: with low 3 and high 4, rounding down would
    // try 3 for ever.
    const int mid = (low + high + 1) / 2;
    std::string candidate = line.substr(0, PrefixBytes(line, mid)) + kEllipsis;
    if (UiFonts::MeasureWidth(candidate, style_, pixelSize) <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  // low can be 0, and then the ellipsis is returned alone even if it is wider than the space.
  // Trailing spaces are dropped so that "Hello world" cut after six characters reads "Hello"
  // directly followed by the ellipsis.
  std::string cut = line.substr(0, PrefixBytes(line, low));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + kEllipsis;
}

// Greedy wrapping: each word joins the current line if the result still fits, otherwise it starts
// a new one. Runs of spaces collapse to one, and leading and trailing spaces vanish.
void Label::WrapInto(const std::string& paragraph, int pixelSize, float width) {
  std::string current;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    std::string joined = current.empty() ? word : current + " " + word;
    // The first word on a line is accepted unmeasured, so a word wider than the rect gets its own
    // line and is not split.
    if (current.empty() || UiFonts::MeasureWidth(joined, style_, pixelSize) <= width) {
      current = std::move(joined);
    } else {
      lines_.push_back(std::move(current));
      current = word;
    }
  }
  // Also runs for an empty paragraph, which keeps blank lines in the text.
  lines_.push_back(std::move(current));
}

void Label::Relayout(const LayoutKey& key) {
  ++layoutCount_;
  key_ = key;
  laidOut_ = true;
  const float width = static_cast<float>(key.width);
  int px = key.pixelSize;
  // Overflow and Shrink draw the paragraphs as they are; Wrap and Ellipsis make lines of them.
  const bool asWritten = key.overflow == Overflow::Overflow || key.overflow == Overflow::Shrink;
  if (asWritten) {
    SplitParagraphs(text_, lines_);
  } else {
    SplitParagraphs(text_, paragraphs_);
    lines_.clear();
  }
  switch (key.overflow) {
    case Overflow::Overflow:
      break;
    case Overflow::Wrap:
      for (const std::string& p : paragraphs_) WrapInto(p, px, width);
      break;
    case Overflow::Ellipsis:
      for (const std::string& p : paragraphs_) lines_.push_back(Cut(p, px, width));
      break;
    case Overflow::Shrink: {
      auto widestAt = [&](int size) {
        float widest = 0.0f;
        for (const std::string& l : lines_) widest = std::max(widest, UiFonts::MeasureWidth(l, style_, size));
        return widest;
      };
      const float widest = widestAt(px);
      // At 40 px with a widest line of 500 in a width of 300, the jump goes to 40 * 300 / 500 =
      // 24. A zero width skips the shrinking.
      if (widest > width && width > 0.0f) {
        // Widths grow about linearly with size: jump close, then step down to be sure.
        px = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * width / widest)));
        while (px > 1 && widestAt(px) > width) --px;
      }
      if (key.height > 0) {
        const float lineCount = static_cast<float>(lines_.size());
        const int byHeight =
            static_cast<int>(std::floor(static_cast<float>(key.height) / (lineCount * UiFonts::kLineHeight)));
        // The upper bound px means height can only shrink the text further, so the width found
        // above still holds. The division is sound because lines_ has at least one entry.
        px = std::clamp(byHeight, 1, px);
      }
      break;
    }
  }
  linePixelSize_ = px;
}

void Label::Populate(UiDrawContext& context) {
  const Color tint = context.tint();
  if (text_.empty() || color().a <= 0.0f || tint.a <= 0.0f) return;
  const float ppuX = context.pixelsPerUnitX();
  const float ppuY = context.pixelsPerUnitY();
  // Layout runs at whole pixel sizes: 33 units at 0.5 pixels per unit is 16.5, which becomes 17.
  // Scale changes that round to the same values keep the layout.
  const int px = static_cast<int>(std::lround(fontSize_ * ppuY));
  if (px < 1 || ppuY <= 0.0f) return;
  const UiRect& rect = context.rect();
  const LayoutKey key{textVersion_,
                      px,
                      static_cast<int>(std::lround(rect.Width() * ppuX)),
                      static_cast<int>(std::lround(rect.Height() * ppuY)),
                      overflow_,
                      style_};
  if (!laidOut_ || !(key == key_)) Relayout(key);

  // Taken from the size Relayout settled on, which Shrink may have reduced, and divided back into
  // canvas units.
  const float lineHeight = UiFonts::kLineHeight * static_cast<float>(linePixelSize_) / ppuY;
  const float block = lineHeight * static_cast<float>(lines_.size());
  // Top alignment is the default. In a rect from 0 to 100 with a block of 60, Middle starts at 50
  // + 30 = 80 and Bottom at 60.
  float top = rect.max.y;
  if (verticalAlignment_ == VerticalAlignment::Middle) top = rect.Center().y + 0.5f * block;
  if (verticalAlignment_ == VerticalAlignment::Bottom) top = rect.min.y + block;
  float x = rect.Center().x;
  float pivotX = 0.5f;
  if (alignment_ == Alignment::Left) {
    x = rect.min.x;
    pivotX = 0.0f;
  } else if (alignment_ == Alignment::Right) {
    x = rect.max.x;
    pivotX = 1.0f;
  }
  const Color fill = Color::Multiply(color(), tint);
  const Color edge = outline_.a > 0.0f ? Color::Multiply(outline_, tint) : Color::Clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // A blank line draws nothing, but i still advances, so the lines below keep their distance.
    if (lines_[i].empty()) continue;
    // One run reused for every line and frame: its string keeps its storage.
    TextRun& run = run_;
    run.text.assign(lines_[i]);
    run.style = style_;
    run.size = static_cast<float>(linePixelSize_);
    // The pivot is halfway up the line, so line i is placed at its centre, i + 0.5 line heights
    // below the top.
    run.position = context.toPixels().Apply({x, top - (static_cast<float>(i) + 0.5f) * lineHeight});
    run.pivot = {pivotX, 0.5f};
    run.color = fill;
    run.outline = edge;
    context.AddText(run);
  }
}

}  // namespace engine
