/*
 * Turns JSON text into trees of scene objects, as roots of a scene or as a detached template tree.
 * The text is checked for depth, parsed and handed to a Builder made for that one file, which
 * creates objects parent first, reads component fields through the FieldReader interface and sets
 * references aside. Those are filled in once the whole tree stands, since a reference may name an
 * object further down. The first error ends the build, and a scene receives its roots only after
 * everything succeeded. Nested templates come in through the asset loader, which runs the same
 * steps with a Builder of their own.
 */
#include "engine/content/scene_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "engine/content/content_root.h"
#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"

namespace nw::SceneFiles {
namespace {

using Json = nlohmann::json;

// The build list, shared by useBuildList(), buildList() and the scene builder, which looks it up
// at each call and so holds no copy.
std::vector<std::string>& files() {
  static std::vector<std::string> f;
  return f;
}

// The building scene is about half a megabyte; a file far beyond that is not a scene.
constexpr size_t kMaxFileBytes = size_t{64} << 20;
// Arrays and objects nested deeper than this are refused before they are parsed: building, cloning and the
// error texts all follow the nesting by recursion. The shipped files nest 16 deep; one object level is two.
constexpr size_t kMaxNesting = 128;
// A message quoting a long name or value of the file is cut at this length.
constexpr size_t kMaxErrorBytes = 1000;
// Templates that use templates, at most this many deep.
constexpr size_t kMaxTemplateChain = 16;

bool readFile(const std::string& path, const std::string& label, std::string& text, std::string& error) {
  return readRegularFile(path, kMaxFileBytes, text, error, label);
}

// The library keeps signed, unsigned and floating numbers as separate types; the default case
// folds them into one wording.
const char* jsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// One file being built: the objects made so far, ids, pending references and the first error.
class Builder final : public FieldReader {
 public:
  explicit Builder(std::string label) : label_(std::move(label)) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // A null result comes with error_ set, and the half-built tree is freed on the way out. ids_
  // then still holds plain pointers into it, so callers must see the failure and not go on to
  // resolveReferences().
  std::unique_ptr<SceneObject> buildObject(const Json& j, const std::string& parentPath) {
    if (failed()) return nullptr;
    if (!j.is_object()) {
      fail(parentPath, "", std::string("an object entry must be an object, not ") + jsonKind(j));
      return nullptr;
    }
    std::string name;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) {
      name = it->get<std::string>();
    } else if (!j.contains("template")) {
      fail(parentPath.empty() ? "?" : parentPath + "/?", "name", "every object needs a string name");
      return nullptr;
    }
    std::unique_ptr<SceneObject> obj;
    std::string path;
    if (auto t = j.find("template"); t != j.end()) {
      if (!t->is_string()) {
        fail(parentPath, "template", "expected a template name");
        return nullptr;
      }
      std::string err;
      auto tmpl = Assets::load<Template>(t->get<std::string>(), err);
      // An instance without a name keeps the name of the template's root, and messages show the
      // template name instead: under "Hall", the template "key" is reported as "Hall/key".
      path = join(parentPath, name.empty() ? t->get<std::string>() : name);
      if (!tmpl || !tmpl->root) {
        fail(path, "template", err.empty() ? "no such template" : err);
        return nullptr;
      }
      CloneMap map;
      // The instance is a clone, so the components, overrides and children applied below change
      // this copy and not the template's own tree.
      obj = cloneTree(*tmpl->root, map, err);
      if (!obj) {
        fail(path, "template", err);
        return nullptr;
      }
      remapClonedReferences(*obj, map);
      if (!name.empty()) obj->setName(name);
    } else {
      obj = std::make_unique<SceneObject>(name);
      path = join(parentPath, name);
    }
    static const std::set<std::string> kKeys = {"name",     "id",        "tag",        "layer",
                                                "active",   "transform", "components", "children",
                                                "template", "overrides"};
    // Checked before any field is applied, so a misspelt key is reported instead of being silently
    // left out.
    for (const auto& [key, value] : j.items())
      if (!kKeys.count(key)) return fail(path, key, "unknown object key"), nullptr;
    if (!readObjectFields(j, *obj, path)) return nullptr;
    if (auto it = j.find("id"); it != j.end()) {
      if (!it->is_string()) return fail(path, "id", "expected a string"), nullptr;
      // Ids are unique across the whole file, whatever the parent. Ids written inside a template
      // are kept by that template's own Builder, so they neither clash with these nor can be
      // reached with "@id" from here.
      if (!ids_.emplace(it->get<std::string>(), obj.get()).second)
        return fail(path, "id", "the id \"" + it->get<std::string>() + "\" is used twice"), nullptr;
    }
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) return fail(path, "components", "expected an array"), nullptr;
      for (const auto& cj : *it)
        if (!addComponent(cj, *obj, path)) return nullptr;
    }
    // Runs after the entry's own components are added and before its children are adopted. A key
    // such as "Glow:LampLight" therefore finds the child Glow that came with the template, not one
    // listed under "children" in the same entry.
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!j.contains("template"))
        return fail(path, "overrides", "only a template instance has overrides"), nullptr;
      if (!applyOverrides(*it, *obj, path)) return nullptr;
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return fail(path, "children", "expected an array"), nullptr;
      for (const auto& cj : *it) {
        auto child = buildObject(cj, path);
        if (!child) return nullptr;
        obj->adoptChild(std::move(child));
      }
    }
    return obj;
  }

  // References are resolved once every object of the file exists.
  bool resolveReferences(const std::vector<SceneObject*>& roots) {
    for (auto& p : pending_) {
      if (failed()) return false;
      SceneObject* target = nullptr;
      if (!p.name.empty() && p.name[0] == '@') {
        auto it = ids_.find(p.name.substr(1));
        if (it != ids_.end()) target = it->second;
      } else {
        std::string_view path = p.name;
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        // Roots may share a name, so when one has no such child the search goes on with the next.
        // For "Building/Floor1/Door" the root must be named "Building" and findChild() gets
        // "Floor1/Door"; a path without a slash means the root itself. In a template file the only
        // root is the template's own, so paths start with its name.
        for (SceneObject* r : roots)
          if (r->name() == first) {
            target = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
            if (target) break;
          }
      }
      if (!target) {
        error_ = label_ + ": " + p.objectPath + ": " + p.field + ": dangling reference \"" + p.name + "\"";
        return false;
      }
      if (!p.slot.assign(target)) {
        error_ = label_ + ": " + p.objectPath + ": " + p.field + ": \"" + p.name + "\" has no " +
                 p.slot.targetKind + " of the field's type";
        return false;
      }
    }
    pending_.clear();
    return true;
  }

  // FieldReader
  bool enter(const char* name) override {
    // False without an error means that the field is absent; false with one means that the build
    // has failed. Only a true result pushes a frame, which leave() must pop again.
    if (failed()) return false;
    Frame& top = frames_.back();
    if (!top.node->is_object()) {
      fieldError(std::string("expected an object, not ") + jsonKind(*top.node));
      return false;
    }
    // Marked before the lookup, so an object that has none of the requested fields still gets its
    // unknown keys reported by leave().
    top.isRecord = true;
    auto it = top.node->find(name);
    if (it == top.node->end()) return false;
    top.used.insert(name);
    // The new label is built from top before push_back() may move the frames in memory; top must
    // not be used after this line.
    frames_.push_back({&*it, fieldLabel(top.label, name)});
    return true;
  }
  void enterIndex(size_t i) override {
    // The node must be an array and i below its size, which arraySize() tells; neither is checked
    // again here.
    Frame& top = frames_.back();
    frames_.push_back({&(*top.node)[i], top.label + "[" + std::to_string(i) + "]"});
  }
  void leave() override {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    // Only frames from which fields were requested by name are checked; plain values and arrays
    // have no keys to compare.
    if (f.isRecord && !failed()) checkUnknown(f);
  }
  size_t arraySize() override {
    if (failed()) return 0;
    const Json& n = *frames_.back().node;
    if (!n.is_array()) {
      fieldError(std::string("expected an array, not ") + jsonKind(n));
      // Zero on failure lets a loop over the elements end without entering one.
      return 0;
    }
    return n.size();
  }
  void read(int& v) override {
    const Json& n = node();
    // A whole number written with a decimal point counts as an integer: 2.0 gives 2, while 2.5 is
    // an error. The magnitude is tested before the cast because casting a double beyond the range
    // of int is undefined.
    if (isInt32(n)) {
      v = n.get<int>();
    } else if (n.is_number_float() && std::floor(n.get<double>()) == n.get<double>() &&
               std::fabs(n.get<double>()) < 2147483648.0) {
      v = static_cast<int>(n.get<double>());
    } else {
      fieldError(std::string("expected an integer, not ") + describe(n));
    }
  }
  void read(float& v) override {
    const Json& n = node();
    // JSON numbers are held as doubles, so 1e39 parses well but exceeds the largest float, about
    // 3.4e38. It has to be caught before the conversion below.
    if (n.is_number() && !isFloat(n)) {
      fieldError(describe(n) + " is beyond the range of a float");
    } else if (n.is_number()) {
      v = n.get<float>();
    } else {
      fieldError(std::string("expected a number, not ") + describe(n));
    }
  }
  void read(bool& v) override {
    const Json& n = node();
    if (n.is_boolean()) {
      v = n.get<bool>();
    } else {
      fieldError(std::string("expected true or false, not ") + describe(n));
    }
  }
  void read(std::string& v) override {
    const Json& n = node();
    if (n.is_string()) {
      v = n.get<std::string>();
    } else {
      fieldError(std::string("expected a string, not ") + describe(n));
    }
  }
  void read(Vec2& v) override {
    float f[2];
    if (numbers(f, 2, 2)) v = {f[0], f[1]};
  }
  void read(Vec3& v) override {
    float f[3];
    if (numbers(f, 3, 3)) v = {f[0], f[1], f[2]};
  }
  void read(Quaternion& v) override {
    float f[3];
    if (numbers(f, 3, 3)) v = Quaternion::euler({f[0], f[1], f[2]});
  }
  void read(Color& v) override {
    const Json& n = node();
    if (n.is_string()) {
      if (!parseHexColor(n.get<std::string>(), v))
        fieldError("expected a colour like \"#rrggbb\" or \"#rrggbbaa\"");
      return;
    }
    // The fourth value starts at 1, so [1, 0, 0] becomes opaque red; a fourth number in the file
    // replaces it.
    float f[4] = {0, 0, 0, 1};
    if (numbers(f, 3, 4)) v = {f[0], f[1], f[2], f[3]};
  }
  // Takes either a name or its index in names, so the names must stand in the order of the enum's
  // values, counted from 0. With three names, the numbers 0 to 2 pass and 3 is an error.
  void readEnum(int& v, std::span<const char* const> names) override {
    const Json& n = node();
    if (n.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (n.get<std::string>() == names[i]) {
          v = static_cast<int>(i);
          return;
        }
      std::string all;
      for (const char* s : names) all += std::string(all.empty() ? "" : ", ") + s;
      fieldError("\"" + n.get<std::string>() + "\" is not one of " + all);
      return;
    }
    read(v);
    if (!failed() && (v < 0 || static_cast<size_t>(v) >= names.size())) fieldError("enum value out of range");
  }
  void readRef(RefSlot slot) override {
    const Json& n = node();
    if (n.is_null()) return;  // an explicit empty reference
    if (!n.is_string() || n.get<std::string>().empty()) {
      fieldError(std::string("expected an object path or \"@id\", not ") + describe(n));
      return;
    }
    // The target may not have been built yet, so only its text is kept, together with the object
    // path and field label for a later message.
    pending_.push_back({n.get<std::string>(), currentObject_, frames_.back().label, std::move(slot)});
  }
  // Null stands for both an explicit empty asset and a failure; failed() tells the two apart.
  std::shared_ptr<Asset> readAsset(const char* kind) override {
    const Json& n = node();
    if (n.is_null()) return nullptr;
    if (!n.is_string()) {
      fieldError(std::string("expected the name of a ") + kind + ", not " + describe(n));
      return nullptr;
    }
    std::string err;
    auto a = Assets::load(kind, n.get<std::string>(), err);
    if (!a)
      fieldError(err.empty() ? std::string("no ") + kind + " named \"" + n.get<std::string>() + "\"" : err);
    return a;
  }

  // Keeps the first error only, since later ones may just follow from it. The parts join up as in
  // "level.json: Hall/Door: DoorScript.openAngle: expected a number, not true".
  void fail(const std::string& objectPath, const std::string& field, const std::string& message) {
    if (failed()) return;
    error_ = label_ + ": " + (objectPath.empty() ? "(file)" : objectPath) +
             (field.empty() ? "" : ": " + field) + ": " + message;
  }

 private:
  // One level of the value being read. node points into the parsed JSON, which must stay alive and
  // unchanged while the Builder works; used collects the field names requested so far, for
  // checkUnknown().
  struct Frame {
    const Json* node;
    std::string label;
    std::set<std::string> used;
    bool isRecord = false;
  };
  // Carries its own copies of the path and label, because currentObject_ and frames_ have moved on
  // by the time resolveReferences() needs them for an error.
  struct PendingRef {
    std::string name;
    std::string objectPath;
    std::string field;
    RefSlot slot;
  };

  static std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }
  static std::string fieldLabel(const std::string& parent, const char* name) {
    return parent.empty() ? name : parent + "." + name;
  }
  static bool isInt32(const Json& n) {
    // Unsigned values are compared as uint64_t, because converting first to int64_t would turn
    // 18446744073709551615 into -1, which would pass the range check.
    if (n.is_number_unsigned()) return n.get<uint64_t>() <= INT32_MAX;
    return n.is_number_integer() && n.get<int64_t>() >= INT32_MIN && n.get<int64_t>() <= INT32_MAX;
  }
  // The value must already be known to be a number, as get<double>() throws on other kinds; both
  // callers test that first.
  static bool isFloat(const Json& n) {
    const double d = n.get<double>();
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
  }
  static std::string describe(const Json& n) {
    std::string d = n.dump();
    // A text of 41 bytes or more keeps its first 37 and gets three dots, 40 in all.
    if (d.size() > 40) d = d.substr(0, 37) + "...";
    return d;
  }
  static bool parseHexColor(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float v[4] = {0, 0, 0, 1};
    // Takes one pair of digits per step: "#ff8000" gives "ff", "80" and "00" at i = 0, 2 and 4, so
    // 1, about 0.502 and 0. Without a fourth pair the last value stays 1. The colour is assigned
    // after the loop, so a refused text leaves it as it was.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      char* end = nullptr;
      std::string byte = s.substr(i + 1, 2);
      long x = std::strtol(byte.c_str(), &end, 16);
      if (*end) return false;
      v[i / 2] = static_cast<float>(x) / 255.0f;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
  }

  const Json& node() const { return *frames_.back().node; }
  void fieldError(const std::string& message) { fail(currentObject_, frames_.back().label, message); }
  // The out array needs room for maxCount values. Places beyond the array's length are not
  // written, which lets a caller put defaults there; after a failure, out may be partly filled.
  bool numbers(float* out, size_t minCount, size_t maxCount) {
    const Json& n = node();
    if (!n.is_array() || n.size() < minCount || n.size() > maxCount) {
      fieldError("expected an array of " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " or " + std::to_string(maxCount)) + " numbers, not " +
                 describe(n));
      return false;
    }
    for (size_t i = 0; i < n.size(); ++i) {
      if (!n[i].is_number()) {
        fieldError("expected numbers, not " + describe(n));
        return false;
      }
      if (!isFloat(n[i])) {
        fieldError("[" + std::to_string(i) + "]: " + describe(n[i]) + " is beyond the range of a float");
        return false;
      }
      out[i] = n[i].get<float>();
    }
    return true;
  }
  // Reports the first key that no one requested. The frame's node must be an object here, since
  // the keys are what is compared.
  void checkUnknown(const Frame& f) {
    for (const auto& [key, value] : f.node->items())
      if (!f.used.count(key)) {
        fail(currentObject_, fieldLabel(f.label, key.c_str()), "unknown field");
        return;
      }
  }

  bool readObjectFields(const Json& j, SceneObject& obj, const std::string& path) {
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) return fail(path, "tag", "expected a string"), false;
      obj.setTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
      if (!isInt32(*it) || it->get<int>() < 0 || it->get<int>() > 31)
        return fail(path, "layer", "expected an integer 0..31, not " + describe(*it)), false;
      obj.setLayer(it->get<int>());
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) return fail(path, "active", "expected true or false"), false;
      obj.setActive(it->get<bool>());
    }
    if (auto it = j.find("transform"); it != j.end()) {
      currentObject_ = path;
      frames_.push_back({&*it, "transform"});
      // Starting from the present values lets a field that is left out keep its value: the
      // template's for an instance, the default for a new object. The setters below run only when
      // the whole transform was read without error.
      Vec3 pos = obj.transform().localPosition(), scale = obj.transform().localScale();
      Quaternion rot = obj.transform().localRotation();
      ReadVisitor v{*this};
      v("position", pos);
      v("rotation", rot);
      v("scale", scale);
      if (!failed() && !it->is_object()) fieldError("expected an object");
      if (!failed()) checkUnknown(frames_.back());
      frames_.pop_back();
      if (failed()) return false;
      obj.transform().setLocalPosition(pos);
      obj.transform().setLocalRotation(rot);
      obj.transform().setLocalScale(scale);
    }
    return true;
  }

  // The preset names count as used from the start, because addComponent() handles "type" and
  // "enabled" itself. applyOverrides() passes none, so either name is an unknown field there
  // unless the component type reads it.
  bool readComponentFields(const ComponentType& type, Component& c, const Json& j, const std::string& path,
                           const std::string& label, std::set<std::string> preset) {
    currentObject_ = path;
    frames_.push_back({&j, label, std::move(preset)});
    frames_.back().isRecord = true;
    type.readFields(c, *this);
    if (!failed()) checkUnknown(frames_.back());
    frames_.pop_back();
    return !failed();
  }

  bool addComponent(const Json& cj, SceneObject& obj, const std::string& path) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      return fail(path, "components", "each component needs a string \"type\""), false;
    std::string typeName = cj["type"].get<std::string>();
    const ComponentType* type = ComponentTypes::find(typeName);
    if (!type) return fail(path, typeName, "unknown component type"), false;
    std::unique_ptr<Component> c = type->create();
    if (auto it = cj.find("enabled"); it != cj.end()) {
      // Only a Behaviour can be switched on or off, so "enabled" on another kind of component is
      // an error even when its value is a boolean.
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!it->is_boolean() || !b)
        return fail(path, typeName + ".enabled", "expected true or false on a behaviour"), false;
      b->setEnabled(it->get<bool>());
    }
    if (!readComponentFields(*type, *c, cj, path, typeName, {"type", "enabled"})) return false;
    // Attached only after its fields were read, so a component with a bad field never reaches the
    // object.
    obj.addComponentInstance(std::move(c), type->hooks);
    return true;
  }

  bool applyOverrides(const Json& oj, SceneObject& obj, const std::string& path) {
    if (!oj.is_object()) return fail(path, "overrides", "expected an object"), false;
    // The library's default object type sorts its keys, so overrides are applied in key order and
    // not in the order of the file.
    for (const auto& [key, fields] : oj.items()) {
      // Splits at the last colon, so a child's name may itself hold one: "A:B:LampLight" means the
      // type LampLight on the child "A:B". Without a colon, as in "KeyItem", the component is on
      // the instance itself.
      size_t colon = key.rfind(':');
      std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
      std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
      SceneObject* target = childPath.empty() ? &obj : obj.findChild(childPath);
      if (!target) return fail(path, "overrides." + key, "no child \"" + childPath + "\""), false;
      Component* comp = nullptr;
      // The first component of that type is taken; a second one of the same type on that object
      // cannot be reached by an override.
      for (const auto& c : target->components())
        if (c->typeName() == typeName) {
          comp = c.get();
          break;
        }
      const ComponentType* type = ComponentTypes::find(typeName);
      if (!comp || !type) return fail(path, "overrides." + key, "no " + typeName + " component there"), false;
      std::string targetPath = childPath.empty() ? path : path + "/" + childPath;
      if (!readComponentFields(*type, *comp, fields, targetPath, typeName, {})) return false;
    }
    return true;
  }

  std::string label_;
  std::string error_;
  // The object path that fieldError() puts into messages; it must be set before a group of fields
  // is read.
  std::string currentObject_;
  std::vector<Frame> frames_;
  std::vector<PendingRef> pending_;
  // Non-owning. The entries stay valid while the tree is put together, because adopting a child
  // moves the unique_ptr and not the object it points to.
  std::unordered_map<std::string, SceneObject*> ids_;
};

