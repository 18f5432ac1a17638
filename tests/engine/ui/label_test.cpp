/*
 * Checks how a label's text becomes text runs in the draw list: when it is laid out again, where
 * each line lands, and how long text is shrunk, cut or wrapped. Tests change a label, call Step(),
 * and then read the runs or the label's own lines, since a setter's effect is looked for only
 * after a frame. Sizes are given in canvas units and expected in pixels, at half a pixel per unit
 * on the initial output. Width checks measure with the same font helper, so they hold with real or
 * estimated widths.
 */
#include "engine/ui/label.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/ui_fonts.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Label;
using engine::TextRun;

class UiLabel : public ui_test::UiFixture {
 protected:
  // A label in a `width` x `height` rect at the canvas centre.
  Label* MakeLabel(const std::string& text, float width = 600, float height = 120) {
    // Made on first use and then shared; a test may also set `canvas` itself beforehand.
    if (canvas == nullptr) canvas = MakeCanvas();
    auto* label = MakeRect("label", canvas->transform(), {width, height})->gameObject().AddComponent<Label>();
    label->SetText(text);
    return label;
  }
  std::vector<std::string> DrawnTexts() const {
    std::vector<std::string> texts;
    for (const TextRun& run : engine.drawList().texts()) texts.push_back(run.text);
    return texts;
  }
  // The reference points into the draw list, so read it before the next Step. EXPECT is used
  // because ASSERT cannot be used in a function that returns a value; with no runs at all, front()
  // would be invalid.
  const TextRun& OnlyRun() const {
    EXPECT_EQ(engine.drawList().texts().size(), 1u);
    return engine.drawList().texts().front();
  }
  // The result may be ignored: without the fonts, widths are estimated and the tests still apply.
  static bool InstallSystemFonts() {
    std::string error;
    return engine::UiFonts::Load(engine::FontLibrary::kDefaultDirectory, error);
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(UiLabel, TheDrawListFollowsTheText) {
  Label* label = MakeLabel("Level 1");
  Step();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"Level 1"}));
  label->SetText("Level 2");
  Step();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"Level 2"}));
  // The backend must have received the same text, not just the draw list.
  EXPECT_EQ(backend.LastTexts(), (std::vector<std::string>{"Level 2"}));
  // An empty text gives no run at all, not a run with an empty string.
  label->SetText("");
  Step();
  EXPECT_TRUE(DrawnTexts().empty());
}

TEST_F(UiLabel, SettingTheSameTextEveryFrameLaysItOutOnce) {
  Label* label = MakeLabel("x 12");
  for (int i = 0; i < 5; ++i) {
    // Builds a new string each time, so the label has to compare contents to see that nothing
    // changed.
    label->SetText(std::string("x ") + "12");
    Step();
  }
  // Six SetText calls and five frames, but a single layout.
  EXPECT_EQ(label->layoutCount(), 1);
  label->SetText("x 11");
  Step();
  EXPECT_EQ(label->layoutCount(), 2);
  Resize(1080, 1920);  // a new pixel size needs a new layout, once
  // Three frames at the new size add only one layout, taking the count from 2 to 3.
  Steps(3);
  EXPECT_EQ(label->layoutCount(), 3);
}

