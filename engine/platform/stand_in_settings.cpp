#include "engine/platform/stand_in_settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace nw::stand_in_detail {

FileRead readWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return FileRead::Missing;
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a directory";
    return FileRead::Unreadable;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return FileRead::Unreadable;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "read failed";
    return FileRead::Unreadable;
  }
  text = buffer.str();
  return FileRead::Ok;
}

}  // namespace nw::stand_in_detail
