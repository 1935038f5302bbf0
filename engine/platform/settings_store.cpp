#include "engine/platform/settings_store.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace nw {
namespace {

// Marks a database as this game's settings store; any other database at the path is not ours to change.
constexpr int kApplicationId = 0x4E575354;
constexpr int kSchemaVersion = 1;
// Another process (the maintainer command) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), "
    "value ANY NOT NULL) STRICT, WITHOUT ROWID";

int typeCode(SettingType type) { return static_cast<int>(type); }

/// Resets a cached statement when the call that used it returns, so it holds no read lock between calls.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

int bindText(sqlite3_stmt* s, int index, std::string_view text) {
  // An empty view may carry a null pointer, which would bind SQL NULL instead of "".
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text64(s, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

bool isNotAStore(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string floatText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return {};
  return std::string(buf, end);
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

/// Reads a row of (key, type, value); false for a row that no setter of ours writes, which every getter
/// reads as missing.
bool readEntry(sqlite3_stmt* s, SettingEntry& e) {
  e.key = columnText(s, 0);
  int type = sqlite3_column_int(s, 1);
  int storage = sqlite3_column_type(s, 2);
  if (type == static_cast<int>(SettingType::Int) && storage == SQLITE_INTEGER) {
    e.type = SettingType::Int;
    e.value = std::to_string(sqlite3_column_int64(s, 2));
  } else if (type == static_cast<int>(SettingType::Float) && storage == SQLITE_FLOAT) {
    e.type = SettingType::Float;
    e.value = floatText(static_cast<float>(sqlite3_column_double(s, 2)));
  } else if (type == static_cast<int>(SettingType::String) && storage == SQLITE_TEXT) {
    e.type = SettingType::String;
    e.value = columnText(s, 2);
  } else {
    return false;
  }
  return true;
}

enum class OpenStatus { Ok, NotAStore, Failed };

struct Attempt {
  OpenStatus status = OpenStatus::Failed;
  std::string reason;
};

}  // namespace

std::string_view settingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::String:
      return "string";
  }
  return "int";
}

std::optional<SettingType> settingTypeFromName(std::string_view name) {
  for (SettingType t : {SettingType::Int, SettingType::Float, SettingType::String})
    if (settingTypeName(t) == name) return t;
  return std::nullopt;
}

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* list = nullptr;

  ~Impl() {
    for (sqlite3_stmt* s : {get, put, remove, removeAll, list}) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }

  void logFailure(std::string_view what, std::string_view key = {}) const {
    std::string line = "Settings store \"" + path + "\": could not " + std::string(what);
    if (!key.empty()) line += " \"" + std::string(key) + "\"";
    line += ": ";
    line += sqlite3_errmsg(db);
    Log::error(line);
  }

  /// Runs one statement that returns no rows we need; on failure the result code.
  int exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  /// The single value of a one-row query (PRAGMAs); `rc` receives the result code.
  std::string queryText(const char* sql, int& rc) const {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    std::string out;
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        out = columnText(s, 0);
        rc = SQLITE_OK;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(s);
    return out;
  }

  Attempt fail(int rc, std::string_view what) const {
    Attempt a;
    a.status = isNotAStore(rc) ? OpenStatus::NotAStore : OpenStatus::Failed;
    a.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return a;
  }

  /// Checks that the database is ours (or empty, then makes it ours) and prepares the statements.
  Attempt setUp(bool onDisk) {
    int rc = SQLITE_OK;
    // Nothing is written until the file is known to be ours or empty: a file of another program is moved
    // aside exactly as it was found.
    if (onDisk) {
      // In the write-ahead journal, NORMAL hands every commit to the system before the call returns, so a
      // committed write survives the game being killed at any moment; the journal is synced to the disk when
      // it is folded into the file (save(), closing, or when it grows long). A power loss may take the
      // writes since then, never the file's consistency. Syncing every commit cost a frame up to 70 ms.
      rc = exec("PRAGMA synchronous=NORMAL");
      if (rc != SQLITE_OK) return fail(rc, "setting up the journal");
      std::string check = queryText("PRAGMA quick_check", rc);
      if (rc != SQLITE_OK) return fail(rc, "reading the file");
      if (check != "ok") return {OpenStatus::NotAStore, "damaged: " + check};
    }

    std::string appId = queryText("PRAGMA application_id", rc);
    if (rc != SQLITE_OK) return fail(rc, "reading the header");
    if (appId == "0") {
      std::string tables = queryText("SELECT count(*) FROM sqlite_schema", rc);
      if (rc != SQLITE_OK) return fail(rc, "reading the schema");
      if (tables != "0") return {OpenStatus::NotAStore, "a database of another program"};
      // A new file: claim it, unless another process got there first.
      rc = exec("BEGIN IMMEDIATE");
      if (rc != SQLITE_OK) return fail(rc, "starting the store");
      tables = queryText("SELECT count(*) FROM sqlite_schema", rc);
      appId = queryText("PRAGMA application_id", rc);
      if (rc == SQLITE_OK && tables == "0" && appId == "0") {
        rc = exec(kCreateTable);
        const std::string stamp = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                  "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (rc == SQLITE_OK) rc = exec(stamp.c_str());
        if (rc == SQLITE_OK) rc = exec("COMMIT");
        if (rc != SQLITE_OK) {
          Attempt a = fail(rc, "creating the store");
          exec("ROLLBACK");
          return a;
        }
        appId = std::to_string(kApplicationId);
      } else {
        exec("ROLLBACK");
        if (rc != SQLITE_OK) return fail(rc, "reading the schema");
      }
    }
    if (appId != std::to_string(kApplicationId))
      return {OpenStatus::NotAStore, "a database of another program"};
    std::string version = queryText("PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return fail(rc, "reading the header");
    if (version != std::to_string(kSchemaVersion))
      return {OpenStatus::NotAStore, "unknown store version " + version};
    std::string columns = queryText(
        "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('settings') "
        "ORDER BY cid)",
        rc);
    if (rc != SQLITE_OK) return fail(rc, "reading the schema");
    if (columns != "key,type,value") return {OpenStatus::NotAStore, "no settings table"};
    if (onDisk) {
      rc = exec("PRAGMA journal_mode=WAL");
      if (rc != SQLITE_OK) return fail(rc, "setting up the journal");
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get, "SELECT key, type, value FROM settings WHERE key = ?1"},
        {&put,
         "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&remove, "DELETE FROM settings WHERE key = ?1"},
        {&removeAll, "DELETE FROM settings"},
        {&list, "SELECT key, type, value FROM settings ORDER BY key"},
    };
    for (const auto& [slot, sql] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "preparing the store");
    }
    return {OpenStatus::Ok, {}};
  }