bool parse(const std::string& text, const std::string& label, Json& out, std::string& error) {
  if (jsonNestingDepth(text, kMaxNesting) > kMaxNesting) {
    error = label + ": (file): nested more than " + std::to_string(kMaxNesting) + " arrays and objects deep";
    return false;
  }
  // Scene files are read at the edge, once per load: the parser's exception carries the position of the
  // fault (a syntax error or a number beyond double range).
  try {
    out = Json::parse(text);
  } catch (const Json::exception& e) {
    error = label + ": not valid JSON: " + e.what();
    return false;
  }
  if (!out.is_object()) {
    error = label + ": the file must hold a JSON object";
    return false;
  }
  return true;
}

}  // namespace

std::string resolve(const std::string& file) { return ContentRoot::locate(file); }

namespace {

bool buildSceneText(const std::string& text, const std::string& label, Scene& into, std::string& error) {
  Json j;
  if (!parse(text, label, j, error)) return false;
  for (const auto& [key, value] : j.items())
    if (key != "objects") {
      error = label + ": (file): " + key + ": unknown key (a scene file holds \"objects\")";
      return false;
    }
  auto it = j.find("objects");
  if (it == j.end() || !it->is_array()) {
    error = label + ": (file): objects: expected an array of objects";
    return false;
  }
  Builder b(label);
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (const auto& oj : *it) {
    auto o = b.buildObject(oj, "");
    if (!o) break;
    roots.push_back(std::move(o));
  }
  std::vector<SceneObject*> raw;
  for (auto& r : roots) raw.push_back(r.get());
  if (b.failed() || !b.resolveReferences(raw)) {
    error = b.error();
    return false;
  }
  // Ownership passes to the world here, in file order. An empty "objects" array gets this far too
  // and succeeds without adding anything.
  for (auto& r : roots) World::get().adoptRoot(std::move(r), into);
  return true;
}

}  // namespace

