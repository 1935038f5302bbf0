/*
 * Forwards settings reads and writes to a single process-wide store, opened in memory on demand
 * when there is none. Opening, closing and every write attempt also advance a revision counter,
 * which lets readers holding cached values notice that they may be stale.
 */
#include "engine/platform/settings.h"

#include <memory>

namespace nw {
namespace {

std::unique_ptr<SettingsStore>& current() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

/// The open store, opening one in memory first when there is none. Null only if even that failed.
SettingsStore* store() {
  // Opening here does not advance the revision.
  auto& s = current();
  if (!s) s = SettingsStore::openInMemory();
  return s.get();
}

uint64_t& revisionCounter() {
  static uint64_t revision = 0;
  return revision;
}

/// Counts a change; returns `changed` so a write can pass its result through.
bool touched(bool changed = true) {
  // The argument is evaluated first, so the count moves after the write was tried. It moves for
  // failed writes too: a changed revision means values may differ, not that they do.
  ++revisionCounter();
  return changed;
}

}  // namespace

bool Settings::open(const std::string& path) {
  // The old store is released before the new one opens, so reopening the same path never has both
  // open at once. If opening fails the slot stays null, and the next access through store()
  // creates one in memory.
  current().reset();
  current() = SettingsStore::open(path).store;
  return touched(current() != nullptr);
}

void Settings::openInMemory() {
  current() = SettingsStore::openInMemory();
  touched();
}

void Settings::close() {
  current().reset();
  touched();
}

// Looks at the slot directly rather than through store(), so asking for the path does not open a
// store.
std::string Settings::path() { return current() ? current()->path() : std::string(); }

int Settings::getInt(std::string_view key, int def) {
  SettingsStore* s = store();
  return s ? s->getInt(key, def) : def;
}

float Settings::getFloat(std::string_view key, float def) {
  SettingsStore* s = store();
  return s ? s->getFloat(key, def) : def;
}

std::string Settings::getString(std::string_view key, std::string_view def) {
  SettingsStore* s = store();
  return s ? s->getString(key, def) : std::string(def);
}

bool Settings::setInt(std::string_view key, int value) {
  SettingsStore* s = store();
  return touched(s && s->setInt(key, value));
}

bool Settings::setFloat(std::string_view key, float value) {
  SettingsStore* s = store();
  return touched(s && s->setFloat(key, value));
}

bool Settings::setString(std::string_view key, std::string_view value) {
  SettingsStore* s = store();
  return touched(s && s->setString(key, value));
}

bool Settings::hasKey(std::string_view key) {
  SettingsStore* s = store();
  return s && s->hasKey(key);
}

bool Settings::deleteKey(std::string_view key) {
  SettingsStore* s = store();
  return touched(s && s->deleteKey(key));
}

bool Settings::deleteAll() {
  SettingsStore* s = store();
  return touched(s && s->deleteAll());
}

bool Settings::save() {
  // Saving changes no value, so the revision stays as it is.
  SettingsStore* s = store();
  return s && s->save();
}

uint64_t Settings::revision() { return revisionCounter(); }

std::vector<SettingEntry> Settings::entries() {
  SettingsStore* s = store();
  return s ? s->entries() : std::vector<SettingEntry>{};
}

}  // namespace nw