TEST_F(UiLabel, SizeIsInCanvasUnitsAndAlignmentPicksTheAnchorPoint) {
  Label* label = MakeLabel("Shop");
  // 64 canvas units at half a pixel per unit give the 32 pixels expected below.
  label->SetFontSize(64);
  label->SetStyle(engine::FontStyle::Bold);
  label->SetColor(engine::Color::FromHex(0xF5C542));
  Step();
  // 540 x 960: half a pixel per unit; the 600 x 120 rect spans pixels 120..420 and 450..510.
  EXPECT_FLOAT_EQ(OnlyRun().size, 32.0f);
  EXPECT_EQ(OnlyRun().style, engine::FontStyle::Bold);
  EXPECT_EQ(OnlyRun().color, engine::Color::FromHex(0xF5C542));
  EXPECT_FLOAT_EQ(OnlyRun().position.x, 270.0f);
  EXPECT_FLOAT_EQ(OnlyRun().position.y, 480.0f);
  EXPECT_FLOAT_EQ(OnlyRun().pivot.x, 0.5f);

  label->SetAlignment(Label::Alignment::Left);
  label->SetVerticalAlignment(Label::VerticalAlignment::Top);
  Step();
  EXPECT_FLOAT_EQ(OnlyRun().position.x, 120.0f);
  EXPECT_FLOAT_EQ(OnlyRun().pivot.x, 0.0f);
  // The run's y is the middle of its line, so top alignment puts it half a line below the rect's
  // top edge at 450.
  EXPECT_NEAR(OnlyRun().position.y, 450.0f + 0.5f * engine::UiFonts::kLineHeight * 32.0f, 1e-3f);

  label->SetAlignment(Label::Alignment::Right);
  label->SetVerticalAlignment(Label::VerticalAlignment::Bottom);
  Step();
  EXPECT_FLOAT_EQ(OnlyRun().position.x, 420.0f);
  EXPECT_FLOAT_EQ(OnlyRun().pivot.x, 1.0f);
  // The mirror case: half a line above the bottom edge at 510, as pixel y grows downwards.
  EXPECT_NEAR(OnlyRun().position.y, 510.0f - 0.5f * engine::UiFonts::kLineHeight * 32.0f, 1e-3f);

  // On a 1080 x 1920 window the same label is twice as many pixels.
  Resize(1080, 1920);
  Step();
  EXPECT_FLOAT_EQ(OnlyRun().size, 64.0f);
}

TEST_F(UiLabel, LongTextShrinksCutsOrWraps) {
  InstallSystemFonts();  // measured when DejaVu is there, estimated otherwise
  const std::string longText = "Watch a video to double your coins";
  Label* label = MakeLabel(longText, 400, 200);
  label->SetFontSize(60);  // 30 px: far wider than the 200 px rect
  Step();
  // With the initial overflow setting, text that is too wide is kept whole and at full size.
  EXPECT_EQ(label->lines(), (std::vector<std::string>{longText}));
  EXPECT_EQ(label->pixelSize(), 30);

  label->SetOverflow(Label::Overflow::Shrink);
  Step();
  EXPECT_LT(label->pixelSize(), 30);
  EXPECT_LE(engine::UiFonts::MeasureWidth(longText, label->style(), label->pixelSize()), 200.0f);
  // The pair of checks makes this the largest whole pixel size that fits: one pixel more would
  // pass 200.
  EXPECT_GT(engine::UiFonts::MeasureWidth(longText, label->style(), label->pixelSize() + 1), 200.0f);
  EXPECT_FLOAT_EQ(OnlyRun().size, static_cast<float>(label->pixelSize()));

  label->SetOverflow(Label::Overflow::Ellipsis);
  Step();
  ASSERT_EQ(label->lines().size(), 1u);
  const std::string cut = label->lines().front();
  // The ellipsis is one character but three bytes in UTF-8, hence the 3 here and in the next
  // check.
  EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
  // rfind with position 0 is a starts-with test: what precedes the ellipsis must be an unchanged
  // beginning of the text.
  EXPECT_EQ(longText.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
  // Measured at 30, so cutting works at the full size and does not keep the size Shrink had
  // chosen.
  EXPECT_LE(engine::UiFonts::MeasureWidth(cut, label->style(), 30), 200.0f);

  label->SetOverflow(Label::Overflow::Wrap);
  Step();
  EXPECT_GE(label->lines().size(), 3u);
  std::string joined;
  for (const std::string& line : label->lines()) {
    EXPECT_LE(engine::UiFonts::MeasureWidth(line, label->style(), 30), 200.0f) << line;
    // Wrapping drops the space at each break. Joining the lines with single spaces must give back
    // the text, which proves that no word was lost, split or repeated.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, longText);
  EXPECT_EQ(DrawnTexts(), label->lines());
  // Lines stack downwards, centred as a block on the rect.
  const auto& runs = engine.drawList().texts();
  for (std::size_t i = 1; i < runs.size(); ++i)
    EXPECT_NEAR(runs[i].position.y - runs[i - 1].position.y, engine::UiFonts::kLineHeight * 30.0f, 1e-3f);
  // Lines are evenly spaced, so the mean of the first and last is the block's middle, which must
  // be the rect's centre at 480.
  EXPECT_NEAR(0.5f * (runs.front().position.y + runs.back().position.y), 480.0f, 1e-3f);
}

TEST_F(UiLabel, NewLinesStartNewRuns) {
  MakeLabel("Day 3\nCome back tomorrow");
  Step();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"Day 3", "Come back tomorrow"}));
}

