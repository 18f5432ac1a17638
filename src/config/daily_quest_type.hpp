#pragma once

#include "config/daily_quest_data.hpp"

namespace game {

// Short name for the mission type, for the code that reports progress.
using DailyQuestType = DailyQuestData::DailyQuestType;

}  // namespace game
