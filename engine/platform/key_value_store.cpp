#include "engine/platform/key_value_store.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <system_error>

#include "engine/platform/atomic_file.hpp"
#include "engine/platform/json_reader.hpp"

namespace engine {

namespace {

constexpr int kFormat = 1;

// For the kill test: with SLOWSHOT_KILL_AFTER_SAVE=N in the environment the process kills itself
// with SIGKILL as soon as its N-th store save has replaced the file, so a test can stop the game
// exactly between two saves.
void KillAfterSaveWhenAsked() {
  static const long wanted = [] {
    const char* text = std::getenv("SLOWSHOT_KILL_AFTER_SAVE");
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0L;
  }();
  static long saves = 0;
  if (wanted > 0 && ++saves == wanted) std::raise(SIGKILL);
}

using Json = nlohmann::json;

bool IsUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Eight ASCII bytes at a time: stored texts (the profile XML) are mostly ASCII.
    while (i + 8 <= s.size()) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, sizeof word);
      if ((word & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

std::string ShortestText(float value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The float as a JSON value that reads back as exactly the same float. The shortest decimal text
// for the float is preferred since people read this file, but going through a double can round
// differently, so it is used only when it checks out.
Json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  const double viaText = std::strtod(ShortestText(value).c_str(), nullptr);
  if (static_cast<float>(viaText) == value && std::signbit(viaText) == std::signbit(value)) return viaText;
  return static_cast<double>(value);
}

// Appends s as a JSON string, escaped exactly as nlohmann::json's dump() does (s is UTF-8).
void AppendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // start of the run of bytes copied as they are
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + plain, i - plain);
    plain = i + 1;
    out += '\\';
    switch (c) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '\b': out += 'b'; break;
      case '\t': out += 't'; break;
      case '\n': out += 'n'; break;
      case '\f': out += 'f'; break;
      case '\r': out += 'r'; break;
      default: {
        const char escaped[5] = {'u', '0', '0', kHex[c >> 4], kHex[c & 0x0F]};
        out.append(escaped, sizeof escaped);
      }
    }
  }
  out.append(s.data() + plain, s.size() - plain);
  out += '"';
}

using Entries = std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>>;

// Deeper nesting than this is no store the game wrote, and copying it aside would recurse that deep.
constexpr std::size_t kMaxDepth = 64;

// Reads one entry, {"int": n}, {"float": x}, {"string": s} or {"string_hex": h}, into out; false
// after its fault.
bool ParseEntry(const std::string& key, const JsonValue& entry, Entries& out) {
  if (!entry.IsObject() || entry.size() != 1) {
    entry.Fault(entry.Describe() + " is not an object of one typed value");
    return false;
  }
  const auto [type, value] = entry.Members().front();
  if (type == "int") {
    const std::optional<std::int32_t> n =
        value.AsInt(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (n) out[key] = *n;
    return n.has_value();
  }
  if (type == "float") {
    if (value.IsString()) {
      const std::string text = *value.AsText(true);
      if (text == "nan") out[key] = std::numeric_limits<float>::quiet_NaN();
      else if (text == "inf") out[key] = std::numeric_limits<float>::infinity();
      else if (text == "-inf") out[key] = -std::numeric_limits<float>::infinity();
      else value.Fault(value.Describe() + " is not a number");
      return out.contains(key);
    }
    // Any number that narrows to a finite float: the shortest text of the largest float reads
    // back as a double slightly beyond it.
    constexpr float kAny = std::numeric_limits<float>::infinity();
    const std::optional<float> f = value.AsFloat(-kAny, kAny);
    if (f && !std::isfinite(*f)) value.Fault(value.Describe() + " is beyond the float range");
    if (f && std::isfinite(*f)) out[key] = *f;
    return f && std::isfinite(*f);
  }
  if (type == "string") {
    std::optional<std::string> text = value.AsText(true);
    if (text) out[key] = std::move(*text);
    return text.has_value();
  }
  if (type == "string_hex") {
    const std::optional<std::string> hex = value.AsText(true);
    std::optional<std::string> bytes = hex ? FromHex(*hex) : std::nullopt;
    if (hex && !bytes) value.Fault(value.Describe() + " is not hex text");
    if (bytes) out[key] = std::move(*bytes);
    return bytes.has_value();
  }
  value.Fault("\"" + type + "\" is not a stored type (int, float, string or string_hex)");
  return false;
}

// The good entries of text go to out, the bad ones to bad (each with its fault line) and, as they
// were, to badText (a store file of them alone); the fault line when the file as a whole cannot
// be read. `name` names the file in the fault lines.
std::optional<std::string> ParseStore(const std::string& text, const std::string& name, Entries& out,
                                      std::vector<KeyValueStore::BadEntry>& bad, std::string& badText) {
  if (text.empty()) return name + ": the file is empty";
  std::vector<std::string> faults;
  JsonReader reader(faults);
  reader.SetMaxDepth(kMaxDepth);
  const std::optional<JsonValue> doc = reader.Parse(text, name);
  if (!doc) return faults.back();
  const std::optional<JsonValue> format = doc->Field("format");
  if (!format) return faults.back();
  if (format->Describe() != std::to_string(kFormat)) {
    format->Fault("must be " + std::to_string(kFormat) + ", not " + format->Describe());
    return faults.back();
  }
  const std::optional<JsonValue> entries = doc->Object("entries");
  if (!entries) return faults.back();
  std::string badEntries;
  for (const auto& [key, entry] : entries->Members()) {
    const std::size_t before = faults.size();
    if (ParseEntry(key, entry, out)) continue;
    bad.push_back({key, faults.size() > before ? faults.back() : entry.path() + ": cannot be read"});
    badEntries += badEntries.empty() ? "\n    " : ",\n    ";
    AppendJsonString(badEntries, key);
    badEntries += ": " + entry.Dump();
  }
  if (!bad.empty())
    badText = "{\n  \"entries\": {" + badEntries + "\n  },\n  \"format\": " + std::to_string(kFormat) + "\n}\n";
  return std::nullopt;
}

// One line naming the bad entries: the first few with why, then how many more.
std::string DescribeBadEntries(const std::vector<KeyValueStore::BadEntry>& bad) {
  constexpr std::size_t kNamed = 5;
  std::string line;
  for (std::size_t i = 0; i < bad.size() && i < kNamed; ++i) {
    if (i > 0) line += "; ";
    line += bad[i].reason;
  }
  if (bad.size() > kNamed) line += "; and " + std::to_string(bad.size() - kNamed) + " more";
  return line;
}

}  // namespace