// Names and keys in a message come from the file: they are quoted so that the line stays one line of text.
bool loadSceneText(const std::string& text, const std::string& label, Scene& into, std::string& error) {
  if (buildSceneText(text, label, into, error)) return true;
  error = printableText(error, kMaxErrorBytes);
  return false;
}

bool loadScene(const std::string& file, Scene& into, std::string& error) {
  std::string text;
  // The name as given, not the resolved path, serves as the label, so messages read the same
  // wherever the content folder is.
  if (!readFile(resolve(file), file, text, error)) return false;
  return loadSceneText(text, file, into, error);
}

namespace {

std::unique_ptr<SceneObject> buildTemplateText(const std::string& text, const std::string& label,
                                               std::string& error) {
  Json j;
  if (!parse(text, label, j, error)) return nullptr;
  for (const auto& [key, value] : j.items())
    if (key != "root") {
      error = label + ": (file): " + key + ": unknown key (a template file holds \"root\")";
      return nullptr;
    }
  auto it = j.find("root");
  if (it == j.end()) {
    error = label + ": (file): root: missing";
    return nullptr;
  }
  // When an instance in another file set off this load, that file's Builder is still halfway
  // through; a separate one keeps ids, references and errors apart.
  Builder b(label);
  auto root = b.buildObject(*it, "");
  if (!root || !b.resolveReferences({root.get()})) {
    error = b.error();
    return nullptr;
  }
  return root;
}

}  // namespace

