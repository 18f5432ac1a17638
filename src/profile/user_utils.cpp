/*
 * Stores the profile as XML text in the device store with a checksum beside it, and reads it back
 * only when type, checksum, XML and content all hold. A stored profile that fails a check is
 * copied aside and a fresh one is returned. If that copy cannot be written, the text is remembered
 * in process-wide state, and both saving and removing the profile are held back until a later
 * attempt succeeds. The same checksum guards profile text handed in from the database, and the
 * store's directory also holds the device identifier.
 */
#include "profile/user_utils.hpp"

#include <charconv>
#include <cstdint>

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "engine/platform/atomic_file.hpp"
#include "engine/platform/device_id.hpp"
#include "engine/platform/device_store.hpp"
#include "profile/current_user.hpp"

namespace game {

namespace {

struct Identity {
  std::optional<std::string> override;
  std::optional<std::filesystem::path> dir;  // where `id` came from; nullopt: made for this process
  std::string id;
};

Identity& IdentityState() {
  static Identity identity;
  return identity;
}

// Whatever the stored checksum holds, it must not end the XML comment it is quoted in.
std::string CommentSafe(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // XML forbids two hyphens in a row inside a comment, so "a--b" becomes "a- -b". Control
    // characters, line breaks included, turn into "?" to keep the comment on one line. The
    // unsigned cast matters: with a signed char, UTF-8 bytes would be negative and be replaced as
    // well.
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  }
  return out;
}

// A damaged stored profile whose copy could not be written yet, and the store file it is in.
struct UnkeptCopy {
  std::filesystem::path store;
  std::string contents;
};

// While this holds a value, the profile keys in that store are the only place the damaged text is
// kept, apart from memory. It is lost at process end, but the next read of the untouched keys
// finds the damage again.
std::optional<UnkeptCopy>& Unkept() {
  static std::optional<UnkeptCopy> copy;
  return copy;
}

std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& dir, const std::string& contents,
                                              std::string& error) {
  return engine::AtomicFile::WriteAside(dir / UserUtils::kDamagedCopyName, "damaged", contents, error);
}

// True when the profile keys may be replaced: no damaged profile in the installed store waits for
// its copy, or its copy has been written now.
bool ProfileKeysMayChange() {
  std::optional<UnkeptCopy>& unkept = Unkept();
  if (!unkept) return true;
  const auto dir = UserUtils::DataDirectory();
  // Another store was installed since: the damaged text is not in this one.
  if (!dir || unkept->store != engine::DeviceStore::Get().Path()) {
    unkept.reset();
    return true;
  }
  std::string error;
  // Tried again on each save or removal, so saving resumes by itself once the directory can be
  // written.
  const auto kept = KeepCopy(*dir, unkept->contents, error);
  if (!kept) {
    spdlog::debug("profile: not saved: the damaged stored profile still cannot be copied aside: {}", error);
    return false;
  }
  spdlog::warn("profile: the damaged stored profile is now kept in {}; the profile is saved again", kept->string());
  unkept.reset();
  return true;
}

std::unique_ptr<CurrentUser> Damaged(const std::string& text, const std::string& storedChecksum,
                                     std::string_view reason) {
  const auto dir = UserUtils::DataDirectory();
  // Without a directory nothing is remembered as unkept, so the next save may replace the old
  // text.
  if (!dir) {
    spdlog::warn("profile: the stored profile {}; starting a fresh profile (no data directory, so the old text is not kept)",
                 reason);
    return std::make_unique<CurrentUser>();
  }
  // One comment line, then the stored text byte for byte: put it back under "currentUser" (and a
  // checksum for it under "currentUser@") to recover.
  const std::string contents = "<!-- Slowshot profile that could not be read: " + std::string(reason) +
                               ". Stored \"currentUser@\": \"" + CommentSafe(storedChecksum) +
                               "\". The \"currentUser\" text follows this line unchanged. -->\n" + text;
  std::string error;
  if (const auto kept = KeepCopy(*dir, contents, error)) {
    Unkept().reset();
    spdlog::warn("profile: the stored profile {}; starting a fresh profile; the old text is kept in {}", reason,
                 kept->string());
  } else {
    // The finished contents are stored, comment line included, so a later retry writes the same
    // bytes.
    Unkept() = UnkeptCopy{engine::DeviceStore::Get().Path(), contents};
    spdlog::error("profile: the stored profile {}, and a copy of it cannot be kept ({}); starting a fresh profile "
                  "that is not saved, so the stored one stays as it is",
                  reason, error);
  }
  return std::make_unique<CurrentUser>();
}

// Parse options: whitespace inside attribute values is kept as written (names may hold newlines).
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_wconv_attribute;

}  // namespace

