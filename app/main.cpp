// The executable: reads the command line, picks the backends and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "app/build_info.hpp"
#include "command_line.hpp"
#include "config/config_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/content_registry.hpp"
#include "core/launch_settings.hpp"
#include "core/scene_builders.hpp"
#include "core/shipped_content.hpp"
#include "engine/audio/audio_clip_loader.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/audio/sdl_mixer_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/core/frame_stats_log.hpp"
#include "engine/core/time.hpp"
#include "engine/path/vertex_path.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/data_directory.hpp"
#include "engine/platform/data_directory_lock.hpp"
#include "engine/platform/desktop_notifications.hpp"
#include "engine/platform/device_id.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/file_notifications.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/platform/key_value_store.hpp"
#include "engine/platform/log.hpp"
#include "engine/platform/notification_schedule.hpp"
#include "engine/platform/process_runner.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/sdl_event_pump.hpp"
#include "engine/platform/url_opener.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/ui/ui_fonts.hpp"
#include "level/level_picture.hpp"
#include "profile/profile_archive.hpp"
#include "profile/true_time.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/firebase_message.hpp"
#include "services/game_notifications_manager.hpp"
#include "services/house_ads_provider.hpp"
#include "services/service_settings.hpp"
#include "tools/autoplay/auto_player.hpp"
#include "tools/autoplay/level_judge.hpp"
#include "tools/autoplay/level_report.hpp"
#include "ui/desktop_icon.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStoreFile = "store.json";
constexpr const char* kLogFile = "slowshot.log";
constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr const char* kAnalyticsQueueFile = "analytics_unsent.jsonl";
constexpr const char* kRemindersFile = "reminders.json";
constexpr int kDefaultHeadlessFrames = 300;
// Samples per second of the synthesised clips and of the sound device.
constexpr int kSampleRate = 44100;

int Fail(const std::string& message) {
  std::fprintf(stderr, "slowshot: %s\n", message.c_str());
  return 1;
}

std::optional<std::string> FromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The content folder: --content-dir, else SLOWSHOT_CONTENT_DIR, else the installed copy beside
// the executable, else the source tree it was built from.
engine::ContentDirectory::Found FindContentDir(const app::Options& options) {
  engine::ContentDirectory::Candidates candidates;
  if (options.contentDir) candidates.flag = *options.contentDir;
  if (const std::optional<std::string> env = FromEnv("SLOWSHOT_CONTENT_DIR")) candidates.environment = *env;
  candidates.executableFolder = engine::ContentDirectory::ExecutableFolder();
  candidates.besideExecutable = app::kInstalledContentDir;
  candidates.buildTree = app::kDefaultContentDir;
  return engine::ContentDirectory::Find(candidates);
}

std::string ContentDir(const app::Options& options) { return FindContentDir(options).path.string(); }

// The font folder: --font-dir, else SLOWSHOT_FONT_DIR, else the system's.
std::string FontDir(const app::Options& options) {
  return options.fontDir.value_or(FromEnv("SLOWSHOT_FONT_DIR").value_or(engine::FontLibrary::kDefaultDirectory));
}

