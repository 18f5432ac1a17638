#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The device's key-value store: typed ints, floats and strings kept in one JSON file.
// Changes stay in memory until Save(), which replaces the file atomically. A file that cannot be
// read is moved aside (never deleted) and the store starts empty; entries that cannot be read are
// copied aside and left out while every other entry loads; LastLoad() says what happened.
// By default Save() hands the file to the operating system (write and rename, so a killed process
// leaves the old or the new file) and a writer thread of the store flushes it to disk afterwards,
// one flush for however many saves came meanwhile; see FlushMode.
class KeyValueStore {
 public:
  enum class ValueType { Int, Float, String };
  // When Save() waits for the disk.
  enum class FlushMode {
    // Save() returns once the file is written and renamed; a writer thread then flushes it (fsync of
    // the file and its folder), at most once per 50 ms unless WaitForFlush() or closing asks, so
    // bursts of saves share one flush. A power cut can lose the saves of that last moment.
    Background,
    // Save() flushes before it returns (write, fsync, rename, fsync of the folder).
    BeforeReturning,
  };
  // Whether Open() may move, copy and later replace the file.
  enum class Access {
    ReadWrite,
    ReadOnly,  // the file and its folder are left exactly as they are, and Save() refuses
  };
  enum class LoadStatus {
    NotOpened,           // no file given yet
    Loaded,              // the file was read
    Missing,             // no file yet: the store starts empty
    MovedAside,          // the file could not be read and now lives at movedTo
    MoveAsideFailed,     // the file could not be read nor moved; Save() retries the move first
    Unreadable,          // read-only: the file could not be read and was left where it is
    BadEntriesSetAside,  // every good entry was read; the bad ones (badEntries) were copied to movedTo
    // Every good entry was read; the bad ones are not copied aside yet (read-only, or the copy failed).
    // Save() copies them first and leaves the file as it is while it cannot.
    BadEntriesKept,
  };
  // An entry of the file that was not loaded, and why.
  struct BadEntry {
    std::string key;
    std::string reason;  // its fault line: "store.json: entries.coins.int: must be a whole number"
  };
  struct LoadResult {
    LoadStatus status = LoadStatus::NotOpened;
    std::filesystem::path path;     // the store file
    std::filesystem::path movedTo;  // set for MovedAside (the file) and BadEntriesSetAside (the bad entries)
    std::string reason;             // what could not be read; empty for NotOpened/Loaded/Missing
    std::vector<BadEntry> badEntries;  // for BadEntriesSetAside and BadEntriesKept, in key order
  };

  // An empty store with no file; Open() gives it one.
  KeyValueStore();
  // Same as Open(path, access).
  explicit KeyValueStore(std::filesystem::path path, Access access = Access::ReadWrite);
  // Waits until the saves made so far are flushed to disk.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Forgets the current entries (after flushing the saves made so far) and loads path if it exists; the result is also kept in LastLoad().
  const LoadResult& Open(std::filesystem::path path, Access access = Access::ReadWrite);
  // What the last Open() found.
  const LoadResult& LastLoad() const { return lastLoad_; }
  // The store file; empty before Open().
  const std::filesystem::path& Path() const { return path_; }

  // The int stored under key, or fallback when the key is absent or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  // The float stored under key, or fallback when the key is absent or holds another type.
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // The string stored under key (any bytes), or fallback when absent or of another type.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // Setters replace whatever the key held. Keys must be UTF-8 (the file is JSON): for any other key
  // they store nothing, log an error and return false.
  // Stores an int.
  bool SetInt(std::string_view key, std::int32_t value);
  // Stores a float; NaN and infinities are kept too (a NaN comes back as a quiet NaN).
  bool SetFloat(std::string_view key, float value);
  // Stores a string of any bytes, including NULs and text that is not UTF-8.
  bool SetString(std::string_view key, std::string_view value);

  // True when key holds a value of any type.
  bool HasKey(std::string_view key) const;
  // The type stored under key; nullopt when absent.
  std::optional<ValueType> TypeOf(std::string_view key) const;
  // Removes key; false when it was absent.
  bool DeleteKey(std::string_view key);
  // Removes every key.
  void DeleteAll();
  // Every key, sorted by byte value.
  std::vector<std::string> Keys() const;
  // The entry as one line of text: "int 5", "float 0.5", "string \"a\\nb\"" (JSON-quoted); nullopt when absent.
  std::optional<std::string> Describe(std::string_view key) const;

  // True when the entries changed since the last Open() or successful Save().
  bool IsDirty() const { return dirty_; }
  // Writes every entry to Path() atomically. False with error naming the path; the old file stays whole.
  // Refused for a store opened read-only.
  // In FlushMode::Background the flush to disk happens after it returns (see WaitForFlush).
  bool Save(std::string& error);
  // How Save() flushes; Background unless changed.
  FlushMode flushMode() const { return flushMode_; }
  // Changes how later saves flush (the saves made so far are flushed first).
  void SetFlushMode(FlushMode mode);
  // Waits until every save made so far is flushed to disk. False with error when a background flush
  // failed since the last call (each failure is also logged when it happens).
  bool WaitForFlush(std::string& error);
  // Saves written to the file so far, and background flushes done for them (fewer when coalesced).
  std::uint64_t SavesWritten() const;
  std::uint64_t FlushesDone() const;

  // The file's text for the current entries.
  std::string Serialize() const;

 private:
  using Value = std::variant<std::int32_t, float, std::string>;

  bool Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  void HandleUnreadable(std::string reason);
  void HandleBadEntries(std::vector<BadEntry> bad, std::string badText, std::size_t loaded);
  bool SetBadEntriesAside(std::string& error);
  void StopWriter();

  class Writer;

  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> entries_;
  LoadResult lastLoad_;
  Access access_ = Access::ReadWrite;
  std::string badEntriesText_;  // the bad entries as a store file, until they are copied aside
  bool dirty_ = false;
  FlushMode flushMode_ = FlushMode::Background;
  std::uint64_t savesCounted_ = 0;  // saves and flushes not counted by the live writer
  std::uint64_t flushesCounted_ = 0;
  std::string flushError_;  // of a stopped writer, reported by the next WaitForFlush
  std::unique_ptr<Writer> writer_;  // the background flusher of path_; made at the first save
};

}  // namespace engine