  Attempt openFile(const std::string& file) {
    path = file;
    // A bare relative name such as ":memory:" or "file:x" would mean something else to the library.
    std::string libraryPath = (!file.empty() && file[0] == '/') ? file : "./" + file;
    int rc = sqlite3_open_v2(libraryPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return setUp(true);
  }

  /// Opens an existing store file for reading only. Its journal cannot be taken part in without writing
  /// beside it, so the file is read as it stands.
  Attempt openFileReadOnly(const std::string& file) {
    path = file;
    std::string uri = "file:";
    for (const char c : (!file.empty() && file[0] == '/') ? file : "./" + file) {
      if (c == '%' || c == '?' || c == '#') {
        static const char kHex[] = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[static_cast<unsigned char>(c) >> 4];
        uri += kHex[c & 0xF];
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(db, 1);
    return setUp(false);
  }

  /// Steps the get statement; true with the row available when `key` holds a value.
  bool findRow(std::string_view key) const {
    if (bindText(get, 1, key) != SQLITE_OK) {
      logFailure("read", key);
      return false;
    }
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) logFailure("read", key);
    return false;
  }

  /// The row of `key` when it holds a value of `type` stored as that type's storage class.
  bool findTyped(std::string_view key, SettingType type, int storageClass) const {
    return findRow(key) && sqlite3_column_int(get, 1) == typeCode(type) &&
           sqlite3_column_type(get, 2) == storageClass;
  }

  template <class Bind>
  bool write(std::string_view key, SettingType type, Bind bindValue) {
    StatementUse use(put);
    if (bindText(put, 1, key) != SQLITE_OK || sqlite3_bind_int(put, 2, typeCode(type)) != SQLITE_OK ||
        bindValue(put) != SQLITE_OK) {
      logFailure("write", key);
      return false;
    }
    if (sqlite3_step(put) != SQLITE_DONE) {
      logFailure("write", key);
      return false;
    }
    return true;
  }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

namespace {

/// Moves the unreadable file (and its journal, which belongs to it) to a free `.corrupt-` name.
bool moveAside(const std::string& path, std::string& dest, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string base = path + ".corrupt-" + utcStamp();
  dest = base;
  for (int n = 1; fs::exists(dest, ec) || fs::exists(dest + "-wal", ec); ++n)
    dest = base + "-" + std::to_string(n);
  fs::rename(path, dest, ec);
  if (ec) {
    error = "could not move it to \"" + dest + "\": " + ec.message();
    return false;
  }
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", dest + "-wal", ec);
  // The shared-memory index is rebuilt from the journal; a stale one must not meet the fresh file.
  fs::remove(path + "-shm", ec);
  return true;
}

}  // namespace

SettingsStore::OpenResult SettingsStore::open(const std::string& path) {
  OpenResult result;
  std::error_code ec;
  auto impl = std::make_unique<Impl>();
  Attempt a = impl->openFile(path);
  if (a.status == OpenStatus::NotAStore) {
    // Closing must not fold a journal into a file that is not ours; it moves along with the file.
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    impl.reset();  // the file must be closed before it can be moved
    std::string dest, error;
    if (!moveAside(path, dest, error)) {
      result.error = "Settings file \"" + path + "\" is not a readable settings store (" + a.reason +
                     ") and " + error + "; the game runs without saving";
      Log::error(result.error);
      return result;
    }
    result.movedAsideTo = dest;
    result.notice = "Settings file \"" + path + "\" is not a readable settings store (" + a.reason +
                    "); moved it to \"" + dest + "\" and started a fresh store";
    Log::error(result.notice);
    impl = std::make_unique<Impl>();
    a = impl->openFile(path);
  }
  if (a.status == OpenStatus::Failed && std::filesystem::is_regular_file(path, ec)) {
    // Readable but not writable (a read-only folder or file): the progress is read into memory, so the game
    // starts where the player left off, and says that what changes now is not kept.
    auto reader = std::make_unique<Impl>();
    if (reader->openFileReadOnly(path).status == OpenStatus::Ok) {
      SettingsStore file(std::move(reader));
      result.store = openInMemory();
      if (result.store) {
        for (const SettingEntry& e : file.entries()) result.store->copyEntry(e);
        result.readOnly = true;
        result.notice = "Settings file \"" + path + "\" cannot be written (" + a.reason +
                        "); the progress in it is read, but changes will not be kept";
        Log::error(result.notice);
        return result;
      }
    }
  }
  if (a.status != OpenStatus::Ok) {
    result.error = "Settings file \"" + path + "\" could not be opened (" + a.reason + ")";
    Log::error(result.error);
    return result;
  }
  result.store.reset(new SettingsStore(std::move(impl)));
  return result;
}

void SettingsStore::copyEntry(const SettingEntry& e) {
  switch (e.type) {
    case SettingType::Int: {
      int64_t v = 0;
      std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
      impl_->write(e.key, SettingType::Int, [v](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, v); });
      break;
    }
    case SettingType::Float: {
      float v = 0;
      std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
      setFloat(e.key, v);
      break;
    }
    case SettingType::String:
      setString(e.key, e.value);
      break;
  }
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  auto impl = std::make_unique<Impl>();
  impl->path = ":memory:";
  int rc = sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Attempt a = rc == SQLITE_OK ? impl->setUp(false) : impl->fail(rc, "opening");
  if (a.status != OpenStatus::Ok) {
    Log::error("Settings store in memory could not be started (" + a.reason + ")");
    return nullptr;
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::getInt(std::string_view key, int def) const {
  StatementUse use(impl_->get);
  if (!impl_->findTyped(key, SettingType::Int, SQLITE_INTEGER)) return def;
  sqlite3_int64 v = sqlite3_column_int64(impl_->get, 2);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return def;
  return static_cast<int>(v);
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  StatementUse use(impl_->get);
  if (!impl_->findTyped(key, SettingType::Float, SQLITE_FLOAT)) return def;
  return static_cast<float>(sqlite3_column_double(impl_->get, 2));
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
  StatementUse use(impl_->get);
  if (!impl_->findTyped(key, SettingType::String, SQLITE_TEXT)) return std::string(def);
  return columnText(impl_->get, 2);
}

bool SettingsStore::setInt(std::string_view key, int value) {
  return impl_->write(key, SettingType::Int,
                      [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

bool SettingsStore::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::error("Settings store \"" + impl_->path + "\": refused to write NaN under \"" + std::string(key) +
               "\"");
    return false;
  }
  return impl_->write(key, SettingType::Float, [value](sqlite3_stmt* s) {
    return sqlite3_bind_double(s, 3, static_cast<double>(value));
  });
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
  return impl_->write(key, SettingType::String, [value](sqlite3_stmt* s) { return bindText(s, 3, value); });
}

bool SettingsStore::hasKey(std::string_view key) const {
  StatementUse use(impl_->get);
  return impl_->findRow(key);
}

bool SettingsStore::deleteKey(std::string_view key) {
  StatementUse use(impl_->remove);
  if (bindText(impl_->remove, 1, key) != SQLITE_OK || sqlite3_step(impl_->remove) != SQLITE_DONE) {
    impl_->logFailure("delete", key);
    return false;
  }
  return sqlite3_changes(impl_->db) > 0;
}

bool SettingsStore::deleteAll() {
  StatementUse use(impl_->removeAll);
  if (sqlite3_step(impl_->removeAll) != SQLITE_DONE) {
    impl_->logFailure("delete every key");
    return false;
  }
  return true;
}

bool SettingsStore::save() {
  if (impl_->path == ":memory:") return true;
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy means another process holds part of the journal; what it holds is still durable there.
  int primary = rc & 0xff;
  if (rc == SQLITE_OK || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return true;
  impl_->logFailure("save");
  return false;
}

std::vector<SettingEntry> SettingsStore::entries() const {
  std::vector<SettingEntry> out;
  sqlite3_stmt* s = impl_->list;
  StatementUse use(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    SettingEntry e;
    if (readEntry(s, e)) out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) impl_->logFailure("list the keys");
  return out;
}

std::optional<SettingEntry> SettingsStore::entry(std::string_view key) const {
  StatementUse use(impl_->get);
  SettingEntry e;
  if (!impl_->findRow(key) || !readEntry(impl_->get, e)) return std::nullopt;
  return e;
}

const std::string& SettingsStore::path() const { return impl_->path; }

}  // namespace nw
