#include "fuzzing/reader_fuzz.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "actors/actor_rig.hpp"
#include "actors/hero_rig.hpp"
#include "config/config_data_manager.hpp"
#include "config/content_check.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/audio_tables.hpp"
#include "core/scene_look.hpp"
#include "core/shipped_content.hpp"
#include "engine/audio/audio_clip_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/platform/key_value_store.hpp"
#include "fx/fx_templates.hpp"
#include "level/level_data.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "profile/item_id.hpp"
#include "profile/profile_archive.hpp"
#include "profile/user_utils.hpp"
#include "services/firebase_remote.hpp"
#include "services/house_ads_provider.hpp"
#include "services/service_settings.hpp"
#include "weapons/bullet_templates.hpp"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using Faults = std::vector<std::string>;

constexpr const char* kStoreTarget = "store";
constexpr const char* kProfileTarget = "profile";
constexpr const char* kRemoteTarget = "remote";
constexpr const char* kSettingsTarget = "settings";
constexpr const char* kImportTarget = "import";
constexpr const char* kStoreFile = "store.json";
constexpr const char* kRemoteFile = "remote_config.json";

// The catalogues the hero's rig is checked against, read from the scratch copy once.
struct Catalogues {
  game::GunDataManager weapons;
  game::OutfitDataManager outfits;
};

template <class Asset>
Asset ReadAsset(const fs::path& dir, const char* assetPath) {
  Faults faults;
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> json = reader.Load(dir / (std::string(assetPath) + ".json"));
  return json ? Asset::FromJson(*json) : Asset{};
}

const Catalogues& ShippedCatalogues(const fs::path& dir) {
  static const Catalogues catalogues{
      ReadAsset<game::GunDataManager>(dir, game::ConfigDataManager::kWeaponConfigPath),
      ReadAsset<game::OutfitDataManager>(dir, game::ConfigDataManager::kOutfitConfigPath)};
  return catalogues;
}

// A reader that gave no fault must have given something: the game would go on with nothing.
std::optional<std::string> ValueWithoutFault(bool hasValue, const Faults& faults) {
  if (faults.empty() && !hasValue) return "the reader reported no fault but gave no value";
  return std::nullopt;
}

// Rigs say "absent when any fault was found": both halves of that hold.
std::optional<std::string> AbsentExactlyOnFault(bool hasValue, const Faults& faults) {
  if (hasValue && !faults.empty()) return "the rig was given to the game despite " + faults.front();
  return ValueWithoutFault(hasValue, faults);
}

std::optional<std::string> ReadRig(const fs::path& dir, const std::string& rigFile) {
  Faults faults;
  if (rigFile == game::HeroRig::kShippedFile) {
    const Catalogues& shipped = ShippedCatalogues(dir);
    const bool read = game::HeroRig::Read(dir, rigFile, shipped.weapons, shipped.outfits, faults).has_value();
    return AbsentExactlyOnFault(read, faults);
  }
  const bool read = game::ActorRig::Read(dir, rigFile, faults).has_value();
  return AbsentExactlyOnFault(read, faults);
}

std::vector<std::string> RigFiles() {
  std::vector<std::string> files{game::HeroRig::kShippedFile};
  for (const char* file : game::ActorRig::kShippedFiles) files.emplace_back(file);
  return files;
}

// "skeletons/enemy_bay_rig.json" names its skeleton "skeletons/enemy_bay.json".
std::string SkeletonOf(const std::string& rigFile) {
  std::string skeleton = rigFile;
  skeleton.replace(skeleton.rfind("_rig.json"), 9, ".json");
  return skeleton;
}

