/*
 * Builds the music and sound tables from a JSON document and checks them against the names the
 * game plays and the clips that exist. Read and Parse differ only in where the text comes from;
 * both pass through FromDocument, which runs ReadTable once per table. Checking goes on after a
 * fault so that one run reports as many as it can, but a single fault in either table means no
 * tables are returned.
 */
#include "core/audio_tables.hpp"

#include <algorithm>
#include <span>

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {
namespace {

// The entries of the object `key`: every member a name with a list of clip names.
std::vector<AudioTables::Entry> ReadTable(const engine::JsonValue& doc, std::string_view key,
                                          std::span<const std::string_view> required,
                                          const std::vector<std::string>& clipNames) {
  std::vector<AudioTables::Entry> entries;
  const std::optional<engine::JsonValue> table = doc.Object(key);
  if (!table) return entries;
  for (const auto& [name, clips] : table->Members()) {
    AudioTables::Entry entry{name, {}};
    if (!clips.ExpectArray()) {
      // Kept without clips, so that the check for required names below does not report this name
      // as missing as well.
      entries.push_back(std::move(entry));
      continue;
    }
    const std::vector<engine::JsonValue> elements = clips.Elements();
    if (elements.empty()) clips.Fault("names no clip");
    for (const engine::JsonValue& clip : elements) {
      std::optional<std::string> text = clip.AsText();
      if (!text) continue;
      // With no known clips given, every clip name is accepted.
      if (!clipNames.empty() && std::find(clipNames.begin(), clipNames.end(), *text) == clipNames.end()) {
        clip.Fault("no recipe is called \"" + *text + "\"");
        continue;
      }
      entry.clips.push_back(std::move(*text));
    }
    entries.push_back(std::move(entry));
  }
  // Only absent names are faults here; a name beyond the required ones is allowed.
  for (std::string_view name : required) {
    const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    if (!listed) table->FaultAt(name, "is missing; the game plays it");
  }
  return entries;
}

std::optional<AudioTables> FromDocument(const std::optional<engine::JsonValue>& doc,
                                        const AudioTables::KnownClips& known) {
  if (!doc || !doc->ExpectObject()) return std::nullopt;
  // The count may already be above zero, so only a rise during this function rejects the document.
  const std::size_t before = doc->faultCount();
  doc->OnlyKnown({"music", "sounds"});
  AudioTables tables;
  tables.musics = ReadTable(*doc, "music", AudioTables::kMusicNames, known.music);
  tables.sounds = ReadTable(*doc, "sounds", AudioTables::kSoundNames, known.sounds);
  if (doc->faultCount() != before) return std::nullopt;
  return tables;
}

}  // namespace

std::optional<AudioTables> AudioTables::Read(std::vector<std::string>& faults, const KnownClips& known) {
  engine::JsonReader reader(faults);
  return FromDocument(reader.Load(engine::ContentDirectory::Resolve(kFile)), known);
}

std::optional<AudioTables> AudioTables::Parse(std::string_view text, std::string name,
                                              std::vector<std::string>& faults,
                                              const KnownClips& known) {
  engine::JsonReader reader(faults);
  return FromDocument(reader.Parse(text, std::move(name)), known);
}

}  // namespace game