// Checks the content in `dir` and loads it into `registry`. On a fault prints every fault line
// and then `refusal`, "the content in DIR has N fault(s), listed above" and `hint`, and returns
// the exit code.
std::optional<int> LoadContent(const std::string& dir, game::ContentRegistry& registry, const std::string& refusal,
                               const std::string& hint) {
  const game::ContentCheck::Result content = game::ShippedContent::CheckAndLoad(dir, registry);
  if (content.ok()) return std::nullopt;
  for (const std::string& fault : content.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  return Fail(refusal + "the content in " + dir + " has " + std::to_string(content.faults.size()) +
              " fault(s), listed above" + hint);
}

int RunStoreCommand(const app::Options& options, const engine::KeyValueStore& store) {
  if (options.command == app::Options::Command::StoreList) {
    for (const std::string& key : store.Keys()) std::printf("%s\t%s\n", key.c_str(), store.Describe(key)->c_str());
    return 0;
  }
  const auto type = store.TypeOf(options.storeKey);
  if (!type) return Fail("no key \"" + options.storeKey + "\" in " + store.Path().string());
  // Scripts want the bare value: strings as they are stored, numbers as text.
  switch (*type) {
    case engine::KeyValueStore::ValueType::Int:
      std::printf("%d\n", store.GetInt(options.storeKey));
      break;
    case engine::KeyValueStore::ValueType::Float:
      std::printf("%.9g\n", static_cast<double>(store.GetFloat(options.storeKey)));
      break;
    case engine::KeyValueStore::ValueType::String:
      std::printf("%s\n", store.GetString(options.storeKey).c_str());
      break;
  }
  return 0;
}

// `slowshot notifications`: the reminders a run left in the data directory, earliest first.
int ListNotifications(const std::filesystem::path& file) {
  std::string fault;
  const std::optional<engine::NotificationSchedule> schedule = engine::FileNotifications::Read(file, fault);
  if (!schedule) return Fail("notifications: " + fault);
  if (schedule->pending().empty()) std::printf("no reminder is pending\n");
  for (const engine::Notification& n : schedule->pending())
    std::printf("%d\t%s\t%s\t%s\n", n.id, engine::NotificationSchedule::TimeText(n.deliveryTime).c_str(),
                n.title.c_str(), n.body.c_str());
  return 0;
}

// `slowshot profile export FILE` and `slowshot profile import FILE`. Export only reads, like
// `store get`; import takes the data directory's lock, so it never writes under a running game.
int RunProfileCommand(const app::Options& options, const std::optional<std::filesystem::path>& dataOverride) {
  std::string error;
  std::string message;
  const auto now = std::chrono::system_clock::now();
  if (options.command == app::Options::Command::ProfileExport) {
    const auto resolved = engine::DataDirectory::Resolve(dataOverride, engine::DataDirectory::ReadEnvironment(), error);
    if (!resolved) return Fail(error);
    const engine::KeyValueStore store(resolved->path / kStoreFile, engine::KeyValueStore::Access::ReadOnly);
    if (!game::ProfileArchive::Export(store, options.profileFile, now, message)) return Fail(message);
    std::printf("%s\n", message.c_str());
    return 0;
  }
  const auto dataDir = engine::DataDirectory::Locate(dataOverride, error);
  if (!dataDir) return Fail(error);
  const auto lock = engine::DataDirectoryLock::Acquire(dataDir->path, error);
  if (!lock) return Fail(error);
  engine::KeyValueStore store(dataDir->path / kStoreFile);
  switch (game::ProfileArchive::Import(store, options.profileFile, dataDir->path, now, message)) {
    case game::ProfileArchive::ImportResult::Imported:
      std::printf("%s\n", message.c_str());
      return 0;
    case game::ProfileArchive::ImportResult::Refused:
      // A refused file is named at the start of its line, as content faults are.
      std::fprintf(stderr, "%s\n", message.c_str());
      return 1;
    case game::ProfileArchive::ImportResult::Failed:
      break;
  }
  return Fail(message);
}

// The house adverts behind the advert manager. Without a readable advert list the game plays on
// with no adverts, and says why in one line.
void InstallHouseAds(const std::string& contentDir, const app::Options& options) {
  std::vector<std::string> faults;
  std::optional<std::vector<game::HouseAd>> ads = game::ShippedContent::ReadAdverts(contentDir, faults);
  if (!ads) {
    spdlog::warn("no house adverts: {}{}", faults.empty() ? std::string("the advert list could not be read") : faults.front(),
                 faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more; slowshot check-content lists them)"
                                   : std::string());
    return;
  }
  game::AdsManager::Instance()->SetProvider(std::make_unique<game::HouseAdsProvider>(
      std::move(*ads), game::HouseAdsProvider::Settings{options.adLoadSeconds, options.adFillFails}));
}

// settings.json of the data directory. A damaged settings file is one log line and the defaults.
game::ServiceSettings ReadServiceSettings(const std::filesystem::path& dataDir) {
  std::vector<std::string> faults;
  game::ServiceSettings file = game::ServiceSettings::Read(dataDir / game::ServiceSettings::kFileName, faults);
  if (!faults.empty())
    spdlog::warn("{}{}", faults.front(),
                 faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more; the file is not used)"
                                   : std::string(" (the file is not used)"));
  return file;
}

