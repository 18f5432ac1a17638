#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_value.hpp"

namespace engine {

// Reads one JSON document, a file or a text, and collects what is wrong with it as lines
// "file: field: what is wrong". Nothing the JSON library throws gets past it: a file that is
// missing, is no regular file, is too large or is not valid JSON is one fault line. A number
// beyond the double range (1e400) is read, and is a fault of the value that holds it when that
// value is read. The values it hands out point into it.
class JsonReader {
 public:
  // The largest file read; the game's content files are a few hundred kilobytes at most.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  // Faults are appended to `faults`, which must outlive the reader.
  explicit JsonReader(std::vector<std::string>& faults);
  ~JsonReader();
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  // Reads `file`, named in faults as written; the top level of the document, or nullopt after
  // its one fault. Values of a document read before become invalid.
  std::optional<JsonValue> Load(const std::filesystem::path& file);
  // Parses `text`, named in faults as `name`; as Load.
  std::optional<JsonValue> Parse(std::string_view text, std::string name);
  // Documents read from now on that nest arrays and objects deeper than `levels` are refused
  // with one fault (any depth is read unless this is set).
  void SetMaxDepth(std::size_t levels) { maxDepth_ = levels; }

  // The file as fault lines name it.
  const std::string& file() const { return file_; }
  // Faults recorded through this reader so far.
  std::size_t faultCount() const { return count_; }
  // Records "file: field: what"; an empty field names the whole document "(top level)". The same
  // line twice is one fault and recorded once.
  void Fault(std::string_view field, std::string_view what);

 private:
  struct Document;

  std::unique_ptr<Document> document_;
  std::string file_;
  std::vector<std::string>& faults_;
  std::set<std::string> recorded_;
  std::size_t count_ = 0;
  std::size_t maxDepth_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace engine
