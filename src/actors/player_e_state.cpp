/*
 * Converts the hero's states to their names and back by scanning one shared table, so both
 * directions agree.
 */
#include "actors/player_e_state.hpp"

#include <utility>

namespace game {

namespace {

// Names are matched letter for letter, including the small l in "Jumplv1_1_1". The numbers are
// state values that also index the rig's animation table, so changing one picks another animation.
// They do not follow the order of a jump: JumpLv11_1_1 is 70 but JumpLv11_1_2 is 67, so the next
// state cannot be found by adding one.
constexpr std::pair<std::string_view, std::int32_t> kStates[] = {
    {"None", -1},
    {"Idle", 11},
    {"JumpBossLv5_1_1", 25},
    {"JumpBossLv5_1_2", 26},
    {"JumpBossLv5_1_3", 27},
    {"JumpBossLv5_2", 28},
    {"JumpBossLv5_3_1", 29},
    {"JumpBossLv5_3_2", 30},
    {"JumpBossLv5_3_3", 31},
    {"JumpBossLv5_4", 32},
    {"JumpBossLv5_5", 33},
    {"Attack", 34},
    {"Jumplv1_1_1", 35},
    {"Jumplv1_1_2", 36},
    {"Jumplv1_1_3", 37},
    {"JumpLv6_3_1", 38},
    {"JumpLv6_3_2", 39},
    {"JumpLv6_3_3", 40},
    {"JumpLv7_1_1", 41},
    {"JumpLv7_1_2", 42},
    {"JumpLv7_1_3", 43},
    {"JumpLv7_1_4", 44},
    {"JumpLv7_1_5", 45},
    {"JumpLv7_2_1", 46},
    {"JumpLv7_2_2", 47},
    {"JumpLv7_2_3", 48},
    {"JumpLv8_2_1", 49},
    {"JumpLv8_2_2", 50},
    {"JumpLv8_2_3", 51},
    {"JumpLv9_1_1", 52},
    {"JumpLv9_1_2", 53},
    {"JumpLv9_1_3", 54},
    {"JumpLv10_1_4", 55},
    {"JumpLv10_1_5", 56},
    {"JumpLv10_1_6", 57},
    {"AttackLv4_1", 58},
    {"AttackLv6_1", 59},
    {"Run", 60},
    {"Reload", 61},
    {"JumpBossLv15_1", 62},
    {"JumpBossLv15_3", 63},
    {"JumpBossLv15_4", 64},
    {"JumpBossLv15_6", 65},
    {"JumpBossLv15_7", 66},
    {"JumpLv11_1_2", 67},
    {"JumpLv11_2_2", 68},
    {"JumpLv12_2", 69},
    {"JumpLv11_1_1", 70},
    {"JumpLv11_1_3", 71},
    {"JumpLv11_2_1", 72},
    {"JumpLv11_2_3", 73},
    {"JumpLv13_1_1", 74},
    {"JumpLv13_1_2", 75},
    {"JumpLv13_1_3", 76},
    {"JumpLv16_1", 77},
    {"JumpLv16_2_1", 78},
    {"JumpLv16_2_2", 79},
    {"JumpLv16_2_3", 80},
    {"JumpLv16_2_4", 81},
    {"JumpLv16_2_6", 82},
    {"JumpLv16_2_7", 83},
    {"JumpLv18_1_1", 84},
    {"JumpLv18_1_2", 85},
    {"JumpLv18_1_3", 86},
    {"JumpLv18_2_1", 87},
    {"JumpLv18_2_2", 88},
    {"JumpLv18_2_3", 89},
    {"JumpLv18_2_4", 90},
    {"JumpLv18_2_5", 91},
    {"AttackLv6_2", 92},
    {"JumpLv20_2", 93},
    {"JumpLv20_3", 94},
    {"JumpLv19_1_1", 95},
    {"JumpLv19_1_2", 96},
    {"JumpLv19_1_3", 97},
    {"JumpLv19_2", 98},
    {"JumpLv19_3_1", 99},
    {"JumpLv19_3_2", 100},
    {"JumpLv19_3_3", 101},
    {"JumpLv19_4", 102},
    {"JumpLv19_5", 103},
    {"JumpLv21_2", 104},
    {"JumpLv21_4", 105},
    {"JumpLv24_2_1", 106},
    {"JumpLv24_2_2", 107},
    {"JumpLv24_2_3", 108},
    {"AttackLv9_2", 109},
    {"JumpLv57", 110},
    {"Idle2", 111},
};

}  // namespace

// "Run" gives state 60. "None" is a listed name and gives a real result, the state -1, whereas an
// unlisted or differently cased name gives nullopt; callers have to keep the two apart.
std::optional<PlayerEState> PlayerEStateFromName(std::string_view name) {
  for (const auto& [text, value] : kStates) {
    if (text == name) return static_cast<PlayerEState>(value);
  }
  return std::nullopt;
}

// A value without a row, such as 12, gives an empty view. Other results point at string literals,
// so they stay valid for the whole run and need no copy.
std::string_view PlayerEStateName(PlayerEState state) {
  for (const auto& [text, value] : kStates) {
    if (value == static_cast<std::int32_t>(state)) return text;
  }
  return {};
}

}  // namespace game