// The analytics files of the data directory and the endpoint: settings.json's, with the command
// line winning.
game::AnalyticsWorker::Settings AnalyticsDelivery(const app::Options& options, const game::ServiceSettings& file,
                                                  const std::filesystem::path& dataDir, const std::string& deviceId) {
  game::AnalyticsWorker::Settings settings;
  settings.eventFile = dataDir / kAnalyticsFile;
  settings.queueFile = dataDir / kAnalyticsQueueFile;
  settings.endpoint = options.analyticsEndpoint.value_or(file.analyticsEndpoint);
  settings.deviceId = deviceId;
  settings.backoffBase = std::chrono::milliseconds(static_cast<long long>(file.analyticsRetrySeconds * 1000.0));
  if (!settings.endpoint.empty()) spdlog::info("analytics: events are sent to {}", settings.endpoint);
  return settings;
}

// The remote configuration's address and timeout: settings.json's, with the command line winning.
game::FirebaseRemote::FetchSettings RemoteSettings(const app::Options& options, const game::ServiceSettings& file,
                                                   const std::filesystem::path& dataDir) {
  game::FirebaseRemote::FetchSettings settings;
  settings.url = options.remoteConfigUrl.value_or(file.remoteConfigUrl);
  const double seconds = options.remoteConfigTimeout.value_or(file.remoteConfigTimeoutSeconds);
  settings.limits.timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
  settings.cacheFile = dataDir / game::ServiceSettings::kRemoteCacheFileName;
  return settings;
}

// Runs frames in a window until it closes, the game quits or the frame budget is spent.
void RunWindowed(engine::Engine& engine, engine::SdlRenderBackend& window, const app::Options& options,
                 const std::function<void()>& beforeFrame, const std::function<void()>& afterFrame) {
  engine::SdlEventPump pump;
  pump.OnFullscreenKey([&window] { window.ToggleFullscreen(); });
  Uint64 previous = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int frame = 0; !options.frames || frame < *options.frames; ++frame) {
    if (!pump.Pump(engine, window.View()) || engine::Application::quitRequested()) break;
    if (options.screenshot && options.frames && frame + 1 == *options.frames) window.CaptureNextFrame();
    beforeFrame();
    const Uint64 now = SDL_GetPerformanceCounter();
    engine.Frame(static_cast<double>(now - previous) / frequency);
    previous = now;
    afterFrame();
    // Vsync usually paces us; without it, sleep off what is left of the frame.
    const int fps = engine::Application::targetFrameRate();
    if (fps > 0) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      const double left = 1.0 / fps - spent;
      if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
  }
}

// `picture` (may be null) draws only the last frame, the one a screenshot keeps: the frames before
// it build their draw lists for the null backend, so a long scripted run is not held up by
// software rendering of pictures nobody sees.
void RunHeadless(engine::Engine& engine, const app::Options& options, engine::RenderBackend* picture,
                 engine::RenderBackend& none, const std::function<void()>& beforeFrame,
                 const std::function<void()>& afterFrame) {
  const int frames = options.frames.value_or(kDefaultHeadlessFrames);
  for (int frame = 0; frame < frames && !engine::Application::quitRequested(); ++frame) {
    engine.SetRenderBackend(picture != nullptr && frame + 1 == frames ? picture : &none);
    beforeFrame();
    engine.Frame(options.frameTime);
    afterFrame();
  }
  if (picture != nullptr) engine.SetRenderBackend(picture);
}

// Hands the clips over to `out` once the loader has made them; true once it has.
bool DeliverClips(engine::AudioClipLoader& loader, engine::AudioBackend& out) {
  std::optional<engine::AudioClipLoader::Result> made = loader.Poll();
  if (!made) return false;
  for (const std::string& fault : made->faults) spdlog::warn("{}", fault);
  for (const engine::AudioClip& clip : made->clips) out.Load(clip);
  spdlog::info("{} sounds and music loops synthesised", made->clips.size());
  game::AudioManager::Instance()->OnClipsLoaded();
  return true;
}

// Writes what the recorder was asked to play, one line a start: seconds, kind, clip, volume.
bool WriteSoundLog(const engine::NullAudioBackend& recorder, const std::string& file, std::string& error) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) {
    error = file + ": cannot be written";
    return false;
  }
  for (const engine::NullAudioBackend::Played& p : recorder.played())
    std::fprintf(out, "%.4f %s %s %.3f\n", p.time, p.music ? "music" : "sound", p.name.c_str(),
                 static_cast<double>(p.volume));
  const bool ok = std::fclose(out) == 0;
  if (!ok) error = file + ": cannot be written";
  return ok;
}

