/*
 * Reads the sheet service's settings and lets an endpoint through only after rejectEndpoint has
 * found nothing against it. load returns a usable object in every case; an empty endpoint is the
 * sign that no request may be sent, and CloudConnector turns it into a failed request.
 */
#include "src/ads/framework/sheet_service_config.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/stand_in_settings.h"

namespace nw::game {
namespace {

constexpr std::string_view kWhat = "Sheet service";

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Expects a lower-case host without its port, and an IPv6 address still in its brackets.
bool isLoopbackHost(std::string_view host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace

std::string SheetServiceConfig::defaultFile() {
  return (std::filesystem::path(Application::persistentDataPath()) / "sheet_service.json").string();
}

std::string SheetServiceConfig::rejectEndpoint(const std::string& endpoint) {
  // The unsigned type keeps bytes above 0x7f from turning negative and being taken for control
  // characters.
  for (unsigned char c : endpoint)
    if (c <= ' ' || c == 0x7f) return "the address holds a space or a control character";
  // Scheme and host ignore case, so the tests run on a lower-case copy; the endpoint itself keeps
  // its spelling.
  const std::string url = lower(endpoint);
  const bool secure = url.starts_with("https://");
  if (!secure && !url.starts_with("http://")) return "the address is neither https nor http";
  const size_t hostStart = url.find("://") + 3;
  const size_t pathStart = url.find_first_of("/?#", hostStart);
  const std::string_view authority = std::string_view(url).substr(
      hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  // This must come before the port is cut off: "localhost:1@other" would otherwise pass as
  // "localhost" although the request goes to "other".
  if (authority.find('@') != std::string_view::npos) return "the address carries a user name";
  // CloudConnector appends "?" and its fields to the endpoint for a GET, so the endpoint must not
  // bring its own.
  if (url.find_first_of("?#") != std::string::npos) return "the address carries a query or a fragment";
  std::string_view host = authority;
  if (host.starts_with("[")) {
    // An IPv6 host contains colons, so it is cut after "]" and not at the first colon.
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty()) return "the address has no host";
  if (!secure && !isLoopbackHost(host)) return "plain http is accepted only for a loopback address";
  return {};
}

SheetServiceConfig SheetServiceConfig::load(const std::string& path) {
  using stand_in_detail::FileRead;
  SheetServiceConfig config;
  std::string text, error;
  switch (stand_in_detail::readWholeFile(path, text, error)) {
    case FileRead::Missing:
      Log::info(std::string(kWhat) + ": no settings file at \"" + path + "\"; nothing will be fetched");
      return config;
    case FileRead::Unreadable:
      Log::error(std::string(kWhat) + ": cannot read \"" + path + "\" (" + error +
                 "); nothing will be fetched");
      return config;
    case FileRead::Ok:
      break;
  }
  // Parsing fills a separate object, so a file that fails halfway leaves no partial values in the
  // returned `config`.
  SheetServiceConfig read;
  JsonResult result = readJson(text, read);
  if (!result) {
    // A syntax error's text quotes the characters around it, which may be the password's.
    const bool syntax = result.error.starts_with("invalid JSON");
    Log::error(std::string(kWhat) + ": \"" + path + "\" is not valid: " +
               (syntax ? std::string("not readable as JSON") : result.error) + "; nothing will be fetched");
    return config;
  }
  if (!read.endpoint.empty()) {
    if (std::string why = rejectEndpoint(read.endpoint); !why.empty()) {
      Log::error(std::string(kWhat) + ": the endpoint in \"" + path + "\" is refused: " + why +
                 "; nothing will be fetched");
      // Only the endpoint is dropped; the password and usePost stay as read.
      read.endpoint.clear();
    }
  }
  return read;
}

}  // namespace nw::game
