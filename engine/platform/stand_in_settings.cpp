#include "engine/platform/stand_in_settings.h"

#include <filesystem>
#include <system_error>

#include "engine/core/file_read.h"

namespace nw::stand_in_detail {
namespace {
constexpr size_t kMaxStandInBytes = size_t{1} << 20;
}  // namespace

FileRead readWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return FileRead::Missing;
  // A few hundred bytes each; a pipe or a device in their place would block or never end.
  if (!readRegularFile(path, kMaxStandInBytes, text, error)) {
    error.erase(0, path.size() + 2);  // the caller's line names the file itself
    return FileRead::Unreadable;
  }
  return FileRead::Ok;
}

}  // namespace nw::stand_in_detail
