/*
 * Turns the settings file into a ServiceSettings value, all or nothing. Read takes the four known
 * fields through the JSON reader and checks the two addresses with UrlFault and EndpointFault,
 * which share one prefix test. Faults gather in the reader, and its count decides at the end
 * between the values read and plain defaults.
 */
#include "services/service_settings.hpp"

#include <initializer_list>
#include <optional>
#include <system_error>

#include "engine/platform/json_reader.hpp"
#include "engine/platform/json_value.hpp"

namespace game {

namespace {

// "" when `url` starts with one of `schemes` and has something after it; else the fault naming
// the schemes (`names`).
std::string SchemeFault(std::string_view url, std::initializer_list<std::string_view> schemes, const char* names) {
  for (const std::string_view scheme : schemes)
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return "";
  return "\"" + std::string(url) + "\" is no " + names + " address";
}

}  // namespace

std::string ServiceSettings::UrlFault(std::string_view url) {
  return SchemeFault(url, {"http://", "https://", "file://"}, "http://, https:// or file://");
}

std::string ServiceSettings::EndpointFault(std::string_view url) {
  return SchemeFault(url, {"http://", "https://"}, "http:// or https://");
}

ServiceSettings ServiceSettings::Read(const std::filesystem::path& file, std::vector<std::string>& faults) {
  std::error_code ec;
  // exists() follows links, so a dangling link looks absent to it; the symlink test sends that
  // case on to the reader.
  if (!std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec)) return {};
  engine::JsonReader reader(faults);
  reader.SetMaxDepth(4);
  const std::optional<engine::JsonValue> top = reader.Load(file);
  if (!top || !top->ExpectObject()) return {};
  top->OnlyKnown({"remoteConfigUrl", "remoteConfigTimeoutSeconds", "analyticsEndpoint", "analyticsRetrySeconds"});
  ServiceSettings read;
  read.remoteConfigUrl = top->TextOr("remoteConfigUrl", "", true);
  if (!read.remoteConfigUrl.empty()) {
    const std::string fault = UrlFault(read.remoteConfigUrl);
    // Noting the fault without returning lets one pass report both addresses.
    if (!fault.empty()) top->FaultAt("remoteConfigUrl", fault);
  }
  read.analyticsEndpoint = top->TextOr("analyticsEndpoint", "", true);
  if (!read.analyticsEndpoint.empty()) {
    const std::string fault = EndpointFault(read.analyticsEndpoint);
    if (!fault.empty()) top->FaultAt("analyticsEndpoint", fault);
  }
  // The field's own initial value goes in as the last argument, so the default is written only in
  // the header.
  read.analyticsRetrySeconds =
      top->FloatOr("analyticsRetrySeconds", static_cast<float>(kMinRetrySeconds), static_cast<float>(kMaxRetrySeconds),
                   static_cast<float>(read.analyticsRetrySeconds));
  read.remoteConfigTimeoutSeconds =
      top->FloatOr("remoteConfigTimeoutSeconds", static_cast<float>(kMinTimeoutSeconds),
                   static_cast<float>(kMaxTimeoutSeconds), static_cast<float>(read.remoteConfigTimeoutSeconds));
  // A file with any fault is not half-used: the game goes on as if there were none.
  if (reader.faultCount() > 0) return {};
  return read;
}

}  // namespace game
