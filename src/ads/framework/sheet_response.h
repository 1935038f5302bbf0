#pragma once
// The sheet service's answer to an all-tables request, taken apart. The exchange:
//   request fields, in order: "action"="getAllTables", "ssid"=book id, "pass"=service password
//   success body: "TBLS_DATA", one separator character, then per sheet "TYPE_" name "_ENDTYPE\n" JSON-array
//   failures: a body beginning "PASS_ERROR", the body "MISSING_PARAM", anything else; on the client side
//   "TIME_OUT" and "CONN_ERROR" followed by the network error text.

#include <string>
#include <string_view>
#include <vector>

namespace nw::game {

struct SheetResponse {
  /// True for an all-tables answer; the lists are then parallel, in the order the service sent them.
  bool ok = false;
  std::vector<std::string> sheetNames;
  std::vector<std::string> rawData;
  /// For a failure: "PASS_ERROR", "MISSING_PARAM", "TIME_OUT", "CONN_ERROR" or the body as it came.
  std::string code;
  /// The status message of the outcome ("All DB data received correctly.", "Error: password incorrect.",
  /// ...).
  std::string message;
};

/// Reads one answer body (or a client-side failure text: "TIME_OUT", "CONN_ERROR..."). A sheet block without
/// "_ENDTYPE\n" is skipped; a marker with no separator character after it is an undefined answer.
SheetResponse parseSheetResponse(std::string_view body);

}  // namespace nw::game