std::vector<std::string> LevelFiles(const fs::path& dir) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir / "levels")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("level_") && name.ends_with(".json")) files.push_back("levels/" + name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One kind of content file: the files it may replace and how the game reads the chosen one.
struct ContentTarget {
  const char* name;
  // Folders of the shipped content the scratch copy leaves out: the reader meets them missing.
  std::vector<std::string> without;
  std::function<std::vector<std::string>(const fs::path& dir)> files;
  std::function<std::optional<std::string>(const fs::path& dir, const std::string& file)> read;
};

std::vector<std::string> One(const char* file) { return {file}; }

const std::vector<ContentTarget>& ContentTargets() {
  static const std::vector<ContentTarget> targets = {
      // Without the skeletons the content check also reads, so the search spends its time on the
      // configuration files (with them it runs one input a second).
      {"config",
       {"skeletons"},
       [](const fs::path&) { return game::ContentCheck::Files(); },
       [](const fs::path& dir, const std::string&) -> std::optional<std::string> {
         game::ContentCheck::Run(dir);
         return std::nullopt;
       }},
      {"levels",
       {},
       LevelFiles,
       [](const fs::path&, const std::string& file) {
         Faults faults;
         bool read = false;
         game::ContentCheck::Guard(file, faults, [&] { read = game::LevelData::Load(file, faults).has_value(); });
         return ValueWithoutFault(read, faults);
       }},
      {"chapters",
       {},
       [](const fs::path&) { return One(game::MapManager::kChaptersFile); },
       [](const fs::path&, const std::string& file) {
         Faults faults;
         std::size_t chapters = 0;
         game::ContentCheck::Guard(file, faults, [&] { chapters = game::MapManager::LoadChapters(faults).size(); });
         return ValueWithoutFault(chapters > 0, faults);
       }},
      {"rigs",
       {},
       [](const fs::path&) { return RigFiles(); },
       [](const fs::path& dir, const std::string& file) { return ReadRig(dir, file); }},
      {"skeletons",
       {},
       [](const fs::path&) {
         std::vector<std::string> files;
         for (const std::string& rig : RigFiles()) files.push_back(SkeletonOf(rig));
         return files;
       },
       [](const fs::path& dir, const std::string& file) {
         // The game reads a skeleton only through the rig that names it.
         for (const std::string& rig : RigFiles())
           if (SkeletonOf(rig) == file) return ReadRig(dir, rig);
         return std::optional<std::string>("no rig names " + file);
       }},
      {"effects",
       {},
       [](const fs::path&) { return One(game::FxTemplates::kFile); },
       [](const fs::path& dir, const std::string&) -> std::optional<std::string> {
         Faults faults;
         game::FxTemplates::Read(dir, faults);
         return std::nullopt;
       }},
      {"bullets",
       {},
       [](const fs::path&) { return One(game::BulletTemplates::kFile); },
       [](const fs::path& dir, const std::string&) -> std::optional<std::string> {
         Faults faults;
         game::BulletTemplates::Read(dir, ShippedCatalogues(dir).weapons, faults);
         return std::nullopt;
       }},
      {"physics",
       {},
       [](const fs::path&) { return One(engine::PhysicsLayers::kFile); },
       [](const fs::path& dir, const std::string& file) {
         Faults faults;
         bool read = false;
         game::ContentCheck::Guard(dir / file, faults,
                                   [&] { read = engine::PhysicsLayers::Read(dir / file, faults).has_value(); });
         return ValueWithoutFault(read, faults);
       }},
      {"audio",
       {},
       [](const fs::path&) {
         return std::vector<std::string>{engine::AudioClipLoader::kSoundsFile, engine::AudioClipLoader::kMusicFile,
                                         game::AudioTables::kFile};
       },
       [](const fs::path& dir, const std::string&) {
         // As the content check does: the recipes, then the tables checked against their clips.
         Faults faults;
         const engine::AudioClipLoader::Recipes recipes = engine::AudioClipLoader::ReadRecipes(dir, faults);
         game::AudioTables::KnownClips known;
         for (const engine::SoundRecipe& sound : recipes.sounds) known.sounds.push_back(sound.name);
         for (const engine::MusicRecipe& music : recipes.music) known.music.push_back(music.name);
         bool read = false;
         game::ContentCheck::Guard(dir / game::AudioTables::kFile, faults,
                                   [&] { read = game::AudioTables::Read(faults, known).has_value(); });
         return ValueWithoutFault(read, faults);
       }},
      {"adverts",
       {},
       [](const fs::path&) { return One(game::HouseAdsProvider::kFile); },
       [](const fs::path& dir, const std::string&) {
         Faults faults;
         const bool read = game::ShippedContent::ReadAdverts(dir, faults).has_value();
         return ValueWithoutFault(read, faults);
       }},
      {"look",
       {},
       [](const fs::path&) { return One(game::SceneLook::kFile); },
       [](const fs::path& dir, const std::string& file) {
         Faults faults;
         bool read = false;
         game::ContentCheck::Guard(dir / file, faults, [&] { read = game::SceneLook::Read(faults).has_value(); });
         return ValueWithoutFault(read, faults);
       }},
  };
  return targets;
}

const ContentTarget* FindContent(std::string_view name) {
  for (const ContentTarget& target : ContentTargets())
    if (target.name == name) return &target;
  return nullptr;
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
  return text;
}

// A store the game's own writer made, holding a profile the way the game stores it.
std::string SavedStore(const game::CurrentUser& user) {
  engine::KeyValueStore store;
  const std::string text = user.SerializeToText();
  store.SetString(game::UserUtils::kProfileKey, text);
  store.SetString(game::UserUtils::kChecksumKey, game::UserUtils::CheckSum(text));
  store.SetInt("IsRatedGame", 1);
  store.SetFloat("musicVolume", 0.75f);
  store.SetString("bytes", std::string("a\0b\xff", 4));
  return store.Serialize();
}

// The profile keys of the in-memory store, put back as they were once a profile input is read.
class ProfileKeys {
 public:
  ProfileKeys() : saved_(Take()) {}
  ~ProfileKeys() {
    engine::KeyValueStore& store = engine::DeviceStore::Get();
    store.DeleteKey(game::UserUtils::kProfileKey);
    store.DeleteKey(game::UserUtils::kChecksumKey);
    if (saved_.first) store.SetString(game::UserUtils::kProfileKey, *saved_.first);
    if (saved_.second) store.SetString(game::UserUtils::kChecksumKey, *saved_.second);
  }
  ProfileKeys(const ProfileKeys&) = delete;
  ProfileKeys& operator=(const ProfileKeys&) = delete;

  // Stores `text` as the profile with the checksum the game would write for it.
  static void Store(std::string_view text) {
    engine::KeyValueStore& store = engine::DeviceStore::Get();
    store.SetString(game::UserUtils::kProfileKey, text);
    store.SetString(game::UserUtils::kChecksumKey, game::UserUtils::CheckSum(text));
  }

 private:
  using Saved = std::pair<std::optional<std::string>, std::optional<std::string>>;
  static Saved Take() {
    const engine::KeyValueStore& store = engine::DeviceStore::Get();
    auto get = [&](const char* key) -> std::optional<std::string> {
      if (!store.HasKey(key)) return std::nullopt;
      return store.GetString(key);
    };
    return {get(game::UserUtils::kProfileKey), get(game::UserUtils::kChecksumKey)};
  }
  Saved saved_;
};

std::atomic<unsigned> scratchCount{0};

}  // namespace