// Flushes the store file in the background. Write() runs on the caller's thread; the flushes run on
// the writer's own thread, which holds the file open only while it fsyncs, so the caller never waits
// for the disk. Holding the mutex across Write's rename and the flusher's open pairs every flush
// with the save it is counted for.
class KeyValueStore::Writer {
 public:
  // At most one flush per this interval, unless someone waits for it (WaitForFlush, closing).
  static constexpr std::chrono::milliseconds kMinFlushInterval{50};

  explicit Writer(std::filesystem::path path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  // Flushes what is still pending, then ends the thread.
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool Write(std::string_view contents, std::string& error) {
    {
      std::lock_guard lock(mutex_);
      if (!AtomicFile::ReplaceWithoutFlush(path_, contents, error)) return false;
      ++written_;
    }
    wake_.notify_one();
    return true;
  }

  bool WaitForFlush(std::string& error) {
    std::unique_lock lock(mutex_);
    if (flushed_ < written_) {
      urgent_ = true;
      wake_.notify_one();
    }
    flushed_wait_.wait(lock, [&] { return flushed_ >= written_; });
    if (error_.empty()) return true;
    error = std::exchange(error_, {});
    return false;
  }
  std::uint64_t written() {
    std::lock_guard lock(mutex_);
    return written_;
  }
  std::uint64_t flushes() {
    std::lock_guard lock(mutex_);
    return flushes_;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || written_ > flushed_; });
      if (written_ == flushed_) return;  // stopping, nothing left
      // Saves come in bursts (a reward counted up coin by coin): gather them. Each flush makes the
      // file system commit its journal, and a save that renames during a commit waits for it.
      wake_.wait_until(lock, lastFlush_ + kMinFlushInterval, [&] { return stop_ || urgent_; });
      const std::uint64_t target = written_;
      std::string error;
      auto pending = AtomicFile::PendingFlush::Open(path_, error);
      lock.unlock();
      const auto started = std::chrono::steady_clock::now();
      const bool ok = pending.has_value() && pending->Flush(error);
      pending.reset();
      lock.lock();
      lastFlush_ = started;
      flushed_ = target;
      ++flushes_;
      if (flushed_ >= written_) urgent_ = false;
      if (!ok) {
        spdlog::error("device store {}: the last save is written but not safe from a power cut: {}", path_.string(),
                      error);
        error_ = error;
      }
      flushed_wait_.notify_all();
    }
  }

  const std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_wait_;
  std::uint64_t written_ = 0;
  std::uint64_t flushed_ = 0;
  std::uint64_t flushes_ = 0;
  std::chrono::steady_clock::time_point lastFlush_;  // start of the last flush
  bool stop_ = false;
  bool urgent_ = false;  // someone waits for the flush: no gathering
  std::string error_;
  std::thread thread_;  // last: it starts once everything above exists
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(std::filesystem::path path, Access access) { Open(std::move(path), access); }

