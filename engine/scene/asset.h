#pragma once
// Assets are shared, named resources that scene files refer to by name (sounds, pictures, materials,
// templates). Each kind registers a loader; loads are cached by kind and name.

#include <functional>
#include <memory>
#include <string>

namespace nw {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

namespace Assets {
using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string& error)>;
/// Registers the loader of an asset kind (for example "AudioClip").
void registerLoader(const std::string& kind, Loader loader);
/// Loads (or returns the cached) asset; null with `error` set when it cannot be had.
std::shared_ptr<Asset> load(const std::string& kind, const std::string& name, std::string& error);
/// Stores an asset made in code under its kind and name (tests, generated content).
void add(const std::string& kind, std::shared_ptr<Asset> asset);
/// Forgets every cached asset (loaders stay registered).
void clearCache();

template <typename T>
std::shared_ptr<T> load(const std::string& name, std::string& error) {
  return std::dynamic_pointer_cast<T>(load(T::kAssetKind, name, error));
}
template <typename T>
std::shared_ptr<T> load(const std::string& name) {
  std::string error;
  return load<T>(name, error);
}
}  // namespace Assets

}  // namespace nw