std::vector<std::string> ReaderFuzz::Targets() {
  std::vector<std::string> names{kStoreTarget, kProfileTarget, kImportTarget, kRemoteTarget, kSettingsTarget};
  for (const ContentTarget& target : ContentTargets()) names.emplace_back(target.name);
  return names;
}

bool ReaderFuzz::Known(std::string_view target) {
  const std::vector<std::string> names = Targets();
  return std::find(names.begin(), names.end(), target) != names.end();
}

ReaderFuzz::ReaderFuzz(std::string target, const fs::path& shippedContent)
    : target_(std::move(target)), shipped_(shippedContent) {
  if (!Known(target_)) throw std::invalid_argument("no fuzz target " + target_);
  scratch_ = fs::temp_directory_path() /
             ("slowshot-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(scratchCount++));
  fs::remove_all(scratch_);
  fs::create_directories(scratch_);
  fs::copy(shipped_, scratch_ / "content", fs::copy_options::recursive);
  if (const ContentTarget* content = FindContent(target_))
    for (const std::string& folder : content->without) fs::remove_all(scratch_ / "content" / folder);
  // A profile is a game object: it lives in a world.
  if (target_ == kStoreTarget || target_ == kProfileTarget || target_ == kImportTarget)
    engine_ = std::make_unique<engine::Engine>();
}

ReaderFuzz::~ReaderFuzz() {
  std::error_code ignored;
  fs::remove_all(scratch_, ignored);
}

std::optional<std::string> ReaderFuzz::Feed(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (target_ == kStoreTarget) return FeedStore(text);
  if (target_ == kProfileTarget) return FeedProfile(text);
  if (target_ == kImportTarget) return FeedImport(text);
  if (target_ == kRemoteTarget) return FeedRemote(text);
  if (target_ == kSettingsTarget) return FeedSettings(text);
  return FeedContent(text);
}

std::optional<std::string> ReaderFuzz::FeedStore(std::string_view bytes) {
  const fs::path file = scratch_ / kStoreFile;
  Write(kStoreFile, bytes);
  // Read-only: the same reading as the game's, without a damaged file moved aside every run.
  engine::KeyValueStore store(file, engine::KeyValueStore::Access::ReadOnly);
  const engine::KeyValueStore::LoadStatus status = store.LastLoad().status;
  using Status = engine::KeyValueStore::LoadStatus;
  if (status != Status::Loaded && status != Status::BadEntriesKept) return std::nullopt;
  // What was loaded is what the next save writes: it must read back whole and the same.
  const std::string saved = store.Serialize();
  Write(kStoreFile, saved);
  engine::KeyValueStore again(file, engine::KeyValueStore::Access::ReadOnly);
  if (again.LastLoad().status != Status::Loaded)
    return "the store's own save of what it loaded does not load: " + again.LastLoad().reason;
  if (again.Serialize() != saved) return "the store's own save of what it loaded reads back different";
  return std::nullopt;
}

std::optional<std::string> ReaderFuzz::FeedProfile(std::string_view bytes) {
  const ProfileKeys keep;
  // The checksum matches, so the bytes reach the XML reader as a stored profile would.
  ProfileKeys::Store(bytes);
  const std::unique_ptr<game::CurrentUser> user = game::UserUtils::ReadProfileFromDevice();
  if (!user) return "no profile came back";
  // The profile the game goes on with is saved and read at the next start: it must come back the same.
  const std::string saved = user->SerializeToText();
  ProfileKeys::Store(saved);
  const std::unique_ptr<game::CurrentUser> again = game::UserUtils::ReadProfileFromDevice();
  if (!again) return "no profile came back from its own save";
  if (again->SerializeToText() != saved) return "the profile read from its own save differs from it";
  return std::nullopt;
}

std::optional<std::string> ReaderFuzz::FeedImport(std::string_view bytes) {
  // The check an imported profile file passes before anything of the player's is touched.
  std::string fault;
  const std::optional<game::ProfileArchive::Contents> contents = game::ProfileArchive::Parse(bytes, fault);
  if (!contents) {
    if (fault.empty()) return "a refused profile file gave no reason";
    return std::nullopt;
  }
  // What it accepts is installed as the stored profile with that checksum: the checksum must be
  // the one the game computes, and the next start must read the profile.
  if (contents->checksum != game::UserUtils::CheckSum(contents->text))
    return "an accepted profile file carries a checksum that is not its text's";
  const ProfileKeys keep;
  ProfileKeys::Store(contents->text);
  if (!game::UserUtils::ReadProfileFromDevice()) return "an accepted profile file holds no profile the game reads";
  return std::nullopt;
}

std::optional<std::string> ReaderFuzz::FeedRemote(std::string_view bytes) {
  // The cached document is read as a fetched one is: the same parse, then activation.
  Write(kRemoteFile, bytes);
  game::FirebaseRemote remote;
  if (!remote.UseCache(scratch_ / kRemoteFile)) {
    if (remote.IsInit) return "a refused document was activated";
    return std::nullopt;
  }
  if (!remote.IsInit) return "an accepted document was not activated";
  for (const auto& [key, fallback] : remote.defaults) {
    remote.GetIntValue(key, 0);
    remote.GetFloatValue(key, 0.0f);
  }
  return std::nullopt;
}

std::optional<std::string> ReaderFuzz::FeedSettings(std::string_view bytes) {
  Write(game::ServiceSettings::kFileName, bytes);
  Faults faults;
  const game::ServiceSettings settings =
      game::ServiceSettings::Read(scratch_ / game::ServiceSettings::kFileName, faults);
  // The fetch is started with this timeout: whatever the file says, it stays within its bounds.
  const double timeout = settings.remoteConfigTimeoutSeconds;
  if (!(timeout >= game::ServiceSettings::kMinTimeoutSeconds && timeout <= game::ServiceSettings::kMaxTimeoutSeconds))
    return "the remote configuration's timeout reads as " + std::to_string(timeout) + " s";
  return std::nullopt;
}

std::optional<std::string> ReaderFuzz::FeedContent(std::string_view bytes) {
  const ContentTarget& target = *FindContent(target_);
  const fs::path dir = scratch_ / "content";
  const std::string file = ChooseFile(bytes);
  Write("content/" + file, bytes);
  // The readers that look in the content folder of the game find the scratch copy there.
  const fs::path before = engine::ContentDirectory::path();
  std::string error;
  engine::ContentDirectory::Set(dir, error);
  std::optional<std::string> problem = target.read(dir, file);
  engine::ContentDirectory::Set(before, error);
  // The next input starts from the shipped file again. Written from memory: a copy of the file
  // (copy_file_range) fails when libFuzzer's timer signal interrupts it.
  Write("content/" + file, ReadWhole(shipped_ / file));
  return problem;
}

std::string ReaderFuzz::ChooseFile(std::string_view& bytes) const {
  const std::vector<std::string> files = FindContent(target_)->files(shipped_);
  if (files.size() == 1) return files.front();
  const std::size_t index = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front()) % files.size();
  if (!bytes.empty()) bytes.remove_prefix(1);
  return files[index];
}

