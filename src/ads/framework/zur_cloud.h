#pragma once
// The remote sheet reader: fetches whole workbooks (books) from the sheet service, one at a time through a
// queue, keeps the JSON text of every sheet, and decodes a sheet into row records on request. Class-level
// state only; it outlives scenes, while its connector lives in the current scene.
//
//   ZURCloud::Init();
//   ZURCloud::FetchBook(id, weakCallback(this, &Reader::BookRead));   // called once, when that fetch ends
//   auto rows = ZURCloud::ReadSheet<FieldAds>(id, "ads");            // nothing when book or sheet is missing

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "src/ads/framework/cloud_connector.h"

namespace nw::game {

struct BookData {
  std::vector<std::string> sheetNames;
  /// rawData[i] is the JSON text of the sheet sheetNames[i].
  std::vector<std::string> rawData;
};

class ZURCloud {
 public:
  ZURCloud() = delete;
  using BookCallback = std::function<void(const std::string& bookId, bool success)>;

  /// Subscribes to the scene's connector (made when there is none) and opens the queue. Again: nothing.
  static void Init();
  /// Unsubscribes, drops the queue and every stored book. Not inited: nothing.
  static void Uninit();
  /// Queues one fetch of the book; `cb` is called once, when that book's next fetch ends.
  static void FetchBook(const std::string& bookId, BookCallback cb);
  /// The sheet's rows, or nothing (with an error line) when the book was not fetched, has no such sheet, or
  /// the sheet's text does not read as an array of T.
  template <class T>
  static std::optional<std::vector<T>> ReadSheet(const std::string& bookId, const std::string& sheetName);

  static bool isInited() { return isInited_; }
  static bool isCurrentFetched() { return isCurrentFetched_; }
  static void setCurrentFetched(bool fetched) { isCurrentFetched_ = fetched; }
  /// The book whose request is in flight or was sent last.
  static const std::string& currentBookId() { return currentBookId_; }
  /// The stored contents of a book; null when it was never fetched.
  static const BookData* book(const std::string& bookId);
  /// Book ids waiting to go out.
  static const std::deque<std::string>& fetchQueue() { return fetchQueue_; }

  /// The connector's frame step: sends the next queued book when inited and idle.
  static void pump(CloudConnector& connector);
  static void OnReadFromCloud(CloudResultKind kind, const std::vector<std::string>& sheetNames,
                              const std::vector<std::string>& rawData);
  static void OnReadFromCloudFail(const std::string& raw);

  /// Back to the state of a fresh process (tests).
  static void resetForTests();

 private:
  /// The JSON text of the sheet, or null with the error line logged.
  static const std::string* findSheet(const std::string& bookId, const std::string& sheetName);
  static void sheetUnreadable(const std::string& bookId, const std::string& sheetName,
                              const std::string& why);
  static void finishCurrent(bool success);

  static inline std::map<std::string, BookData> allData_;
  static inline std::deque<std::string> fetchQueue_;
  static inline std::string currentBookId_;
  static inline std::map<std::string, Multicast<const std::string&, bool>> callbacks_;
  static inline bool isInited_ = false;
  static inline bool isCurrentFetched_ = false;
  static inline Ref<CloudConnector> connector_;
};

template <class T>
std::optional<std::vector<T>> ZURCloud::ReadSheet(const std::string& bookId, const std::string& sheetName) {
  const std::string* text = findSheet(bookId, sheetName);
  if (text == nullptr) return std::nullopt;
  std::vector<T> rows;
  JsonResult result = readJson(*text, rows);
  if (!result) {
    sheetUnreadable(bookId, sheetName, result.error);
    return std::nullopt;
  }
  return rows;
}

}  // namespace nw::game