std::unique_ptr<SceneObject> loadTemplateText(const std::string& text, const std::string& label,
                                              std::string& error) {
  auto root = buildTemplateText(text, label, error);
  if (!root) error = printableText(error, kMaxErrorBytes);
  return root;
}

std::unique_ptr<SceneObject> loadTemplate(const std::string& file, std::string& error) {
  std::string text;
  if (!readFile(resolve(file), file, text, error)) return nullptr;
  return loadTemplateText(text, file, error);
}

void registerTemplateAssets() {
  Assets::registerLoader(Template::kAssetKind, [](const std::string& name, std::string& error) {
    std::shared_ptr<Asset> out;
    // The name becomes part of a file path further down, so it is checked before anything is read.
    if (!staysInsideFolder(name)) {
      error = "template name \"" + printableText(name) + "\" must name a file inside the templates folder";
      return out;
    }
    // The templates being loaded, outermost first: one that names a template still on the way in would
    // load forever.
    static std::vector<std::string> loading;
    // Tested before the depth limit so that a loop gets the clearer message: if a uses b and b
    // uses a, the text shows "a" -> "b" -> "a".
    if (std::find(loading.begin(), loading.end(), name) != loading.end()) {
      std::string chain;
      for (const std::string& t : loading) chain += "\"" + t + "\" -> ";
      error = "template \"" + name + "\" includes itself (" + chain + "\"" + name + "\")";
      return out;
    }
    // Limits long chains of different templates, each of which adds a further round of recursion.
    // With 16 on the way in, one more is refused.
    if (loading.size() >= kMaxTemplateChain) {
      error = "templates nested more than " + std::to_string(kMaxTemplateChain) + " deep";
      return out;
    }
    loading.push_back(name);
    // Building the tree can call this loader again for templates used inside. The name must be
    // removed on success and failure alike, or the next load of it would be refused as including
    // itself.
    auto root = loadTemplate("templates/" + name + ".json", error);
    loading.pop_back();
    if (!root) return out;
    auto t = std::make_shared<Template>();
    t->name = name;
    t->root = std::move(root);
    out = t;
    return out;
  });
}

void useBuildList(std::vector<std::string> list) {
  files() = std::move(list);
  // Counted from files(), because list has just been moved from.
  World::get().setSceneCount(static_cast<int>(files().size()));
  World::get().setSceneBuilder([](int index, Scene& into, std::string& error) {
    // The index is tested while still signed, so a negative one is refused before the cast could
    // turn it into a huge position.
    if (index < 0 || static_cast<size_t>(index) >= files().size()) {
      error = "Scene " + std::to_string(index) + " is not in the build list";
      return false;
    }
    return loadScene(files()[static_cast<size_t>(index)], into, error);
  });
}

const std::vector<std::string>& buildList() { return files(); }

}  // namespace nw::SceneFiles