TEST_F(UiLabel, ALabelLaidOutAgainDrawsOnlyItsNewLines) {
  // Each layout writes over the lines of the one before: none of those may be left over.
  struct Layout {
    std::string text;
    Label::Overflow overflow;
    std::vector<std::string> lines;
  };
  using O = Label::Overflow;
  // Long and short texts alternate so that stale lines would show. Blank lines and the one after a
  // trailing newline count as lines, though they draw nothing.
  const std::vector<Layout> layouts = {
      {"one\ntwo\nthree", O::Shrink, {"one", "two", "three"}},
      {"+40", O::Shrink, {"+40"}},
      {"a\n\nb", O::Overflow, {"a", "", "b"}},
      {"last line\n", O::Overflow, {"last line", ""}},
      {"go on\nnow", O::Wrap, {"go on", "now"}},
      {"x3", O::Ellipsis, {"x3"}},
      {"", O::Shrink, {}},
      {"Victory!", O::Shrink, {"Victory!"}},
  };
  // Starts with four lines, more than any layout below, so even the first step has old lines to
  // drop.
  Label* label = MakeLabel("start\nof\nit\nall");
  Step();
  for (const Layout& layout : layouts) {
    label->SetText(layout.text);
    label->SetOverflow(layout.overflow);
    Step();
    std::vector<std::string> drawn;
    for (const std::string& line : layout.lines)
      if (!line.empty()) drawn.push_back(line);
    // For the empty text only the drawn runs are checked, not what lines() holds.
    if (!layout.text.empty()) EXPECT_EQ(label->lines(), layout.lines) << layout.text;
    EXPECT_EQ(DrawnTexts(), drawn) << layout.text;
  }
}

TEST_F(UiLabel, MissingFontsAreNamedWithTheirPath) {
  std::string error;
  EXPECT_FALSE(engine::UiFonts::Load("/nonexistent/slowshot-fonts", error));
  EXPECT_NE(error.find("/nonexistent/slowshot-fonts/DejaVuSans.ttf"), std::string::npos) << error;
  // After a failed load there is no library, which is the state the label below is laid out in.
  EXPECT_EQ(engine::UiFonts::library(), nullptr);
  // Labels still lay out (with estimated widths) and draw.
  Label* label = MakeLabel("Still here");
  label->SetOverflow(Label::Overflow::Shrink);
  Step();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"Still here"}));
}

TEST_F(UiLabel, ALabelOnADisabledButtonIsDimmedWithIt) {
  canvas = MakeCanvas();
  engine::Image* face = MakeImage("claim", canvas->transform(), {400, 160}, {}, engine::Color::FromHex(0x4CC36B));
  auto* button = face->gameObject().AddComponent<engine::Button>();
  // The label sits on a child of the button's object, so the dimming has to reach down the
  // hierarchy.
  auto* label = MakeRect("text", face->transform(), {400, 160})->gameObject().AddComponent<Label>();
  label->SetText("Claim");
  Step();
  // The button was given no graphic; it takes the image on its own object.
  EXPECT_EQ(button->targetGraphic(), face);
  EXPECT_EQ(OnlyRun().color, engine::Color::White());
  button->SetInteractable(false);
  Step();
  EXPECT_LT(OnlyRun().color.r, 1.0f);
  // Alpha drops as well as red, so the label becomes fainter and not just darker.
  EXPECT_LT(OnlyRun().color.a, 1.0f);
  EXPECT_EQ(label->color(), engine::Color::White());  // the label's own colour is untouched
}
