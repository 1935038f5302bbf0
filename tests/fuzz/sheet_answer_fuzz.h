#pragma once
// One answer of the sheet service taken apart, and every sheet of it decoded as each row type the game
// knows, as the sheet reader does when a sheet is asked for.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_record.h"
#include "src/ads/framework/sheet_response.h"
#include "src/ads/framework/test_ads.h"
#include "src/ads/framework/zur_hz_init.h"

namespace nw::game::fuzz {

template <class T>
size_t decodedRows(const std::string& text) {
  std::vector<T> rows;
  return readJson(text, rows) ? rows.size() : 0;
}

/// The answer taken apart; returns the number of rows decoded, so none of the work can be left out.
inline size_t runSheetAnswer(std::string_view body, SheetResponse* out = nullptr) {
  SheetResponse response = parseSheetResponse(body);
  size_t rows = 0;
  for (const std::string& text : response.rawData)
    rows += decodedRows<FieldAds>(text) + decodedRows<MainParams>(text) + decodedRows<CharInfo>(text);
  if (out) *out = std::move(response);
  return rows;
}

}  // namespace nw::game::fuzz
