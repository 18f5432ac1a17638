#include "engine/platform/json_reader.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonReader::Document {
  nlohmann::json json;
};

namespace {

// The library reports a byte offset; people look for a line and a column.
std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What stands at `file` when it is not a regular file, for the fault line.
std::string KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "a folder";
    case std::filesystem::file_type::fifo:
      return "a pipe";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "a device";
    case std::filesystem::file_type::socket:
      return "a socket";
    default:
      return "not a file";
  }
}

}  // namespace

JsonReader::JsonReader(std::vector<std::string>& faults) : faults_(faults) {}

JsonReader::~JsonReader() = default;

void JsonReader::Fault(std::string_view field, std::string_view what) {
  std::string line =
      file_ + ": " + (field.empty() ? std::string("(top level)") : std::string(field)) + ": " + std::string(what);
  if (!recorded_.insert(line).second) return;
  faults_.push_back(std::move(line));
  ++count_;
}

std::optional<JsonValue> JsonReader::Load(const std::filesystem::path& file) {
  file_ = file.string();
  document_.reset();
  recorded_.clear();
  const auto report = [this](const std::string& what) {
    faults_.push_back(file_ + ": " + what);
    ++count_;
    return std::nullopt;
  };
  // A pipe would block the read for ever and a device would never end: only regular files are read.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return report("file is missing or unreadable");
  if (!std::filesystem::is_regular_file(status))
    return report("is " + KindOf(status.type()) + ", not a file that can be read");
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec) return report("file is missing or unreadable");
  if (bytes > kMaxFileBytes)
    return report("is " + std::to_string(bytes) + " bytes long; a file read here may hold at most " +
                  std::to_string(kMaxFileBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return report("file is missing or unreadable");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return report("file is missing or unreadable");
  return Parse(text, file_);
}

std::optional<JsonValue> JsonReader::Parse(std::string_view text, std::string name) {
  file_ = std::move(name);
  document_.reset();
  recorded_.clear();
  auto document = std::make_unique<Document>();
  try {
    document->json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    faults_.push_back(file_ + ": " + LineAndColumn(text, e.byte) + ": not valid JSON");
    ++count_;
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond the double range ("1e400") is refused by the library as out of range.
    const std::string what = e.what();
    const std::size_t tag = what.find("] ");
    faults_.push_back(file_ + ": not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    ++count_;
    return std::nullopt;
  }
  document_ = std::move(document);
  return JsonValue(&document_->json, this, "");
}

}  // namespace engine
