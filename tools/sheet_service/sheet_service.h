#pragma once
// A loopback stand-in of the remote sheet service, for tests and for trying the game against a workbook of
// one's own. It answers the all-tables request from a workbook held as JSON:
//
//   {"books": {"BOOK_ID": {"ads": [{"name": "pause", "rate": 1, "delay": 0}], "mainparams": [...]}}}
//
// (sheets in the order written), checks the password, and can be told to answer with any of the faults
// below instead. It records every request it receives, fields in the order they came.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace nw::tools {

enum class SheetFault {
  None,
  /// "PASS_ERROR" whatever the password.
  WrongPassword,
  /// "MISSING_PARAM" whatever the fields.
  MissingField,
  /// A body that is no answer of the service; it echoes the request's fields, password included.
  Garbage,
  /// No answer until the hold time passes or the service stops.
  HeldBack,
  /// Status 500 with a short body.
  ServerError,
  /// A redirect to the location set with setRedirect (by default, this service's own address).
  Redirect,
  /// An all-tables answer of 9 MiB.
  Oversized,
  /// The body set with answerWith, as it is.
  Fixed,
};

/// The fault's name on the command line ("none", "wrong-password", "missing-field", "garbage", "held",
/// "500", "redirect", "oversized"); nothing for an unknown name.
std::optional<SheetFault> sheetFaultFromName(const std::string& name);

struct SheetRequest {
  std::string method;
  std::string path;
  /// Decoded fields of the form body (POST) or the query (GET), in order.
  std::vector<std::pair<std::string, std::string>> fields;
  /// The raw query text of a GET, empty for a POST.
  std::string query;
};

class SheetService {
 public:
  /// `workbook` is the JSON text above; `password` what the "pass" field must hold.
  SheetService(std::string workbook, std::string password);
  ~SheetService();
  SheetService(const SheetService&) = delete;
  SheetService& operator=(const SheetService&) = delete;

  /// Listens on 127.0.0.1 (port 0: one the system picks). False when the workbook is not valid JSON or the
  /// port cannot be bound; `error` says which.
  bool start(int port, std::string& error);
  /// Stops listening; held answers are let go first.
  void stop();
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT/exec".
  std::string endpoint() const;

  void setFault(SheetFault fault) { fault_ = fault; }
  /// Milliseconds every answer waits before it is sent.
  void setDelayMs(int ms) { delayMs_ = ms; }
  /// Longest hold of a held-back answer, milliseconds (default 30000).
  void setHoldMs(int ms) { holdMs_ = ms; }
  void setRedirect(std::string location);
  /// Answers every request with `body` from now on (the fault Fixed).
  void answerWith(std::string body);
  /// Replaces the workbook; false (keeping the old one) when the text is not valid.
  bool setWorkbook(const std::string& workbook);

  std::vector<SheetRequest> requests() const;
  size_t requestCount() const;
  /// Called with each request as it arrives (on the service's thread).
  void onRequest(std::function<void(const SheetRequest&)> listener);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::atomic<SheetFault> fault_{SheetFault::None};
  std::atomic<int> delayMs_{0};
  std::atomic<int> holdMs_{30000};
};

}  // namespace nw::tools
