/*
 * Queues workbook fetches, runs them one at a time through the scene's CloudConnector and keeps
 * the answers for reading by sheet name. FetchBook only adds to the queue; the connector's frame
 * step calls pump, which sends the next request once the last has ended. The connector's events
 * come back to OnReadFromCloud or OnReadFromCloudFail, and both release the queue through
 * finishCurrent. All state is shared, and nothing is sent until Init has run.
 */
#include "src/ads/framework/zur_cloud.h"

#include "engine/scene/world.h"

namespace nw::game {
namespace {
// Identifies the reader's subscriptions to the connector's events.
const int kSubscriber = 0;
}  // namespace

void ZURCloud::Init() {
  if (isInited_) return;
  CloudConnector* connector = connector_.get();
  // A connector already marked for destruction is not reused. The settings file is read only when
  // a new connector is made; one found in the scene keeps its own settings.
  if (connector == nullptr || connector->destroyRequested()) {
    connector = World::get().findObjectOfType<CloudConnector>();
    if (connector == nullptr) {
      connector = World::get().createObject("ZURCloudConnector")->addComponent<CloudConnector>();
      connector->service = SheetServiceConfig::load(SheetServiceConfig::defaultFile());
    }
    connector_ = connector;
  }
  connector->spreadsheetId.clear();
  connector->processed.add(&ZURCloud::OnReadFromCloud, &kSubscriber);
  connector->failed.add(&ZURCloud::OnReadFromCloudFail, &kSubscriber);
  isInited_ = true;
  isCurrentFetched_ = true;
}

// Drops the queue and all fetched books. callbacks_ is left alone, so a callback still waiting is
// served by the next fetch of its book.
void ZURCloud::Uninit() {
  if (!isInited_) return;
  if (CloudConnector* connector = connector_.get()) {
    connector->processed.remove(&kSubscriber);
    connector->failed.remove(&kSubscriber);
    // A later Init in the same scene must not take this request's end for its own.
    connector->abandon();
  }
  isInited_ = false;
  fetchQueue_.clear();
  allData_.clear();
}

// Callbacks are grouped by book, not by request. If "b" is queued twice with callbacks f and g
// before the first answer, that answer calls both, and the second fetch only renews the data.
void ZURCloud::FetchBook(const std::string& bookId, BookCallback cb) {
  if (cb)
    callbacks_[bookId].add(std::move(cb));
  else
    callbacks_.try_emplace(bookId);
  fetchQueue_.push_back(bookId);
}

void ZURCloud::pump(CloudConnector& connector) {
  if (!isInited_ || !isCurrentFetched_ || fetchQueue_.empty()) return;
  if (connector_.get() != &connector) return;
  // Must be cleared before the request: without an endpoint the failure arrives inside
  // requestAllTables and sets it to true again, and clearing it afterwards would block the queue.
  isCurrentFetched_ = false;
  currentBookId_ = fetchQueue_.front();
  fetchQueue_.pop_front();
  connector.spreadsheetId = currentBookId_;
  Log::info("<color=blue><b>Чтение книги с облака (" + currentBookId_ + ")</b></color>");
  connector.requestAllTables();
}

void ZURCloud::finishCurrent(bool success) {
  auto it = callbacks_.find(currentBookId_);
  if (it != callbacks_.end() && !it->second.empty()) {
    // Emptied before the call: a callback that fetches the book again waits for that next fetch.
    Multicast<const std::string&, bool> waiting = std::move(it->second);
    // A moved-from list may still hold entries, so it is emptied explicitly.
    it->second.clear();
    const std::string id = currentBookId_;
    waiting.invoke(id, success);
  }
  isCurrentFetched_ = true;
}

void ZURCloud::OnReadFromCloud(CloudResultKind kind, const std::vector<std::string>& sheetNames,
                               const std::vector<std::string>& rawData) {
  if (kind != CloudResultKind::AllTables) return;
  // Stored before finishCurrent, so the callbacks can already read the new sheets. A failed fetch
  // leaves an earlier answer in place.
  allData_[currentBookId_] = BookData{sheetNames, rawData};
  const std::string id = currentBookId_;
  finishCurrent(true);
  Log::info("<color=blue><b>Получено " + std::to_string(sheetNames.size()) + " лист(ов) из книги (" + id +
            ")</b></color>");
}

void ZURCloud::OnReadFromCloudFail(const std::string&) {
  const std::string id = currentBookId_;
  finishCurrent(false);
  Log::info("<color=red><b>Ошибка получения данных из книги (" + id + ")</b></color>");
}

// The pointer leads into allData_: Uninit invalidates it, and a new answer for the book replaces
// what it points to.
const BookData* ZURCloud::book(const std::string& bookId) {
  auto it = allData_.find(bookId);
  return it == allData_.end() ? nullptr : &it->second;
}

const std::string* ZURCloud::findSheet(const std::string& bookId, const std::string& sheetName) {
  const BookData* data = book(bookId);
  if (data == nullptr) {
    Log::error("Данные по книге (" + bookId + ") НЕ ПОЛУЧЕНЫ");
    return nullptr;
  }
  // If two sheets share a name, the first one sent is returned.
  for (size_t i = 0; i < data->sheetNames.size() && i < data->rawData.size(); ++i)
    if (data->sheetNames[i] == sheetName) return &data->rawData[i];
  Log::error("Нет листа с именем \"" + sheetName + "\" в книге (" + bookId + ")");
  return nullptr;
}

void ZURCloud::sheetUnreadable(const std::string& bookId, const std::string& sheetName,
                               const std::string& why) {
  Log::error("Лист \"" + sheetName + "\" книги (" + bookId + ") не прочитан: " + why);
}

void ZURCloud::resetForTests() {
  allData_.clear();
  fetchQueue_.clear();
  currentBookId_.clear();
  callbacks_.clear();
  isInited_ = false;
  // False keeps pump idle until Init sets it to true.
  isCurrentFetched_ = false;
  connector_.reset();
}

}  // namespace nw::game