KeyValueStore::~KeyValueStore() { StopWriter(); }

void KeyValueStore::StopWriter() {
  if (!writer_) return;
  std::string error;
  // A failure stays for the next WaitForFlush to report.
  if (!writer_->WaitForFlush(error)) flushError_ = error;
  savesCounted_ += writer_->written();
  flushesCounted_ += writer_->flushes();
  writer_.reset();
}

void KeyValueStore::SetFlushMode(FlushMode mode) {
  StopWriter();
  flushMode_ = mode;
}

bool KeyValueStore::WaitForFlush(std::string& error) {
  std::string failure = std::exchange(flushError_, {});
  if (writer_) {
    std::string writerError;
    if (!writer_->WaitForFlush(writerError)) failure = writerError;
  }
  if (failure.empty()) return true;
  error = failure;
  return false;
}

std::uint64_t KeyValueStore::SavesWritten() const {
  return savesCounted_ + (writer_ ? writer_->written() : 0);
}

std::uint64_t KeyValueStore::FlushesDone() const {
  return flushesCounted_ + (writer_ ? writer_->flushes() : 0);
}

const KeyValueStore::LoadResult& KeyValueStore::Open(std::filesystem::path path, Access access) {
  StopWriter();
  path_ = std::move(path);
  access_ = access;
  entries_.clear();
  badEntriesText_.clear();
  dirty_ = false;
  lastLoad_ = LoadResult{};
  lastLoad_.path = path_;

  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path_, ec);
  if (!std::filesystem::exists(status)) {
    lastLoad_.status = LoadStatus::Missing;
    spdlog::debug("device store {} does not exist yet; starting empty", path_.string());
    return lastLoad_;
  }

  std::string text;
  std::string error;
  if (!AtomicFile::ReadAll(path_, text, error)) {
    HandleUnreadable(error);
    return lastLoad_;
  }
  Entries parsed;
  std::vector<BadEntry> bad;
  std::string badText;
  if (auto problem = ParseStore(text, path_.filename().string(), parsed, bad, badText)) {
    HandleUnreadable(*problem);
    return lastLoad_;
  }
  entries_ = std::move(parsed);
  if (!bad.empty()) {
    HandleBadEntries(std::move(bad), std::move(badText), entries_.size());
    return lastLoad_;
  }
  lastLoad_.status = LoadStatus::Loaded;
  spdlog::debug("device store {}: loaded {} entries", path_.string(), entries_.size());
  return lastLoad_;
}

void KeyValueStore::HandleUnreadable(std::string reason) {
  lastLoad_.reason = std::move(reason);
  if (access_ == Access::ReadOnly) {
    lastLoad_.status = LoadStatus::Unreadable;
    spdlog::warn("device store {} could not be read ({}); left as it is", path_.string(), lastLoad_.reason);
    return;
  }
  std::string error;
  if (auto moved = AtomicFile::MoveAside(path_, "unreadable", error)) {
    lastLoad_.status = LoadStatus::MovedAside;
    lastLoad_.movedTo = *moved;
    spdlog::warn("device store {} could not be read ({}); moved it to {} and started empty", path_.string(),
                 lastLoad_.reason, moved->string());
  } else {
    lastLoad_.status = LoadStatus::MoveAsideFailed;
    spdlog::error("device store {} could not be read ({}), and {}; started empty and will not overwrite it",
                  path_.string(), lastLoad_.reason, error);
  }
}

void KeyValueStore::HandleBadEntries(std::vector<BadEntry> bad, std::string badText, std::size_t loaded) {
  lastLoad_.reason = DescribeBadEntries(bad);
  lastLoad_.badEntries = std::move(bad);
  badEntriesText_ = std::move(badText);
  const std::size_t badCount = lastLoad_.badEntries.size();
  const std::string counts = std::to_string(badCount) + (badCount == 1 ? " bad entry" : " bad entries") +
                             " left out, the other " + std::to_string(loaded) + " loaded";
  if (access_ == Access::ReadOnly) {
    lastLoad_.status = LoadStatus::BadEntriesKept;
    spdlog::warn("device store {}: {} ({})", path_.string(), counts, lastLoad_.reason);
    return;
  }
  std::string error;
  if (SetBadEntriesAside(error)) {
    spdlog::warn("device store {}: {}; the bad ones are kept in {} ({})", path_.string(), counts,
                 lastLoad_.movedTo.string(), lastLoad_.reason);
  } else {
    lastLoad_.status = LoadStatus::BadEntriesKept;
    spdlog::error("device store {}: {}; the bad ones could not be kept aside ({}), so the file will not be "
                  "overwritten ({})",
                  path_.string(), counts, error, lastLoad_.reason);
  }
}

