#pragma once
// Where the remote sheet reader sends its requests: the data directory's sheet_service.json, every key
// optional, empty by default, so a game without the file sends nothing.
//
//   {"endpoint": "https://sheets.example.org/exec", "password": "Ab3dE6gH", "usePost": true}
//
// The endpoint must be an https address, or plain http to a loopback host (127.0.0.1, ::1, localhost), with
// no user name, query or fragment. The password is never written to a log line or an error text.

#include <string>

namespace nw::game {

struct SheetServiceConfig {
  std::string endpoint;
  std::string password;
  bool usePost = true;

  template <class V>
  void fields(V& v) {
    v("endpoint", endpoint);
    v("password", password);
    v("usePost", usePost);
  }

  /// Application::persistentDataPath()/"sheet_service.json".
  static std::string defaultFile();
  /// The settings in the file at `path`. A missing file gives the empty configuration with one info line; a
  /// malformed one, or an endpoint that is not accepted, one error line and an empty endpoint.
  static SheetServiceConfig load(const std::string& path);
  /// Empty when `endpoint` may be used, else why not (one phrase).
  static std::string rejectEndpoint(const std::string& endpoint);
};

}  // namespace nw::game
