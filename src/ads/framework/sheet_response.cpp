/*
 * Splits an answer body into parallel lists of sheet names and JSON texts, or into a failure code
 * and message. The success marker is tested first, then the known failures, and whatever remains
 * is an undefined answer.
 */
#include "src/ads/framework/sheet_response.h"

namespace nw::game {
namespace {

constexpr std::string_view kTables = "TBLS_DATA";
constexpr std::string_view kType = "TYPE_";
constexpr std::string_view kEndType = "_ENDTYPE\n";

SheetResponse failure(std::string code, std::string message) {
  SheetResponse r;
  r.code = std::move(code);
  r.message = std::move(message);
  return r;
}

}  // namespace

SheetResponse parseSheetResponse(std::string_view body) {
  if (body.starts_with(kTables) && body.size() > kTables.size()) {
    SheetResponse r;
    r.ok = true;
    r.message = "All DB data received correctly.";
    // The added 1 skips the separator. Take "TYPE_a_ENDTYPE\n[1]TYPE_b_ENDTYPE\n[2]" as the rest:
    // the piece before the first "TYPE_" is empty and skipped, then "a_ENDTYPE\n[1]" gives name
    // "a" and text "[1]", and "b" gets "[2]". With nothing after the separator the answer is a
    // success without sheets.
    std::string_view rest = body.substr(kTables.size() + 1);
    while (!rest.empty()) {
      const size_t next = rest.find(kType);
      const std::string_view piece = rest.substr(0, next);
      rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + kType.size());
      if (piece.empty()) continue;
      const size_t end = piece.find(kEndType);
      if (end == std::string_view::npos) continue;
      const std::string_view text = piece.substr(end + kEndType.size());
      r.sheetNames.emplace_back(piece.substr(0, end));
      // Only the part up to a further "_ENDTYPE\n" is the sheet; the rest of the piece is dropped.
      r.rawData.emplace_back(text.substr(0, text.find(kEndType)));
    }
    return r;
  }
  if (body.starts_with("PASS_ERROR")) return failure("PASS_ERROR", "Error: password incorrect.");
  if (body == "MISSING_PARAM") return failure("MISSING_PARAM", "Parsing Error: Missing parameters.");
  if (body == "TIME_OUT")
    return failure("TIME_OUT",
                   "Operation timed out, connection aborted. Check your internet connection and try again.");
  // The text behind the marker becomes the message, while the code stays plain "CONN_ERROR".
  if (body.starts_with("CONN_ERROR"))
    return failure("CONN_ERROR", std::string(body.substr(std::string_view("CONN_ERROR").size())));
  return failure(std::string(body), "Undefined server response: \n" + std::string(body));
}

}  // namespace nw::game
