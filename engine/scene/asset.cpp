/*
 * Finds assets by kind and name, first in the cache and then through the kind's loader, so one
 * stored with add() needs no loader.
 */
#include "engine/scene/asset.h"

#include <map>

namespace nw::Assets {
namespace {
struct Registry {
  std::map<std::string, Loader> loaders;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache;
};
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

void registerLoader(const std::string& kind, Loader loader) { reg().loaders[kind] = std::move(loader); }

std::shared_ptr<Asset> load(const std::string& kind, const std::string& name, std::string& error) {
  auto key = std::make_pair(kind, name);
  auto it = reg().cache.find(key);
  if (it != reg().cache.end()) return it->second;
  auto lit = reg().loaders.find(kind);
  if (lit == reg().loaders.end()) {
    error = "no loader for assets of kind " + kind;
    return nullptr;
  }
  std::shared_ptr<Asset> a = lit->second(name, error);
  // A failure is not cached; the next request runs the loader again.
  if (a) {
    a->name = name;
    reg().cache[key] = a;
  }
  return a;
}

// Replaces an entry of the same kind and name. The asset must not be null, as its name is read.
void add(const std::string& kind, std::shared_ptr<Asset> asset) {
  reg().cache[{kind, asset->name}] = std::move(asset);
}

void clearCache() { reg().cache.clear(); }

}  // namespace nw::Assets
