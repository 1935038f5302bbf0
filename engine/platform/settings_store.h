#pragma once
// The persistent key/value store of the game's progress: 32-bit integers, floats and strings under text keys.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

enum class SettingType { Int, Float, String };

/// "int", "float" or "string".
std::string_view settingTypeName(SettingType type);
/// The type named "int", "float" or "string"; empty for any other text.
std::optional<SettingType> settingTypeFromName(std::string_view name);

/// One stored key as a maintainer sees it; `value` is the text form (floats in their shortest round-trip
/// form).
struct SettingEntry {
  std::string key;
  SettingType type;
  std::string value;
};

/// A store file on disk (or in memory). Every write is its own committed transaction, in the journal before the
/// call returns, so a process killed at any moment keeps every write whose call returned; the journal reaches
/// the disk itself at save() and close, so a power loss keeps the store whole with what was saved. No call
/// throws; a failure returns false (or the default) and logs one error line. Not thread-safe: the game uses
/// it from its one logic thread. Other processes (the maintainer command) may open the same file meanwhile.
class SettingsStore {
 public:
  struct OpenResult {
    /// Empty when no store could be opened (the reason is in `error` and was logged).
    std::unique_ptr<SettingsStore> store;
    std::string error;
    /// Where an unreadable file was moved before a fresh store was started; empty otherwise.
    std::string movedAsideTo;
    /// True when the file could be read but not written: `store` is then a copy of it in memory, so the
    /// progress is all there but nothing written from now on is kept.
    bool readOnly = false;
    /// The one line logged when a store was opened with a caveat (moved aside, read only); empty otherwise.
    std::string notice;
  };

  /// Opens or creates the store file at `path` (its directory must exist). A file that is not a readable
  /// store (garbage, corrupt, a database of another program) is moved aside to
  /// `<path>.corrupt-YYYYMMDD-HHMMSS` (UTC;
  /// `-1`, `-2`, ... appended when that name is taken), one error line names both paths, and a fresh store is
  /// started in its place. A readable store that cannot be written (a read-only folder or file) is copied
  /// into memory, see `readOnly`. A file that is merely busy or not accessible is left alone and nothing is
  /// opened.
  static OpenResult open(const std::string& path);
  /// A store that lives in memory only (tests and tools).
  static std::unique_ptr<SettingsStore> openInMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The value under `key`, or `def` when the key is missing or holds another type.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;

  /// Stores `value` under `key`, replacing whatever was there (of any type). True once committed.
  bool setInt(std::string_view key, int value);
  /// NaN is refused (returns false, the old value stays): the store cannot hold it.
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  /// True when `key` holds a value of any type.
  bool hasKey(std::string_view key) const;
  /// True when a key was there and is now gone.
  bool deleteKey(std::string_view key);
  /// Erases every key. True once committed.
  bool deleteAll();
  /// Syncs the journal to the disk and folds it into the main file as far as no other reader holds it back:
  /// what was written so far then survives a power loss too. False when the store failed.
  bool save();

  /// Every key sorted by key (byte order).
  std::vector<SettingEntry> entries() const;
  /// The entry of `key`; empty when it is missing.
  std::optional<SettingEntry> entry(std::string_view key) const;

  /// The file this store lives in (":memory:" for an in-memory store).
  const std::string& path() const;

 private:
  struct Impl;
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  /// Stores an entry as listed (its value in text form), int values beyond 32 bits included.
  void copyEntry(const SettingEntry& e);
  std::unique_ptr<Impl> impl_;
};

}  // namespace nw
