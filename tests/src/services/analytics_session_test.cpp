/*
 * Checks when a visit's id is kept and when it is replaced, passing made-up time points to Count
 * so that no test waits in real time. One test varies a single gap around the timeout. The other
 * chains gaps that are each shorter than the timeout but together exceed it.
 */
#include "services/analytics_session.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace game {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// A second event `gap` after the first: the same visit, numbered 2, or a new one numbered 1.
struct GapCase {
  const char* name;
  AnalyticsSession::Clock::duration gap;
  bool sameVisit;
};

std::ostream& operator<<(std::ostream& out, const GapCase& c) { return out << c.name; }

class AnalyticsSessionGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(AnalyticsSessionGap, KeepsOrRenewsTheVisit) {
  const GapCase& c = GetParam();
  AnalyticsSession session(minutes(30));
  const AnalyticsSession::Clock::time_point start{};
  session.Count(start);
  ASSERT_NE(session.id(), nullptr);
  // A copy, because the next Count may replace the id and the comparison needs the old text.
  const std::string first = *session.id();
  EXPECT_EQ(session.sequence(), 1u);
  session.Count(start + c.gap);
  EXPECT_EQ(*session.id() == first, c.sameVisit) << first << " then " << *session.id();
  EXPECT_EQ(session.sequence(), c.sameVisit ? 2u : 1u);
}

// The boundary belongs to the new visit: 29:59 keeps the id, exactly 30:00 renews it.
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsSessionGap,
                         testing::Values(GapCase{"at_once", seconds(0), true},
                                         GapCase{"a_second_short_of_the_timeout", minutes(30) - seconds(1), true},
                                         GapCase{"the_timeout", minutes(30), false},
                                         GapCase{"an_hour", minutes(60), false}),
                         [](const testing::TestParamInfo<GapCase>& p) { return std::string(p.param.name); });

// Events keep a visit alive: each gap counts from the event before, not from the visit's start.
TEST(AnalyticsSession, EachEventPutsTheEndOff) {
  AnalyticsSession session(minutes(30));
  AnalyticsSession::Clock::time_point now{};
  session.Count(now);
  const std::string first = *session.id();
  // Events fall at 20, 40, 60 and 80 minutes; measured from the start, the one at 40 would already
  // renew the visit.
  for (int i = 0; i < 4; ++i) session.Count(now += minutes(20));
  EXPECT_EQ(*session.id(), first);
  EXPECT_EQ(session.sequence(), 5u);
}

}  // namespace
}  // namespace game
