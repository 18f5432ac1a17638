#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text a text tween shows part-way: the end text's characters replace the start text's from
// the front, one after another, while whatever the start text has beyond them wears away from
// its end at its own even rate. Characters are UTF-8 code points, never split.
class TextReveal {
 public:
  // Writes into `out` the first n = round-down(progress x length of `to`) characters of `to`, then
  // the characters of `from` from n up to its length less round-down(progress x its length).
  // Progress 0 gives `from`, 1 gives exactly `to`. Reuses `out`'s storage.
  static void Blend(std::string_view from, std::string_view to, float progress, std::string& out);
  // Number of UTF-8 code points in `text`.
  static int CharacterCount(std::string_view text);
};

}  // namespace engine
