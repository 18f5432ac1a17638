/*
 * Moves a profile between the device store and a single file made of a short text header, a blank
 * line and the profile text. Compose writes that layout and Parse is its strict counterpart,
 * checking the header, the length, the checksum and finally that the text loads as a user. Export
 * composes the stored profile and parses its own result before writing; Import parses the file,
 * puts the current profile aside and then replaces it. Both leave their target untouched when
 * Parse refuses the contents, and both explain the outcome in message.
 */
#include "profile/profile_archive.hpp"

#include <array>
#include <charconv>
#include <ctime>
#include <map>
#include <memory>
#include <system_error>

#include <pugixml.hpp>

#include "engine/platform/atomic_file.hpp"
#include "engine/platform/key_value_store.hpp"
#include "profile/current_user.hpp"
#include "profile/user_utils.hpp"

namespace game {

namespace {

constexpr const char* kFormatField = "format";
constexpr const char* kExportedField = "exported";
constexpr const char* kChecksumField = "checksum";
constexpr const char* kBytesField = "bytes";
// Parse accepts these names and no others, and requires all four; a new field must be added here
// as well as in Compose.
constexpr std::array<const char*, 4> kHeaderFields{kFormatField, kExportedField, kChecksumField, kBytesField};

// As the device store's reader parses a profile: whitespace inside attribute values is kept.
constexpr unsigned kArchiveParseOptions = pugi::parse_default & ~pugi::parse_wconv_attribute;

std::string ArchiveTimeText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  // With a four-digit year this gives 20 characters, the shape IsArchiveTimeText requires.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Checks the shape and not the calendar: d stands for a digit and other characters must match
// themselves, so month 13 passes.
bool IsArchiveTimeText(std::string_view text) {
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool ok = shape[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == shape[i];
    if (!ok) return false;
  }
  return true;
}

// Header text quoted in a fault line: printable ASCII only, and not too long for one line.
std::string HeaderQuote(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string out = "\"";
  // Works byte by byte: a two-byte UTF-8 letter shows as two question marks, and of 41 characters
  // 40 are shown, followed by the dots.
  for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (text.size() > kLongest) out += "...";
  return out + "\"";
}

// Plain decimal digits that fit in T; nullopt otherwise (no sign, no spaces).
template <class T>
std::optional<T> HeaderNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // from_chars would accept a leading minus for a signed T, so the first character must be a
  // digit; the empty test has to come before front(). "12x" fails because stop is not at the end,
  // while "007" reads as 7.
  if (text.empty() || text.front() < '0' || text.front() > '9' || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A test of form, so that a garbled field is reported as such; Parse compares the actual checksum
// later.
bool LooksLikeChecksum(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

std::string ProfileArchive::Compose(std::string_view text, std::string_view checksum,
                                    std::chrono::system_clock::time_point exported) {
  std::string out;
  out.reserve(text.size() + 128);
  out.append(kFirstLine).append("\n");
  out.append(kFormatField).append(": ").append(std::to_string(kFormat)).append("\n");
  out.append(kExportedField).append(": ").append(ArchiveTimeText(exported)).append("\n");
  out.append(kChecksumField).append(": ").append(checksum).append("\n");
  // The count covers the text alone, without the newline appended after it; the second newline
  // here makes the blank line that ends the header.
  out.append(kBytesField).append(": ").append(std::to_string(text.size())).append("\n\n");
  out.append(text).append("\n");
  return out;
}

// The first check that fails returns through fail, so fault holds a single reason; on success it
// is left as it was.
std::optional<ProfileArchive::Contents> ProfileArchive::Parse(std::string_view file, std::string& fault) {
  const auto fail = [&fault](std::string why) -> std::optional<Contents> {
    fault = std::move(why);
    return std::nullopt;
  };
  if (file.empty()) return fail(std::string(kFormatField) + ": the file is empty, not a Slowshot profile");
  const std::string firstLine = std::string(kFirstLine) + "\n";
  if (!file.starts_with(firstLine)) {
    // A beginning of the first line, even the whole line without its newline, counts as a cut
    // file; anything else is a foreign one. An empty file would pass this test too, which is why
    // it is handled above.
    if (firstLine.starts_with(file)) return fail("header: the file ends inside its header (it is cut short)");
    return fail(std::string(kFormatField) + ": not a Slowshot profile (the file does not begin with the line \"" +
                kFirstLine + "\")");
  }

  std::size_t pos = firstLine.size();
  std::map<std::string, std::string, std::less<>> fields;
  // Said only once the format is known to be this game's: a newer one may shape its header otherwise.
  std::string headerFault;
  // Starts at 2 because the first line is already consumed. The loop ends at the blank line, or
  // fails when the file runs out before it.
  for (int lineNumber = 2;; ++lineNumber) {
    const std::size_t end = file.find('\n', pos);
    if (end == std::string_view::npos) return fail("header: the file ends inside its header (it is cut short)");
    const std::string_view line = file.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) break;
    // The first colon followed by a space splits the line, so a value may contain colons, as the
    // export time does.
    const std::size_t colon = line.find(": ");
    const std::string_view name = colon != std::string_view::npos ? line.substr(0, colon) : std::string_view();
    bool known = false;
    for (const char* field : kHeaderFields) known = known || name == field;
    std::string lineFault;
    if (colon == std::string_view::npos) {
      lineFault = "header: line " + std::to_string(lineNumber) + " is not \"name: value\"";
    } else if (!known) {
      lineFault =
          "header: line " + std::to_string(lineNumber) + ": " + HeaderQuote(name) + " is not a field of a profile file";
    } else if (!fields.emplace(std::string(name), std::string(line.substr(colon + 2))).second) {
      lineFault = std::string(name) + ": given twice";
    }
    // Reading goes on after a fault because the format line may come later; the first fault is the
    // one kept.
    if (headerFault.empty()) headerFault = std::move(lineFault);
  }
  const auto field = [&fields](const char* name) -> const std::string* {
    const auto found = fields.find(name);
    return found != fields.end() ? &found->second : nullptr;
  };

  const std::string* format = field(kFormatField);
  // A misspelt format line has already left a header fault, which says more than "missing" would.
  if (format == nullptr) return fail(headerFault.empty() ? std::string(kFormatField) + ": missing" : headerFault);
  const std::optional<int> version = HeaderNumber<int>(*format);
  if (!version || *version < 1)
    return fail(std::string(kFormatField) + ": " + HeaderQuote(*format) + " is not a format number");
  if (*version > kFormat)
    return fail(std::string(kFormatField) + ": " + std::to_string(*version) + " is newer than this game reads (" +
                std::to_string(kFormat) + "); a newer Slowshot wrote this file");
  if (!headerFault.empty()) return fail(headerFault);
  for (const char* name : kHeaderFields)
    if (field(name) == nullptr) return fail(std::string(name) + ": missing");

  Contents contents;
  // at() cannot throw here or below: the loop above found every field.
  contents.exported = fields.at(kExportedField);
  if (!IsArchiveTimeText(contents.exported))
    return fail(std::string(kExportedField) + ": " + HeaderQuote(contents.exported) +
                " is not a UTC time such as 2026-12-26T16:40:05Z");
  contents.checksum = fields.at(kChecksumField);
  if (!LooksLikeChecksum(contents.checksum))
    return fail(std::string(kChecksumField) + ": " + HeaderQuote(contents.checksum) + " is not a checksum");
  const std::string& bytesText = fields.at(kBytesField);
  const std::optional<std::size_t> bytes = HeaderNumber<std::size_t>(bytesText);
  if (!bytes) return fail(std::string(kBytesField) + ": " + HeaderQuote(bytesText) + " is not a number of bytes");

  const std::string_view body = file.substr(pos);
  if (body.size() < *bytes)
    return fail(std::string(kBytesField) + ": the header says " + std::to_string(*bytes) + " but " +
                std::to_string(body.size()) + " follow it (the file is cut short)");
  const std::string_view after = body.substr(*bytes);
  // With 1,000 in the header, 999 bytes are too few, 1,000 are accepted with or without one final
  // newline, and 1,002 are too many.
  if (!after.empty() && after != "\n")
    return fail(std::string(kBytesField) + ": the header says " + std::to_string(*bytes) + " but " +
                std::to_string(body.size()) + " follow it (something was added to the file)");
  contents.text = std::string(body.substr(0, *bytes));
  // Compared before the XML is read, so an edited text is reported as changed and not as
  // malformed.
  if (UserUtils::CheckSum(contents.text) != contents.checksum)
    return fail(std::string(kChecksumField) +
                ": does not match the profile text (the file was changed after it was written)");

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(contents.text.data(), contents.text.size(), kArchiveParseOptions);
  if (!parsed)
    return fail(std::string("profile: not well-formed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")");
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "user")
    return fail("profile: the root element is " + HeaderQuote(root.name()) + ", not \"user\"");
  std::string whyNot;
  // The user is built to prove that the text loads and to read its level; it is destroyed when
  // Parse returns.
  const std::unique_ptr<CurrentUser> user = CurrentUser::TryDeserialize(root, false, whyNot);
  if (!user) return fail("profile: " + whyNot);
  contents.level = user->level();
  return contents;
}

bool ProfileArchive::Export(const engine::KeyValueStore& store, const std::filesystem::path& file,
                            std::chrono::system_clock::time_point now, std::string& message) {
  const std::string where = store.Path().string();
  if (!store.HasKey(UserUtils::kProfileKey)) {
    message =
        "profile export: no profile is stored in " + where + " (the game stores one once it has run); nothing written";
    return false;
  }
  if (store.TypeOf(UserUtils::kProfileKey) != engine::KeyValueStore::ValueType::String) {
    message = "profile export: the profile stored in " + where + " is not text; nothing written";
    return false;
  }
  std::error_code ec;
  // Writing the archive over the store would destroy it. For a target that does not exist yet
  // equivalent returns false, and with ec it reports errors without throwing.
  if (std::filesystem::equivalent(file, store.Path(), ec)) {
    message = "profile export: " + file.string() + " is the device store itself; nothing written";
    return false;
  }
  const std::string text = store.GetString(UserUtils::kProfileKey);
  const std::string contents = Compose(text, store.GetString(UserUtils::kChecksumKey), now);
  std::string fault;
  // This is the same Parse an import runs, so a stored profile with a wrong checksum is refused
  // now and not when the file is needed.
  const std::optional<Contents> checked = Parse(contents, fault);
  if (!checked) {
    message = "profile export: the profile stored in " + where + " would not import (" + fault + "); nothing written";
    return false;
  }
  std::string error;
  if (!engine::AtomicFile::Replace(file, contents, error)) {
    message = "profile export: " + error;
    return false;
  }
  message = file.string() + ": profile exported (level " + std::to_string(checked->level) + ", " +
            std::to_string(text.size()) + " bytes of profile)";
  return true;
}

ProfileArchive::ImportResult ProfileArchive::Import(engine::KeyValueStore& store, const std::filesystem::path& file,
                                                    const std::filesystem::path& backupDir,
                                                    std::chrono::system_clock::time_point now, std::string& message) {
  std::string bytes;
  std::string error;
  // Failed means trouble with a file or the store; Refused means that Parse turned the contents
  // down.
  if (!engine::AtomicFile::ReadAll(file, bytes, error, kMaxFileBytes)) {
    message = "profile import: " + error;
    return ImportResult::Failed;
  }
  std::string fault;
  const std::optional<Contents> contents = Parse(bytes, fault);
  if (!contents) {
    message = file.string() + ": " + fault;
    return ImportResult::Refused;
  }

  std::string kept = "there was no profile before, so none was kept aside";
  if (store.HasKey(UserUtils::kProfileKey)) {
    // The stored profile goes aside exactly as it is, even one that no longer matches its checksum.
    const bool isText = store.TypeOf(UserUtils::kProfileKey) == engine::KeyValueStore::ValueType::String;
    const std::string old = isText ? store.GetString(UserUtils::kProfileKey) : *store.Describe(UserUtils::kProfileKey);
    // The backup must be written before the store changes, and without one the import stops. It
    // has the same layout as an export.
    const auto backup = engine::AtomicFile::WriteAside(
        backupDir / kBackupName, "backup", now, Compose(old, store.GetString(UserUtils::kChecksumKey), now), error);
    if (!backup) {
      message = "profile import: the current profile could not be kept aside (" + error + "); nothing imported";
      return ImportResult::Failed;
    }
    kept = "the previous profile is kept in " + backup->string();
  }
  // The pair comes from one parsed file in which the two were found to agree, and both are set
  // before the single Save; changing one alone would leave a checksum that does not match its
  // text.
  store.SetString(UserUtils::kChecksumKey, contents->checksum);
  store.SetString(UserUtils::kProfileKey, contents->text);
  if (!store.Save(error)) {
    message = "profile import: " + error + "; the stored profile is as it was";
    return ImportResult::Failed;
  }
  message = file.string() + ": profile imported (level " + std::to_string(contents->level) + ", exported " +
            contents->exported + "); " + kept + "; the next start plays the imported one";
  return ImportResult::Imported;
}

}  // namespace game
