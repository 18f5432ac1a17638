#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/skeleton/skeleton_data.hpp"

namespace engine {

// Reads our skeleton files (content/skeletons/README.md describes the format). Every fault is
// reported as "file: field: what is wrong", the field written as a path ("bones[3].parent").
class SkeletonJson {
 public:
  // Builds skeleton data from a parsed document; `file` names it in errors. Nullptr with
  // `error` set when anything is wrong (the first fault found).
  static std::shared_ptr<SkeletonData> Read(const nlohmann::json& document, const std::string& file, std::string& error);
  // Reads and builds a file given relative to the content folder (or as an absolute path).
  static std::shared_ptr<SkeletonData> Load(const std::string& path, std::string& error);
};

}  // namespace engine
