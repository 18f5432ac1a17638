#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The lines one per line, for a failure message that shows every fault found.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace testing_support
