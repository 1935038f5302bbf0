#pragma once
// The game's settings: one process-wide store that every part of the game reads and writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/settings_store.h"

namespace nw {

/// Static facade over the current SettingsStore. When no store is open, the first call opens a fresh one in
/// memory, so tests and tools never need a file and never crash; such values are gone at close().
class Settings {
 public:
  Settings() = delete;

  /// Closes the current store and opens the one at `path` (see SettingsStore::open). False when none could be
  /// opened (the reason was logged); the game then runs on an in-memory store.
  static bool open(const std::string& path);
  /// Closes the current store and opens a fresh in-memory one.
  static void openInMemory();
  /// Closes the current store; everything written to a file store is kept in it.
  static void close();
  /// The current store's file, ":memory:" for one in memory, empty when none is open.
  static std::string path();

  static int getInt(std::string_view key, int def = 0);
  static float getFloat(std::string_view key, float def = 0.0f);
  static std::string getString(std::string_view key, std::string_view def = "");
  static bool setInt(std::string_view key, int value);
  static bool setFloat(std::string_view key, float value);
  static bool setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  static bool deleteKey(std::string_view key);
  static bool deleteAll();
  static bool save();
  static std::vector<SettingEntry> entries();
  /// A number that changes with every open, close and write through this facade, so a reader that keeps
  /// values in memory knows when to read them again.
  static uint64_t revision();
};

}  // namespace nw
