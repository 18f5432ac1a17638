#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace testing_support {

// Sign changes between samples of [first, last): two a cycle of a tone.
inline int ZeroCrossings(const std::vector<float>& samples, std::size_t first, std::size_t last) {
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i)
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
  return crossings;
}

// The largest change from one sample to the next.
inline float LargestStep(const std::vector<float>& samples) {
  float largest = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  return largest;
}

// The root mean square level; 0 for no samples.
inline float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float v : samples) sum += static_cast<double>(v) * v;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The period in samples (to a fraction, by a parabola through the best lag and its neighbours)
// of the tone in [first, last), searched between `shortest` and `longest` samples.
inline double PeriodByAutocorrelation(const std::vector<float>& samples, std::size_t first, std::size_t last,
                                      std::size_t shortest, std::size_t longest) {
  const auto correlation = [&](std::size_t lag) {
    double sum = 0.0;
    for (std::size_t i = first; i + lag < last; ++i) sum += static_cast<double>(samples[i]) * samples[i + lag];
    return sum;
  };
  std::size_t best = shortest;
  for (std::size_t lag = shortest; lag <= longest; ++lag)
    if (correlation(lag) > correlation(best)) best = lag;
  const double before = correlation(best - 1), at = correlation(best), after = correlation(best + 1);
  const double bend = before - 2.0 * at + after;
  return static_cast<double>(best) + (bend != 0.0 ? 0.5 * (before - after) / bend : 0.0);
}

}  // namespace testing_support
