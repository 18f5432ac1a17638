#include "services/service_settings.hpp"

#include <optional>
#include <system_error>

#include "engine/platform/json_reader.hpp"
#include "engine/platform/json_value.hpp"

namespace game {

std::string ServiceSettings::UrlFault(std::string_view url) {
  for (const std::string_view scheme : {"http://", "https://", "file://"})
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return "";
  return "\"" + std::string(url) + "\" is no http://, https:// or file:// address";
}

ServiceSettings ServiceSettings::Read(const std::filesystem::path& file, std::vector<std::string>& faults) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec)) return {};
  engine::JsonReader reader(faults);
  reader.SetMaxDepth(4);
  const std::optional<engine::JsonValue> top = reader.Load(file);
  if (!top || !top->ExpectObject()) return {};
  top->OnlyKnown({"remoteConfigUrl", "remoteConfigTimeoutSeconds"});
  ServiceSettings read;
  read.remoteConfigUrl = top->TextOr("remoteConfigUrl", "", true);
  if (!read.remoteConfigUrl.empty()) {
    const std::string fault = UrlFault(read.remoteConfigUrl);
    if (!fault.empty()) top->FaultAt("remoteConfigUrl", fault);
  }
  read.remoteConfigTimeoutSeconds =
      top->FloatOr("remoteConfigTimeoutSeconds", static_cast<float>(kMinTimeoutSeconds),
                   static_cast<float>(kMaxTimeoutSeconds), static_cast<float>(read.remoteConfigTimeoutSeconds));
  // A file with any fault is not half-used: the game goes on as if there were none.
  if (reader.faultCount() > 0) return {};
  return read;
}

}  // namespace game
