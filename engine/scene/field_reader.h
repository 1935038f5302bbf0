#pragma once
// Reading a component's declared fields from scene data. A component's reflect(V&) is run with ReadVisitor,
// which turns each typed field into calls on a FieldReader; the scene-file loader implements FieldReader.
//
// Enums: declare `std::span<const char* const> enumNames(MyEnum)` beside the enum to read them by name;
// otherwise they read as integers.

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/asset.h"
#include "engine/scene/object.h"

namespace nw {

class SceneObject;
class Transform;

/// A reference field waiting for its target: called with the object the scene data names; false when the
/// object does not carry what the field needs.
struct RefSlot {
  const char* targetKind;  // for error texts: "object", "transform" or "component"
  std::function<bool(SceneObject*)> assign;
};

class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Steps into the field `name` of the current record; false when the data has no such field.
  virtual bool enter(const char* name) = 0;
  /// Steps into element `i` of the current array.
  virtual void enterIndex(size_t i) = 0;
  virtual void leave() = 0;
  /// Elements of the current array (an error when it is not one).
  virtual size_t arraySize() = 0;

  virtual void read(int& v) = 0;
  virtual void read(float& v) = 0;
  virtual void read(bool& v) = 0;
  virtual void read(std::string& v) = 0;
  virtual void read(Vec2& v) = 0;
  virtual void read(Vec3& v) = 0;
  virtual void read(Color& v) = 0;
  /// Euler angles in degrees.
  virtual void read(Quaternion& v) = 0;
  virtual void readEnum(int& v, std::span<const char* const> names) = 0;
  virtual void readRef(RefSlot slot) = 0;
  virtual std::shared_ptr<Asset> readAsset(const char* kind) = 0;
};

namespace detail {
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
concept HasEnumNames = std::is_enum_v<T> && requires(T e) {
  { enumNames(e) } -> std::convertible_to<std::span<const char* const>>;
};
template <typename T>
struct IsSharedAsset : std::false_type {};
template <typename T>
requires std::is_base_of_v<Asset, T>
struct IsSharedAsset<std::shared_ptr<T>> : std::true_type {
};
}  // namespace detail

struct ReadVisitor {
  FieldReader& in;

  template <typename F>
  void operator()(const char* name, F& field) {
    if (!in.enter(name)) return;  // missing fields keep their defaults
    readValue(field);
    in.leave();
  }

  template <typename F>
  void readValue(F& field) {
    if constexpr (std::is_same_v<F, int> || std::is_same_v<F, float> || std::is_same_v<F, bool> ||
                  std::is_same_v<F, std::string> || std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> ||
                  std::is_same_v<F, Color> || std::is_same_v<F, Quaternion>) {
      in.read(field);
    } else if constexpr (std::is_enum_v<F>) {
      int v = static_cast<int>(field);
      if constexpr (detail::HasEnumNames<F>) {
        in.readEnum(v, enumNames(field));
      } else {
        in.read(v);
      }
      field = static_cast<F>(v);
    } else if constexpr (detail::IsVector<F>::value) {
      size_t n = in.arraySize();
      field.clear();
      field.resize(n);
      for (size_t i = 0; i < n; ++i) {
        in.enterIndex(i);
        readValue(field[i]);
        in.leave();
      }
    } else if constexpr (detail::IsRef<F>::value) {
      readRefField(field);
    } else if constexpr (detail::IsSharedAsset<F>::value) {
      using A = typename F::element_type;
      field = std::dynamic_pointer_cast<A>(in.readAsset(A::kAssetKind));
    } else if constexpr (requires { field.reflect(*this); }) {
      field.reflect(*this);  // a nested record
    } else {
      static_assert(sizeof(F) == 0, "this field type cannot be read from scene data");
    }
  }

  template <typename T>
  void readRefField(Ref<T>& ref);
};

}  // namespace nw
