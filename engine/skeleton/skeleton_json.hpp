#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/json_value.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace engine {

// Reads our skeleton files (content/skeletons/README.md describes the format). Every fault is
// reported as "file: field: what is wrong", the field written as a path ("bones[3].parent").
class SkeletonJson {
 public:
  // Builds skeleton data from a parsed document; nullptr once its first fault is recorded with
  // the document's reader (later fields name what earlier ones declare, so reading stops there).
  static std::shared_ptr<SkeletonData> Read(const JsonValue& document);
  // Reads and builds `file`; nullptr after appending its fault to `faults`.
  static std::shared_ptr<SkeletonData> Read(const std::filesystem::path& file, std::vector<std::string>& faults);
  // Reads and builds a file given relative to the content folder (or as an absolute path);
  // nullptr with the fault line in `error`.
  static std::shared_ptr<SkeletonData> Load(const std::string& path, std::string& error);
};

}  // namespace engine