// Sums one 32-bit term per byte, mixed from its 1-based position, its value and the byte before
// it, so moving text around changes the terms as well as editing it. For "A" the single term is
// 0x4A1F88B4, giving "1243580596". The double holds the sum exactly up to 2^53, which covers at
// least 2^21 bytes. Any change to the formula or the number format makes profiles already stored
// fail their check.
std::string UserUtils::CheckSum(std::string_view text) {
  double sum = 0.0;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint32_t code = static_cast<unsigned char>(text[i]);
    const auto position = static_cast<std::uint32_t>(i + 1);
    // Odd multipliers keep each term one-to-one in the byte for a given position and neighbour.
    const std::uint32_t term = (position * 0x9E3779B1u) ^ ((code + 1u) * 0x85EBCA77u) ^ ((previous + 7u) * 0xC2B2AE3Du);
    sum += static_cast<double>(term);
    previous = code;
  }
  char digits[400];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, sum, std::chars_format::fixed);
  return ec == std::errc() ? std::string(digits, end) : std::string("0");
}

void UserUtils::WriteProfileOnDevice(const CurrentUser& user) {
  // Must come before either key is touched, or the only stored copy of a damaged profile would be
  // overwritten.
  if (!ProfileKeysMayChange()) return;
  const std::string text = user.SerializeToText();
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  // The checksum is taken from the very string stored below; serializing a second time could
  // produce different text. Both keys are set before the single Save.
  store.SetString(kChecksumKey, CheckSum(text));
  store.SetString(kProfileKey, text);
  engine::DeviceStore::Save();
}

std::unique_ptr<CurrentUser> UserUtils::ReadProfileFromDevice() {
  const engine::KeyValueStore& store = engine::DeviceStore::Get();
  if (!store.HasKey(kProfileKey)) return std::make_unique<CurrentUser>();
  const std::string storedChecksum = store.GetString(kChecksumKey);
  // A value of another type has no text to check, so its description is what gets kept aside.
  if (store.TypeOf(kProfileKey) != engine::KeyValueStore::ValueType::String) {
    return Damaged(*store.Describe(kProfileKey), storedChecksum, "is not text");
  }
  const std::string text = store.GetString(kProfileKey);
  if (!store.HasKey(kChecksumKey)) return Damaged(text, storedChecksum, "has no checksum");
  if (CheckSum(text) != storedChecksum) return Damaged(text, storedChecksum, "does not match its checksum");

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions);
  if (!parsed) {
    return Damaged(text, storedChecksum,
                   std::string("is not well-formed XML (") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset) + ")");
  }
  std::string whyNot;
  if (auto user = CurrentUser::TryDeserialize(doc.document_element(), true, whyNot)) return user;
  return Damaged(text, storedChecksum, "cannot be read: " + whyNot);
}

std::unique_ptr<CurrentUser> UserUtils::ReadProfileFromDatabase(std::string_view xml, std::string_view checkSum) {
  std::unique_ptr<CurrentUser> candidate;
  if (CheckSum(xml) == checkSum) {
    pugi::xml_document doc;
    std::string whyNot;
    if (doc.load_buffer(xml.data(), xml.size(), kParseOptions)) {
      candidate = CurrentUser::TryDeserialize(doc.document_element(), false, whyNot);
    }
  }
  // Rejected text falls back to a fresh profile, which must pass the same level test as a good
  // one. The test is strict: with the live profile at level 5, a candidate at 5 gives null and one
  // at 6 is returned. No live profile counts as level 1. Nothing is installed here; that is left
  // to the caller.
  if (!candidate) candidate = std::make_unique<CurrentUser>();
  const CurrentUser* live = CurrentUser::main();
  const std::int32_t liveLevel = live != nullptr ? live->level() : 1;
  if (candidate->level() > liveLevel) return candidate;
  return nullptr;
}

void UserUtils::RemoveProfileFromDevice() {
  // Removal would destroy an uncopied damaged profile just as a save would, so it waits for the
  // same condition.
  if (!ProfileKeysMayChange()) return;
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  store.DeleteKey(kProfileKey);
  store.DeleteKey(kChecksumKey);
  engine::DeviceStore::Save();
}

std::optional<std::filesystem::path> UserUtils::DataDirectory() {
  const std::filesystem::path& file = engine::DeviceStore::Get().Path();
  if (file.empty()) return std::nullopt;
  std::filesystem::path dir = file.parent_path();
  // A store path that is a bare file name has no parent, so it means the current directory.
  if (dir.empty()) dir = ".";
  return dir;
}

std::string UserUtils::DeviceIdentifier() {
  Identity& identity = IdentityState();
  if (identity.override) return *identity.override;
  const auto dir = DataDirectory();
  // The cached identifier counts only for the directory it was obtained under; installing a store
  // elsewhere leads to a new lookup.
  if (!identity.id.empty() && identity.dir == dir) return identity.id;
  if (dir) {
    std::string error;
    if (auto id = engine::DeviceId::LoadOrCreate(*dir, error)) {
      identity.dir = dir;
      identity.id = *id;
      return identity.id;
    }
    spdlog::error("profile: {}; using an identifier for this run only", error);
  }
  // The directory is recorded even when loading failed, so later calls return this same generated
  // identifier instead of trying the disk again and perhaps changing identity during the run.
  identity.dir = dir;
  identity.id = engine::DeviceId::Generate();
  return identity.id;
}

// Passing nullopt lifts the override, and the cached identifier, which it never touched, applies
// again.
void UserUtils::OverrideDeviceIdentifier(std::optional<std::string> id) { IdentityState().override = std::move(id); }

}  // namespace game