void ReaderFuzz::Write(const std::string& relative, std::string_view bytes) const {
  std::ofstream out(scratch_ / relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<ReaderFuzz::Seed> ReaderFuzz::Seeds() const {
  std::vector<Seed> seeds;
  if (target_ == kRemoteTarget) {
    // Every key at its built-in value, as a server would send it.
    const game::FirebaseRemote remote;
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : remote.defaults)
      std::visit([&document, &entry](auto number) { document[entry.first] = number; }, entry.second);
    seeds.push_back({"defaults.json", document.dump(2)});
    seeds.push_back({"empty.json", "{}"});
    return seeds;
  }
  if (target_ == kSettingsTarget) {
    seeds.push_back({"settings.json",
                     R"({"remoteConfigUrl": "https://example.org/slowshot.json", "remoteConfigTimeoutSeconds": 3})"});
    seeds.push_back({"file_url.json", R"({"remoteConfigUrl": "file:///tmp/remote.json"})"});
    return seeds;
  }
  if (target_ == kStoreTarget || target_ == kProfileTarget || target_ == kImportTarget) {
    game::CurrentUser fresh;
    game::CurrentUser played;
    played[game::ItemID::COIN] += 1250;
    played[game::ItemID::GEM] += 7;
    for (const game::CurrentUser* user : {&fresh, &played}) {
      const std::string name = user == &fresh ? "fresh" : "played";
      const std::string text = user->SerializeToText();
      if (target_ == kStoreTarget)
        seeds.push_back({name + "_store.json", SavedStore(*user)});
      else if (target_ == kImportTarget)
        seeds.push_back({name + ".slowshot-profile",
                         game::ProfileArchive::Compose(text, game::UserUtils::CheckSum(text), std::chrono::system_clock::time_point{})});
      else
        seeds.push_back({name + "_profile.xml", text});
    }
    return seeds;
  }
  const std::vector<std::string> files = FindContent(target_)->files(shipped_);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string bytes = ReadWhole(shipped_ / files[i]);
    if (files.size() > 1) bytes.insert(bytes.begin(), static_cast<char>(i));
    std::string name = files[i];
    std::replace(name.begin(), name.end(), '/', '_');
    seeds.push_back({name, std::move(bytes)});
  }
  return seeds;
}

}  // namespace fuzz