// `slowshot draw-level N FILE`: level N of the checked content drawn whole into a PNG, offscreen.
int DrawLevel(const app::Options& options) {
  std::string error;
  const std::string dir = ContentDir(options);
  if (!engine::ContentDirectory::Set(dir, error)) return Fail(error);
  game::ContentRegistry registry;
  if (const std::optional<int> refused = LoadContent(dir, registry, "draw-level: ", "")) return *refused;
  if (options.drawLevel > registry.levelCount())
    return Fail("draw-level: there is no level " + std::to_string(options.drawLevel) + "; the game has " +
                std::to_string(registry.levelCount()));
  const game::LevelData* level = nullptr;
  const game::Chapter* chapter = nullptr;
  int chapterNumber = 0;
  int number = 0;
  for (const game::Chapter& c : registry.chapters) {
    ++chapterNumber;
    for (const game::LevelData& map : c.maps)
      if (++number == options.drawLevel) {
        level = &map;
        chapter = &c;
        break;
      }
    if (level != nullptr) break;
  }
  if (level == nullptr) return Fail("draw-level: level " + std::to_string(options.drawLevel) + " is in no chapter");

  auto fonts = std::make_shared<engine::FontLibrary>(FontDir(options));
  if (!fonts->Load(error)) return Fail(error);
  float length = 0.0f;
  for (const engine::BezierPath& path : level->paths) length += engine::VertexPath(path).length();
  char title[512];
  std::snprintf(title, sizeof title, "Level %d%s  -  chapter %d \"%s\"  -  %s  -  path %.1f units", options.drawLevel,
                level->isBossMap ? " (boss)" : "", chapterNumber, chapter->name.c_str(),
                std::filesystem::path(level->file).filename().string().c_str(), static_cast<double>(length));
  const game::LevelPicture picture(*level, registry.heroRig ? &*registry.heroRig : nullptr, title);
  const engine::PixelSize size = picture.Size();
  auto out = engine::SdlRenderBackend::CreateOffscreen(size.width, size.height, fonts, error);
  if (!out) return Fail(error);
  picture.Draw(*out, fonts.get());
  if (!out->SaveScreenshot(options.drawFile, error)) return Fail(error);
  std::printf("%s: level %d drawn, %dx%d pixels, %.3g pixels a world unit\n", options.drawFile.c_str(),
              options.drawLevel, size.width, size.height, static_cast<double>(picture.Scale()));
  return 0;
}

// `slowshot draw-icon DIR`: the launcher icons, drawn around the shop's icon of the first bow.
int DrawIcon(const app::Options& options) {
  std::string error;
  if (!engine::ContentDirectory::Set(ContentDir(options), error)) return Fail("draw-icon: " + error);
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> json = reader.Load(
      engine::ContentDirectory::Resolve(std::string(game::ConfigDataManager::kSpriteManagerPath) + ".json"));
  const game::SpriteManager sprites = json ? game::SpriteManager::FromJson(*json) : game::SpriteManager{};
  for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
  if (!faults.empty()) return Fail("draw-icon: the item icons have " + std::to_string(faults.size()) + " fault(s), listed above");
  const game::IconRecipe* bow = sprites.GetSprite(game::ItemID::WEAPON_SINGLE_STEEL_BOW);
  if (bow == nullptr) return Fail("draw-icon: the item icons have no WEAPON_SINGLE_STEEL_BOW to draw the icon with");
  if (!game::DesktopIcon::WriteTheme(*bow, options.iconTheme, error)) return Fail("draw-icon: " + error);
  return 0;
}

