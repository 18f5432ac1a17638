/*
 * Checks the text shown part way between two strings: new characters fill in from the front while
 * the old text wears away from its end. Each case gives both texts, a progress and the exact
 * result, and counting goes by code point.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/text_reveal.hpp"

using engine::TextReveal;

namespace {

struct BlendCase {
  const char* name;
  const char* from;
  const char* to;
  float progress;
  const char* expected;
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class TweenTextReveal : public ::testing::TestWithParam<BlendCase> {};

}  // namespace

TEST_P(TweenTextReveal, TurnsTheStartTextIntoTheEndText) {
  // Filled beforehand to show that Blend replaces the old contents.
  std::string out = "left over from the last frame";
  TextReveal::Blend(GetParam().from, GetParam().to, GetParam().progress, out);
  EXPECT_EQ(out, GetParam().expected);
}

// With "abcdef" to "xy" at 0.5, one new character covers "a" and the old text is cut to three,
// leaving "xbc".
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTextReveal,
    ::testing::Values(BlendCase{"StartShowsTheOldText", "x0", "x12", 0.0f, "x0"},
                      BlendCase{"EndShowsTheNewText", "x0", "x12", 1.0f, "x12"},
                      BlendCase{"FromEmptyRevealsAPrefix", "", "+250", 0.5f, "+2"},
                      BlendCase{"PartWayRoundsDown", "", "+250", 0.99f, "+25"},
                      BlendCase{"LongerOldTextWearsAwayFromItsEnd", "abcdef", "xy", 0.5f, "xbc"},
                      BlendCase{"LongerOldTextIsGoneAtTheEnd", "child", "+250", 1.0f, "+250"},
                      BlendCase{"ShorterOldTextIsUsedUp", "0%", "110%", 0.5f, "11"},
                      BlendCase{"MultiByteCharactersStayWhole", "", "h\xC3\xA9llo", 0.4f, "h\xC3\xA9"},
                      BlendCase{"MultiByteOldTextIsCutBetweenCharacters", "\xC3\xA9\xC3\xA9\xC3\xA9", "ab", 0.5f,
                                "a\xC3\xA9"},
                      BlendCase{"OvershootingProgressStopsAtTheNewText", "abc", "xyz", 1.2f, "xyz"}),
    [](const ::testing::TestParamInfo<BlendCase>& p) { return std::string(p.param.name); });

TEST(TweenTextRevealCount, CountsCodePointsNotBytes) {
  EXPECT_EQ(TextReveal::CharacterCount(""), 0);
  EXPECT_EQ(TextReveal::CharacterCount("+250"), 4);
  // Seven characters in ten bytes: the accented letter takes two and the ellipsis three.
  EXPECT_EQ(TextReveal::CharacterCount("h\xC3\xA9llo \xE2\x80\xA6"), 7);
}
