#pragma once
// Records read from and written to JSON text. A record type names its fields once, beside its members:
//
//   struct AdRow {
//     std::string name;
//     int rate = 0;
//     float delay = 0;
//     template <class V> void fields(V& v) { v("name", name); v("rate", rate); v("delay", delay); }
//   };
//   AdRow row;
//   JsonResult r = readJson(text, row);   // r.ok, r.error
//   std::string back = writeJson(row);
//
// Reading fills each field from the key of the same name: keys without a field are ignored, fields without a
// key (or whose key holds null) keep their values. Fields are int, float, double, bool, std::string, nested
// records and std::vector of any of these. A wrong type or invalid JSON fails with one line naming where and
// what, and leaves the target exactly as it was. Nothing here throws.

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace nw {

struct JsonResult {
  bool ok = true;
  /// Empty on success; otherwise e.g. `at rows[2].delay: expected a number, found a string`.
  std::string error;
  explicit operator bool() const { return ok; }
};

class JsonReader;
class JsonWriter;

template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& t, JsonReader& r) {
  t.fields(r);
};

namespace json_detail {
// A node of a parsed document or of one being written; opaque here so the JSON library stays in the .cpp.
using Node = void;

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  bool parse(std::string_view text, std::string& error);
  const Node* root() const;
  Node* mutableRoot();
  std::string dump(int indent) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The member `key` of an object node, or null when the node is no object or has no such key.
const Node* member(const Node* object, std::string_view key);
bool isNull(const Node* node);
bool isObject(const Node* node);
bool isArray(const Node* node);
size_t arraySize(const Node* array);
const Node* arrayElement(const Node* array, size_t index);
/// "an object", "an array", "a string", "a number", "a boolean", "null".
const char* describe(const Node* node);
/// Each returns false, with `expected` set, when the node holds another type (or a number out of range).
bool readValue(const Node* node, int& out, const char*& expected);
bool readValue(const Node* node, float& out, const char*& expected);
bool readValue(const Node* node, double& out, const char*& expected);
bool readValue(const Node* node, bool& out, const char*& expected);
bool readValue(const Node* node, std::string& out, const char*& expected);

void makeObject(Node* node);
void makeArray(Node* node);
/// Adds (or replaces) the member `key` of an object node; returns it.
Node* addMember(Node* object, std::string_view key);
/// Appends an element to an array node; returns it.
Node* addElement(Node* array);
void writeValue(Node* node, int value);
/// Written in the shortest form that reads back as the same float (0.1f is written 0.1).
void writeValue(Node* node, float value);
void writeValue(Node* node, double value);
void writeValue(Node* node, bool value);
void writeValue(Node* node, const std::string& value);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace json_detail

/// The visitor a record's fields() receives while reading.
class JsonReader {
 public:
  explicit JsonReader(const json_detail::Node* object) : node_(object) {}

  template <class T>
  void operator()(std::string_view key, T& field) {
    if (!error_.empty()) return;
    const json_detail::Node* child = json_detail::member(node_, key);
    if (child == nullptr || json_detail::isNull(child)) return;
    const size_t mark = path_.size();
    path_ += path_.empty() ? "" : ".";
    path_ += key;
    if (read(child, field)) path_.resize(mark);
  }

  /// Reads any supported value; false with error() set on the first wrong type.
  template <class T>
  bool read(const json_detail::Node* node, T& out) {
    if constexpr (JsonRecord<T>) {
      if (!json_detail::isObject(node)) return wrongType(node, "an object");
      const json_detail::Node* saved = node_;
      node_ = node;
      out.fields(*this);
      node_ = saved;
      return error_.empty();
    } else if constexpr (json_detail::IsVector<T>::value) {
      if (!json_detail::isArray(node)) return wrongType(node, "an array");
      T items;
      const size_t n = json_detail::arraySize(node);
      items.reserve(n);
      for (size_t i = 0; i < n; ++i) {
        const size_t mark = path_.size();
        path_ += "[" + std::to_string(i) + "]";
        typename T::value_type item{};
        if (!read(json_detail::arrayElement(node, i), item)) return false;
        items.push_back(std::move(item));
        path_.resize(mark);
      }
      out = std::move(items);
      return true;
    } else {
      static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                        std::is_same_v<T, bool> || std::is_same_v<T, std::string>,
                    "JSON fields are int, float, double, bool, std::string, records or vectors of them");
      const char* expected = "";
      if (!json_detail::readValue(node, out, expected)) return wrongType(node, expected);
      return true;
    }
  }

  const std::string& error() const { return error_; }

 private:
  bool wrongType(const json_detail::Node* node, const char* expected) {
    error_ = (path_.empty() ? std::string("at the top") : "at " + path_) + ": expected " + expected +
             ", found " + json_detail::describe(node);
    return false;
  }

  const json_detail::Node* node_;
  std::string path_;
  std::string error_;
};

/// The visitor a record's fields() receives while writing.
class JsonWriter {
 public:
  explicit JsonWriter(json_detail::Node* object) : node_(object) {}

  template <class T>
  void operator()(std::string_view key, const T& field) {
    write(json_detail::addMember(node_, key), field);
  }

  template <class T>
  static void write(json_detail::Node* node, const T& value) {
    if constexpr (JsonRecord<T>) {
      json_detail::makeObject(node);
      JsonWriter inner(node);
      // fields() is written once for reading and writing alike; the writer only reads the members.
      const_cast<T&>(value).fields(inner);
    } else if constexpr (json_detail::IsVector<T>::value) {
      json_detail::makeArray(node);
      for (const auto& item : value)
        write(json_detail::addElement(node), static_cast<const typename T::value_type&>(item));
    } else {
      json_detail::writeValue(node, value);
    }
  }

 private:
  json_detail::Node* node_;
};

/// Reads `text` into `out` (a record, a vector, or a single value). On failure `out` is unchanged.
template <class T>
JsonResult readJson(std::string_view text, T& out) {
  json_detail::Document doc;
  JsonResult result;
  if (!doc.parse(text, result.error)) {
    result.ok = false;
    return result;
  }
  T copy = out;
  JsonReader reader(doc.root());
  if (!reader.read(doc.root(), copy)) {
    result.ok = false;
    result.error = reader.error();
    return result;
  }
  out = std::move(copy);
  return result;
}

/// The JSON text of `value`; `indent` < 0 writes one line, otherwise that many spaces per level.
template <class T>
std::string writeJson(const T& value, int indent = -1) {
  json_detail::Document doc;
  JsonWriter::write(doc.mutableRoot(), value);
  return doc.dump(indent);
}

}  // namespace nw
