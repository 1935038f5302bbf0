#pragma once
// The small JSON files in the data directory from which the desktop stand-ins of the device's services take
// their answers (activity.json, audio_advert.json, application.json).

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/json_record.h"

namespace nw {

namespace stand_in_detail {
enum class FileRead { Ok, Missing, Unreadable };
/// The whole file; `error` says why it could not be read.
FileRead readWholeFile(const std::string& path, std::string& text, std::string& error);
}  // namespace stand_in_detail

/// Reads the record `out` from the JSON file at `path`. Keys the file lacks keep their defaults. A missing
/// file logs one info line, an unreadable or malformed one (bad JSON, a wrong type) one error line naming the
/// file and the fault; `out` then keeps every default. `what` names the file's user in those lines.
/// True when the file was read.
template <class T>
bool loadStandInSettings(const std::string& path, T& out, std::string_view what) {
  using stand_in_detail::FileRead;
  std::string text, error;
  switch (stand_in_detail::readWholeFile(path, text, error)) {
    case FileRead::Missing:
      Log::info(std::string(what) + ": no settings file at \"" + path + "\"; using defaults");
      return false;
    case FileRead::Unreadable:
      Log::error(std::string(what) + ": cannot read \"" + path + "\" (" + error + "); using defaults");
      return false;
    case FileRead::Ok:
      break;
  }
  JsonResult result = readJson(text, out);
  if (!result) {
    Log::error(std::string(what) + ": \"" + path + "\" is not valid: " + result.error + "; using defaults");
    return false;
  }
  return true;
}

}  // namespace nw
