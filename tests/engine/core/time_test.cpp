/*
 * Checks that the time scale setter refuses values that are not finite, with one warning for each
 * and the last good scale kept, and that it turns a negative scale into zero.
 */
#include "engine/core/time.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/platform/log_capture.hpp"
#include "support/engine_fixture.hpp"

using engine::Time;

class TimeScale : public testing_support::EngineFixture {};

TEST_F(TimeScale, NotANumberOrInfinityIsRefusedAndTheClockRunsOn) {
  // Half speed, not 1, so a refusal that reset the scale would show up too.
  Time::SetTimeScale(0.5f);
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    engine::LogCapture capture;
    Time::SetTimeScale(bad);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_EQ(lines[0].level, spdlog::level::warn);
    EXPECT_NE(lines[0].text.find("refused"), std::string::npos) << lines[0].text;
    EXPECT_EQ(Time::timeScale(), 0.5f) << bad;
    Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f) << bad;
  }
  Time::SetTimeScale(-2.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "a negative scale still pauses";
  // The scale is static, so it is put back.
  Time::SetTimeScale(1.0f);
}