// Plays the levels asked for with the bot and prints their report; 1 when one breaks a rule.
int RunLevelReport(const app::Options& options) {
  const std::string contentDir = ContentDir(options);
  std::string error;
  if (!engine::ContentDirectory::Set(contentDir, error)) return Fail(error);
  game::ContentRegistry registry;
  if (const std::optional<int> refused = LoadContent(contentDir, registry, "level-report: ", ": no level is played"))
    return *refused;
  std::vector<const game::LevelData*> levels;
  for (const game::Chapter& chapter : registry.chapters)
    for (const game::LevelData& level : chapter.maps)
      if (!options.reportLevel || level.id == *options.reportLevel) levels.push_back(&level);
  if (levels.empty())
    return Fail("level-report: there is no level " + std::to_string(options.reportLevel.value_or(0)) +
                "; the game has " + std::to_string(registry.levelCount()));
  game::ContentRegistry::Install(&registry);
  tools::LevelReport::Settings settings;
  settings.seed = options.seed.value_or(1u);
  settings.frameTime = options.frameTime;
  std::vector<tools::LevelReport::Level> reports;
  for (const game::LevelData* level : levels) reports.push_back(tools::LevelReport::Play(*level, settings));
  game::ContentRegistry::Install(nullptr);
  std::fputs(tools::LevelReport::Table(reports).c_str(), stdout);
  int exitCode = 0;
  if (options.reportJson) {
    const std::string text = tools::LevelReport::ToJson(reports).dump(2) + "\n";
    std::FILE* out = std::fopen(options.reportJson->c_str(), "w");
    const bool written = out != nullptr && std::fputs(text.c_str(), out) >= 0;
    if (out == nullptr || std::fclose(out) != 0 || !written) exitCode = Fail(*options.reportJson + ": cannot be written");
  }
  for (const tools::LevelReport::Level& report : reports)
    if (!report.verdict.ok()) exitCode = 1;
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  app::Options options;
  if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
  engine::Application::SetVersion(app::kVersion);

  std::string error;
  const auto level = engine::Log::ParseLevel(options.logLevel.value_or("info")).value_or(spdlog::level::info);
  const auto consoleLevel = options.logLevel ? level : spdlog::level::warn;
  engine::Log::Init(level, std::nullopt, error, consoleLevel);

  if (options.command == app::Options::Command::CheckContent) {
    const std::string dir = ContentDir(options);
    if (!engine::ContentDirectory::Set(dir, error)) return Fail(error);
    game::ContentRegistry registry;
    const game::ContentCheck::Result content = game::ShippedContent::CheckWithAdverts(dir, registry);
    for (const std::string& fault : content.faults) std::printf("%s\n", fault.c_str());
    if (content.ok()) std::printf("%s\n", content.summary.c_str());
    return content.ok() ? 0 : 1;
  }

  if (options.command == app::Options::Command::DrawLevel) return DrawLevel(options);
  if (options.command == app::Options::Command::LevelReport) return RunLevelReport(options);
  if (options.command == app::Options::Command::DrawIcon) return DrawIcon(options);

  const std::optional<std::filesystem::path> dataOverride =
      options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt;
  if (options.command == app::Options::Command::StoreList || options.command == app::Options::Command::StoreGet ||
      options.command == app::Options::Command::Notifications) {
    // Only reads: works on a read-only directory and beside a running game, and changes nothing.
    const auto resolved =
        engine::DataDirectory::Resolve(dataOverride, engine::DataDirectory::ReadEnvironment(), error);
    if (!resolved) return Fail(error);
    if (options.command == app::Options::Command::Notifications)
      return ListNotifications(resolved->path / kRemindersFile);
    const engine::KeyValueStore store(resolved->path / kStoreFile, engine::KeyValueStore::Access::ReadOnly);
    return RunStoreCommand(options, store);
  }
  if (options.command == app::Options::Command::ProfileExport ||
      options.command == app::Options::Command::ProfileImport)
    return RunProfileCommand(options, dataOverride);
  const auto dataDir = engine::DataDirectory::Locate(dataOverride, error);
  if (!dataDir) return Fail(error);
  // Two copies writing one directory would lose each other's saves: the second one stops here.
  const auto lock = engine::DataDirectoryLock::Acquire(dataDir->path, error);
  if (!lock) return Fail(error);

  engine::KeyValueStore store;
  store.Open(dataDir->path / kStoreFile);

  // A log file that cannot be opened is reported by Init itself; the log then goes to the terminal.
  engine::Log::Init(level, dataDir->path / kLogFile, error, consoleLevel);
  spdlog::info("slowshot {} with data in {} ({})", app::kVersion, dataDir->path.string(),
               engine::DataDirectory::SourceName(dataDir->source));

  const engine::ContentDirectory::Found content = FindContentDir(options);
  const std::string contentDir = content.path.string();
  spdlog::info("content in {} ({})", contentDir, engine::ContentDirectory::SourceName(content.source));
  if (!engine::ContentDirectory::Set(contentDir, error))
    return Fail(error + " (pass --content-dir DIR or set SLOWSHOT_CONTENT_DIR)");
  // What the check read is what the game plays with; it is installed below, once the start-up
  // can no longer fail.
  game::ContentRegistry registry;
  if (const std::optional<int> refused =
          LoadContent(contentDir, registry, "refusing to start: ", " (slowshot check-content shows them too)"))
    return *refused;
  if (options.level && *options.level > registry.levelCount())
    return Fail("--level: there is no level " + std::to_string(*options.level) + "; the game has " +
                std::to_string(registry.levelCount()));

  const auto deviceId = engine::DeviceId::LoadOrCreate(dataDir->path, error);
  if (!deviceId) return Fail(error);
  spdlog::debug("device id {}", *deviceId);
  engine::DeviceStore::Install(&store);
  game::ContentRegistry::Install(&registry);
  const game::ServiceSettings serviceSettings = ReadServiceSettings(dataDir->path);
  game::FirebaseAnalyticsManager::SetDelivery(AnalyticsDelivery(options, serviceSettings, dataDir->path, *deviceId));
  game::FirebaseAnalyticsManager::SetRemoteSettings(RemoteSettings(options, serviceSettings, dataDir->path));
  game::FirebaseMessage::SetRegistrationToken("desktop-" + *deviceId);
  // Reminders: a window is a player's desktop, whose notification service and user timers get
  // them (when it has them); a headless run keeps them in the data directory alone.
  std::unique_ptr<engine::NotificationBackend> reminders;
  if (options.headless) {
    reminders = std::make_unique<engine::FileNotifications>(dataDir->path / kRemindersFile);
  } else {
    reminders = std::make_unique<engine::DesktopNotifications>(dataDir->path / kRemindersFile,
                                                               std::make_shared<engine::ProcessRunner>());
  }
  game::GameNotificationsManager::SetBackend(reminders.get());

  game::LaunchSettings& launch = game::LaunchSettings::Current();
  launch.editor = options.editor;
  launch.clearData = options.clearData;
  launch.neverDie = options.neverDie;
  launch.level = options.level;
  launch.buildNumber = app::kBuildNumber;
  if (options.clockOffsetDays != 0) {
    // The game's clock reads the device clock once; starting it days away moves every countdown
    // the profile keeps as if that many days had passed.
    const game::Ticks offset = std::chrono::days(options.clockOffsetDays);
    game::TrueTime::SetDeviceClock([offset] { return game::DateTime::LocalNow() + offset; });
    spdlog::info("clock: {} days from the device's", options.clockOffsetDays);
  }

  // Text needs the fonts whenever frames are really drawn.
  const bool draws = !options.headless || options.screenshot.has_value();
  auto fonts = std::make_shared<engine::FontLibrary>(FontDir(options));
  if (draws && !fonts->Load(error)) return Fail(error);
  // Labels measure their text with the fonts that draw it; headless runs without fonts estimate.
  if (draws) engine::UiFonts::Install(fonts);

  engine::EngineSettings settings;
  settings.fixedFrameTime = options.headless;
  settings.frameTime = options.frameTime;
  settings.seed = options.seed.value_or(options.headless ? 1u : static_cast<std::uint64_t>(std::time(nullptr)));

  std::unique_ptr<engine::SdlRenderBackend> sdl;
  std::unique_ptr<engine::NullRenderBackend> none;
  if (!options.headless) {
    sdl = engine::SdlRenderBackend::CreateWindowed("Slowshot", engine::SdlRenderBackend::kDefaultWidth,
                                                   engine::SdlRenderBackend::kDefaultHeight, fonts, error);
    if (!sdl)
      return Fail("cannot open a window: " + error +
                  "; to run without one: slowshot --headless --frames 240 --screenshot out.png");
  } else if (options.screenshot) {
    sdl = engine::SdlRenderBackend::CreateOffscreen(engine::SdlRenderBackend::kDefaultWidth,
                                                    engine::SdlRenderBackend::kDefaultHeight, fonts, error);
    if (!sdl) return Fail(error);
  }
  if (options.headless) none = std::make_unique<engine::NullRenderBackend>();

  // Sound: the device in a window (silence, with one log line, when none opens), a recorder headless.
  std::unique_ptr<engine::AudioBackend> audio;
  engine::NullAudioBackend* recorder = nullptr;
  if (options.headless) {
    auto null = std::make_unique<engine::NullAudioBackend>([] { return engine::Time::unscaledTime(); });
    null->KeepPlays(options.soundLog.has_value());
    recorder = null.get();
    audio = std::move(null);
  } else {
    audio = engine::SdlMixerBackend::OpenOrSilent(kSampleRate);
  }
  game::AudioManager::SetBackend(audio.get());
  // A window is a player's desktop: store pages open in its browser and pulses rumble a device.
  // Headless runs only log the addresses and count the pulses.
  if (!options.headless) {
    engine::UrlOpener::SetHandler(engine::UrlOpener::OpenWithDesktop);
    engine::Haptics::UseDevice(true);
  }
  // The clips are made on a worker while the first frames are drawn.
  engine::AudioClipLoader clips(contentDir, kSampleRate);
  bool clipsDelivered = false;
  // Between frames: the clips once made, and the remote values once their fetch has ended.
  const auto deliver = [&] {
    if (!clipsDelivered) clipsDelivered = DeliverClips(clips, *audio);
    if (game::FirebaseAnalyticsManager::HasInstance()) game::FirebaseAnalyticsManager::Instance()->remote->Poll();
  };

  // Every frame's cost, one line each (the columns are described in engine/core/frame_stats_log.hpp).
  std::optional<engine::FrameStatsLog> stats;
  if (options.stats && !stats.emplace().Open(*options.stats, error)) return Fail(error);
  const auto recordStats = [&] {
    if (stats) stats->Write(engine::FrameProfile::last());
  };

  int exitCode = 0;
  {
    engine::Engine engine(settings);
    engine.SetRenderBackend(sdl ? static_cast<engine::RenderBackend*>(sdl.get()) : none.get());
    game::RegisterScenes();
    if (!engine.Start("SplashScreen")) return Fail("the start-up scene SplashScreen is missing");
    InstallHouseAds(contentDir, options);
    if (options.autoplay || options.autoplayLose) {
      using Adverts = tools::AutoPlayer::Adverts;
      const Adverts adverts = !options.watchAds              ? Adverts::Decline
                              : *options.watchAds == "whole" ? Adverts::Watch
                                                             : Adverts::CloseEarly;
      tools::AutoPlayer* bot = tools::AutoPlayer::Install(options.autoplayLose, adverts);
      bot->Seed(settings.seed);
      bot->replay = options.autoplayReplay;
      if (options.autoplayReport && tools::LevelJudge::Install(*bot, *options.autoplayReport, error) == nullptr)
        return Fail(error);
    }
    engine.Frame(options.headless ? options.frameTime : 0.0);
    recordStats();
    spdlog::info("first frame drawn {:.1f} ms after start",
                 std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    // A headless run sounds the same on every machine: its clips are there from its second frame.
    if (options.headless) clips.Wait();

    app::Options rest = options;
    if (rest.frames) rest.frames = *rest.frames - 1;
    if (!options.headless) {
      RunWindowed(engine, *sdl, rest, deliver, recordStats);
    } else {
      RunHeadless(engine, rest, sdl.get(), *none, deliver, recordStats);
    }
    if (options.printWorldHash)
      std::printf("world hash %016llx\n", static_cast<unsigned long long>(engine.world().TransformHash()));
    if (options.screenshot) {
      if (!sdl->SaveScreenshot(*options.screenshot, error)) {
        exitCode = Fail(error);
      } else {
        spdlog::info("screenshot written to {}", *options.screenshot);
      }
    }
  }
  game::AudioManager::SetBackend(nullptr);
  game::GameNotificationsManager::SetBackend(nullptr);
  reminders.reset();
  if (stats && !stats->Close(error)) exitCode = Fail(error);
  if (options.soundLog && recorder != nullptr && !WriteSoundLog(*recorder, *options.soundLog, error))
    exitCode = Fail(error);
  engine::UiFonts::Install(nullptr);
  engine::UrlOpener::SetHandler({});
  engine::Haptics::Shutdown();
  if (!engine::DeviceStore::Save()) exitCode = 1;
  engine::DeviceStore::Install(nullptr);
  game::ContentRegistry::Install(nullptr);
  return exitCode;
}
