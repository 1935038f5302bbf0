/*
 * Implements the settings command line: it checks the verb and argument count, opens the store
 * file in the data directory and runs one verb on it. Results go to one stream and messages to the
 * other, so the output of list and get can be piped cleanly. Usage errors that show in the
 * argument count or an empty key are caught before the store is opened; the type and value given
 * to set are checked afterwards, but before anything is written.
 */
#include "engine/platform/settings_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/settings_store.h"

namespace nw {
namespace {

constexpr int kOk = 0;
constexpr int kNotFound = 1;
// Shares its value with kNotFound, so callers tell the two apart by the message that accompanies a
// failure.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: nightward settings [--data-dir DIR] list\n"
    "       nightward settings [--data-dir DIR] get KEY\n"
    "       nightward settings [--data-dir DIR] set KEY int|float|string VALUE\n"
    "       nightward settings [--data-dir DIR] delete KEY\n"
    "       nightward settings [--data-dir DIR] reset\n";

std::optional<int32_t> parseInt(std::string_view text) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end must be compared as well:
  // "12abc" parses 12 and is refused for the rest. "2147483648" is refused through ec as out of
  // range.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> parseFloat(std::string_view text) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars accepts "inf" and "nan" as floats, hence the extra finiteness test.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

/// Keeps every entry of `list` on one line whatever its key or value holds.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The backslash itself is doubled so the output can be decoded without ambiguity: a real tab
      // becomes \t, while a backslash followed by t becomes \\t.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

int usage(std::ostream& err) {
  err << kUsageText;
  return kUsage;
}

int set(SettingsStore& store, const std::string& key, const std::string& typeName, const std::string& value,
        std::ostream& err) {
  // The type is taken from the argument, not from any entry already stored under the key.
  std::optional<SettingType> type = settingTypeFromName(typeName);
  if (!type) {
    err << "settings: unknown type \"" << typeName << "\" (int, float or string)\n";
    return kUsage;
  }
  bool written = false;
  switch (*type) {
    case SettingType::Int: {
      std::optional<int32_t> v = parseInt(value);
      if (!v) {
        err << "settings: \"" << value << "\" is not a 32-bit integer\n";
        return kUsage;
      }
      written = store.setInt(key, *v);
      break;
    }
    case SettingType::Float: {
      std::optional<float> v = parseFloat(value);
      if (!v) {
        err << "settings: \"" << value << "\" is not a finite float\n";
        return kUsage;
      }
      written = store.setFloat(key, *v);
      break;
    }
    case SettingType::String:
      written = store.setString(key, value);
      break;
  }
  if (!written) {
    err << "settings: could not write \"" << key << "\" to " << store.path() << "\n";
    return kFailed;
  }
  store.save();
  return kOk;
}

}  // namespace

int runSettingsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                       std::ostream& err) {
  if (args.empty()) return usage(err);
  const std::string& verb = args[0];
  // The count includes the verb itself: set needs verb, key, type and value, which makes 4. Zero
  // marks an unknown verb and leads to the usage text.
  const size_t expected = verb == "list" || verb == "reset"   ? 1
                          : verb == "get" || verb == "delete" ? 2
                          : verb == "set"                     ? 4
                                                              : 0;
  if (expected == 0 || args.size() != expected) return usage(err);

  // Only verbs that take a key have an args[1]; the count check above guarantees it exists here.
  if (expected >= 2 && args[1].empty()) {
    err << "settings: the key must not be empty\n";
    return kUsage;
  }

  std::string dir = DataPaths::resolveDataDir(dataDir);
  std::string file = (std::filesystem::path(dir) / "settings.db").string();
  SettingsStore::OpenResult opened;
  {
    // The store logs what went wrong on opening; here that line is this command's own, printed once.
    const Log::Sink previous = Log::setSink([](const LogLine&) {});
    opened = SettingsStore::open(file);
    // The previous sink goes back right after opening, so log lines from the verbs below are not
    // swallowed.
    Log::setSink(previous);
  }
  if (!opened.store) {
    err << "settings: " << opened.error << "\n";
    return kFailed;
  }
  // A notice does not stop the command; it goes to err so that it never mixes with listed entries
  // or a value.
  if (!opened.notice.empty()) err << "settings: " << opened.notice << "\n";
  SettingsStore& store = *opened.store;
  // A store opened read-only still serves list and get; set, delete and reset stop here before
  // trying to write.
  if (opened.readOnly && verb != "list" && verb != "get") {
    err << "settings: nothing was changed\n";
    return kFailed;
  }

  if (verb == "list") {
    for (const SettingEntry& e : store.entries())
      out << escaped(e.key) << '\t' << settingTypeName(e.type) << '\t' << escaped(e.value) << '\n';
    return kOk;
  }
  if (verb == "get") {
    std::optional<SettingEntry> e = store.entry(args[1]);
    if (!e) return kNotFound;
    // The value is printed raw, unlike in list, so one containing newlines spans several lines.
    out << e->value << '\n';
    return kOk;
  }
  if (verb == "set") return set(store, args[1], args[2], args[3], err);
  if (verb == "delete") {
    // Checking first separates a missing key, which returns 1 silently, from a failed deletion,
    // which also returns 1 but prints a message.
    if (!store.hasKey(args[1])) return kNotFound;
    if (!store.deleteKey(args[1])) {
      err << "settings: could not delete \"" << args[1] << "\" from " << store.path() << "\n";
      return kFailed;
    }
    store.save();
    return kOk;
  }
  // Only reset can reach this point: the count check turned unknown verbs away and the other verbs
  // have returned.
  if (!store.deleteAll()) {
    err << "settings: could not reset " << store.path() << "\n";
    return kFailed;
  }
  store.save();
  return kOk;
}

}  // namespace nw
