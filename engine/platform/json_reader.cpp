#include "engine/platform/json_reader.hpp"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.hpp"

namespace engine {

struct JsonReader::Document {
  nlohmann::json json;
};

namespace {

using Json = nlohmann::json;

// A number beyond the double range cannot be held by the JSON library. The text is read again
// with the number replaced by an object of this one key holding its digits, and that object
// then becomes a binary value (which no JSON text gives), so only the value is at fault.
constexpr const char* kBeyondDoubleKey = "\x01" "beyond the double range";
// A text with more numbers beyond the double range than this is refused as a whole.
constexpr int kMaxOverflows = 64;

// Builds the document as Json::parse does, but keeps the fault (where, what) instead of
// throwing, and refuses nesting deeper than its limit.
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  struct Fault {
    std::size_t end = 0;  // byte just past the token at fault
    std::string token;
    int id = 0;  // the library's exception id: 406 is a number beyond the double range
    std::string what;
  };

  DocumentBuilder(Json& document, std::size_t maxDepth) : Base(document, false), maxDepth_(maxDepth) {}

  bool start_object(std::size_t size) { return Deeper() && Base::start_object(size); }
  bool start_array(std::size_t size) { return Deeper() && Base::start_array(size); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t end, const std::string& token, const Exception& ex) {
    fault_ = Fault{end, token, ex.id, ex.what()};
    return Base::parse_error(end, token, ex);
  }

  const std::optional<Fault>& fault() const { return fault_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  bool Deeper() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
  std::optional<Fault> fault_;
};

// Turns every stand-in object of a number beyond the double range into a binary value holding
// its digits. Walks with its own stack: the document may be nested deeper than the call stack.
void MarkBeyondDouble(Json& document) {
  std::vector<Json*> pending{&document};
  while (!pending.empty()) {
    Json& value = *pending.back();
    pending.pop_back();
    if (value.is_object() && value.size() == 1 && value.begin().key() == kBeyondDoubleKey &&
        value.begin()->is_string()) {
      const std::string digits = value.begin()->get<std::string>();
      value = Json::binary(std::vector<std::uint8_t>(digits.begin(), digits.end()));
    } else if (value.is_structured()) {
      for (Json& inner : value) pending.push_back(&inner);
    }
  }
}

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
  // Read as every other file is, so a file swapped for a pipe since the look above cannot block.
  std::string text;
  std::string unread;
  if (!AtomicFile::ReadAll(file, text, unread, kMaxFileBytes)) return report("file is missing or unreadable");
  return Parse(text, file_);
}

std::optional<JsonValue> JsonReader::Parse(std::string_view text, std::string name) {
  file_ = std::move(name);
  document_.reset();
  recorded_.clear();
  const auto report = [this](const std::string& what) {
    faults_.push_back(file_ + ": " + what);
    ++count_;
    return std::nullopt;
  };
  // The library's message without its "[json.exception.type_error.302] " tag.
  const auto untagged = [](const std::string& what) {
    const std::size_t tag = what.find("] ");
    return tag == std::string::npos ? what : what.substr(tag + 2);
  };
  std::string rewritten;  // the text with its numbers beyond the double range replaced, once there is one
  std::string_view read = text;
  auto document = std::make_unique<Document>();
  for (int overflows = 0;; ++overflows) {
    document->json = Json();
    DocumentBuilder builder(document->json, maxDepth_);
    bool parsed = false;
    try {
      parsed = Json::sax_parse(read, &builder);
    } catch (const Json::exception& e) {
      return report("not valid JSON: " + untagged(e.what()));
    }
    if (parsed) {
      if (overflows > 0) MarkBeyondDouble(document->json);
      break;
    }
    if (builder.tooDeep()) return report("nested deeper than " + std::to_string(maxDepth_) + " levels");
    const auto& fault = builder.fault();
    if (!fault) return report("not valid JSON");
    const std::string& token = fault->token;
    const bool overflow = fault->id == 406 && fault->end >= token.size() &&
                          read.compare(fault->end - token.size(), token.size(), token) == 0;
    if (!overflow) return report(LineAndColumn(read, fault->end) + ": not valid JSON");
    if (overflows == kMaxOverflows)
      return report("not valid JSON: more than " + std::to_string(kMaxOverflows) +
                    " numbers beyond the double range");
    if (rewritten.empty()) rewritten = std::string(text);
    rewritten.replace(fault->end - token.size(), token.size(), Json{{kBeyondDoubleKey, token}}.dump());
    read = rewritten;
  }
  document_ = std::move(document);
  return JsonValue(&document_->json, this, "");
}

}  // namespace engine