bool KeyValueStore::SetBadEntriesAside(std::string& error) {
  auto kept = AtomicFile::WriteAside(path_, "bad-entries", badEntriesText_, error);
  if (!kept) return false;
  lastLoad_.status = LoadStatus::BadEntriesSetAside;
  lastLoad_.movedTo = *kept;
  badEntriesText_.clear();
  return true;
}

const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const Value* v = Find(key);
  const auto* n = v ? std::get_if<std::int32_t>(v) : nullptr;
  return n ? *n : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

bool KeyValueStore::Set(std::string_view key, Value value) {
  if (!IsUtf8(key)) {
    spdlog::error("device store: refusing key \"{}\": keys must be UTF-8 text", ToHex(key));
    return false;
  }
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
  return true;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) { return Set(key, value); }
bool KeyValueStore::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<KeyValueStore::ValueType> KeyValueStore::TypeOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return std::nullopt;
  // Value's alternatives are declared in ValueType's order.
  return static_cast<ValueType>(v->index());
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  dirty_ = true;
  return true;
}

void KeyValueStore::DeleteAll() {
  if (!entries_.empty()) dirty_ = true;
  entries_.clear();
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

std::optional<std::string> KeyValueStore::Describe(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return std::nullopt;
  if (const auto* n = std::get_if<std::int32_t>(v)) return "int " + std::to_string(*n);
  if (const auto* f = std::get_if<float>(v)) return "float " + ShortestText(*f);
  const auto& s = std::get<std::string>(*v);
  // Bytes that are not UTF-8 are shown as U+FFFD so the line stays printable.
  return "string " + Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The same text as nlohmann::json's dump(2) of {"entries": {...}, "format": 1}, written directly:
// building the JSON tree copied every string, and a profile write saves the whole store.
std::string KeyValueStore::Serialize() const {
  std::size_t size = 64;
  for (const auto& [key, value] : entries_) {
    size += key.size() + 48;
    if (const auto* text = std::get_if<std::string>(&value)) size += text->size() + text->size() / 8;
  }
  std::string out;
  out.reserve(size);
  out += "{\n  \"entries\": {";
  bool first = true;
  for (const auto& [key, value] : entries_) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    AppendJsonString(out, key);
    out += ": {\n      ";
    if (const auto* n = std::get_if<std::int32_t>(&value)) {
      out += "\"int\": ";
      out += std::to_string(*n);
    } else if (const auto* f = std::get_if<float>(&value)) {
      out += "\"float\": ";
      out += FloatToJson(*f).dump();
    } else {
      const auto& text = std::get<std::string>(value);
      // JSON text must be UTF-8; anything else is kept byte for byte as hex.
      if (IsUtf8(text)) {
        out += "\"string\": ";
        AppendJsonString(out, text);
      } else {
        out += "\"string_hex\": \"";
        out += ToHex(text);
        out += '"';
      }
    }
    out += "\n    }";
  }
  out += first ? "},\n" : "\n  },\n";
  out += "  \"format\": " + std::to_string(kFormat) + "\n}\n";
  return out;
}

bool KeyValueStore::Save(std::string& error) {
  if (path_.empty()) {
    error = "cannot save the device store: it has no file";
    return false;
  }
  if (access_ == Access::ReadOnly) {
    error = "cannot save " + path_.string() + ": the store was opened read-only";
    return false;
  }
  if (lastLoad_.status == LoadStatus::BadEntriesKept) {
    std::string keepError;
    if (!SetBadEntriesAside(keepError)) {
      error = "cannot save " + path_.string() + ": the bad entries in it could not be kept aside (" + keepError +
              "); not overwriting it";
      return false;
    }
    spdlog::warn("device store {}: kept its bad entries in {} before saving", path_.string(),
                 lastLoad_.movedTo.string());
  }
  if (lastLoad_.status == LoadStatus::MoveAsideFailed) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
      std::string moveError;
      auto moved = AtomicFile::MoveAside(path_, "unreadable", moveError);
      if (!moved) {
        error = "cannot save " + path_.string() + ": the unreadable file there could not be moved aside (" +
                moveError + "); not overwriting it";
        return false;
      }
      spdlog::warn("device store {}: moved the unreadable file to {} before saving", path_.string(),
                   moved->string());
      lastLoad_.status = LoadStatus::MovedAside;
      lastLoad_.movedTo = *moved;
    }
  }
  const std::string text = Serialize();
  if (flushMode_ == FlushMode::BeforeReturning) {
    if (!AtomicFile::Replace(path_, text, error)) return false;
    ++savesCounted_;
  } else {
    if (!writer_) writer_ = std::make_unique<Writer>(path_);
    if (!writer_->Write(text, error)) return false;
  }
  dirty_ = false;
  KillAfterSaveWhenAsked();
  return true;
}

}  // namespace engine
