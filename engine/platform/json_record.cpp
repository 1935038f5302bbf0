/*
 * Backs the record reader and writer templates with nlohmann::json while callers see only untyped
 * node pointers. Reading parses text into a document, walks down from its root by key or index,
 * and converts leaves with readValue, which reports a mismatch by returning false and naming what
 * it wanted. Writing starts at the mutable root, turns nodes into objects or arrays and fills the
 * children it adds, after which the document is dumped. Node pointers refer into the document's
 * own tree, so they must not outlive it.
 */
#include "engine/platform/json_record.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace nw::json_detail {

namespace {
using Json = nlohmann::json;
// Node is void, so nothing checks this cast: the pointer must be non-null and point to a Json
// value.
const Json& at(const Node* node) { return *static_cast<const Json*>(node); }
Json& at(Node* node) { return *static_cast<Json*>(node); }
}  // namespace

struct Document::Impl {
  Json root;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;

bool Document::parse(std::string_view text, std::string& error) {
  // The parser names the place of a fault only through its exception; it never leaves this function.
  try {
    // The assignment happens only after a complete parse, so a syntax error leaves the previous
    // root in place.
    impl_->root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    error = std::string("invalid JSON: ") + e.what();
    return false;
  }
  return true;
}

const Node* Document::root() const { return &impl_->root; }
Node* Document::mutableRoot() { return &impl_->root; }

std::string Document::dump(int indent) const {
  // Bytes that are not valid UTF-8 would make a strict dump throw; replace writes U+FFFD for them
  // instead.
  return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const Node* member(const Node* object, std::string_view key) {
  const Json& j = at(object);
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

bool isNull(const Node* node) { return at(node).is_null(); }
bool isObject(const Node* node) { return at(node).is_object(); }
bool isArray(const Node* node) { return at(node).is_array(); }
size_t arraySize(const Node* array) { return at(array).size(); }
// There is no bounds check here; index must be below arraySize(array).
const Node* arrayElement(const Node* array, size_t index) { return &at(array)[index]; }

const char* describe(const Node* node) {
  switch (at(node).type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::null:
      return "null";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number with a fraction";
    default:
      return "something else";
  }
}

bool readValue(const Node* node, int& out, const char*& expected) {
  const Json& j = at(node);
  expected = "an integer";
  // The wording is narrowed for numbers, so 3.5 is reported as not whole or out of range rather
  // than as a wrong type.
  if (j.is_number()) expected = "a whole number in the range of int";
  // Must come before the signed test, since is_number_integer() is also true for unsigned values.
  // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  // Sheets and scripts often write whole numbers as 3.0; those are still integers.
  if (j.is_number_float()) {
    const double v = j.get<double>();
    // The range is checked before the cast because converting an out-of-range double to int is
    // undefined. 3.0 passes and gives 3; 3.5 and 1e10 are refused.
    if (std::trunc(v) != v || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool readValue(const Node* node, double& out, const char*& expected) {
  const Json& j = at(node);
  expected = "a number";
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}

bool readValue(const Node* node, float& out, const char*& expected) {
  double v = 0;
  if (!readValue(node, v, expected)) return false;
  // A double such as 1e39 is a valid number but exceeds the largest float, about 3.4e38, so it is
  // refused and out keeps its value.
  if (std::abs(v) > std::numeric_limits<float>::max()) {
    expected = "a number in the range of a float";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool readValue(const Node* node, bool& out, const char*& expected) {
  const Json& j = at(node);
  expected = "a boolean";
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool readValue(const Node* node, std::string& out, const char*& expected) {
  const Json& j = at(node);
  expected = "a string";
  if (!j.is_string()) return false;
  out = j.get_ref<const std::string&>();
  return true;
}

void makeObject(Node* node) { at(node) = Json::object(); }
void makeArray(Node* node) { at(node) = Json::array(); }

Node* addMember(Node* object, std::string_view key) {
  Json& j = at(object);
  if (!j.is_object()) j = Json::object();
  return &j[std::string(key)];
}

Node* addElement(Node* array) {
  Json& j = at(array);
  if (!j.is_array()) j = Json::array();
  // The null is a placeholder for the caller to fill. Growing the array may move its elements, so
  // a pointer returned earlier for the same array must not be used after this; JsonWriter finishes
  // each element before adding the next.
  j.push_back(nullptr);
  return &j.back();
}

void writeValue(Node* node, int value) { at(node) = value; }

void writeValue(Node* node, float value) {
  if (!std::isfinite(value)) {
    at(node) = nullptr;  // JSON has no NaN or infinity
    return;
  }
  char buffer[32];
  // Json stores doubles, and widening 0.1f directly would print 0.10000000149011612. Going through
  // the shortest float text, "0.1", and parsing that as a double stores 0.1, which still reads
  // back as the same float.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  if (ec == std::errc()) std::from_chars(buffer, end, widened);
  at(node) = widened;
}

void writeValue(Node* node, double value) {
  if (!std::isfinite(value)) {
    at(node) = nullptr;
    return;
  }
  at(node) = value;
}

void writeValue(Node* node, bool value) { at(node) = value; }
void writeValue(Node* node, const std::string& value) { at(node) = value; }

}  // namespace nw::json_detail
