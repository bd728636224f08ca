/*
 * Turns scene and prefab JSON into ObjectDesc trees without decoding field values: a desc holds
 * pointers into the parsed documents, which the reader owns. ReadScene and ReadPrefab both end in
 * ReadObject, which handles a plain object itself and passes a prefab instance to ReadInstance.
 * That one expands the prefab into the same desc first and then lays overrides, own keys and extra
 * children over it, so the later write wins. Errors travel up as strings, with "" for success, and
 * the first one stops the walk, leaving the output partly filled.
 */
#include "engine/scene/object_desc.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/json_text.h"

namespace cr {

namespace {

// With an empty path the key stands alone: "tag" at the top of a prefab file, "objects[0].tag"
// inside a scene.
std::string Key(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Appends one step to a shared path for the life of a scope.
class PathStep {
 public:
  // Remembers the length before appending, so the destructor can cut the step off again whatever
  // was added. Steps on one path must therefore end in the reverse order of their creation, which
  // nested scopes guarantee.
  PathStep(std::string& path, const std::string& key) : path_(path), size_(path.size()) {
    if (!path.empty()) path += '.';
    path += key;
  }
  PathStep(std::string& path, size_t index) : path_(path), size_(path.size()) {
    path += '[';
    path += std::to_string(index);
    path += ']';
  }
  ~PathStep() { path_.resize(size_); }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;

 private:
  std::string& path_;
  size_t size_;
};

// Counts one level of object nesting for the life of a scope.
struct DepthStep {
  // The destructor lowers the count on the error returns as well, so the depth stays right for the
  // next read.
  explicit DepthStep(int& depth) : depth_(depth) { ++depth_; }
  ~DepthStep() { --depth_; }
  int& depth_;
};

bool IsTransformOrStateKey(const std::string& key) {
  return key == "tag" || key == "layer" || key == "active" || key == "position" || key == "rotation" || key == "scale";
}

// The object at a path of names below `root` ("" or "." is the root itself).
ObjectDesc* FindDesc(ObjectDesc& root, const std::string& path) {
  // "Body/Wheel" is cut into "Body" (start moves to 5) and "Wheel" (start moves to 11, past the
  // size of 10, which ends the loop). Empty steps are skipped, so doubled or trailing slashes do
  // no harm. Among children of the same name the first is taken, and a dead end below it does not
  // lead back to the second. Names are compared as they stand now, so an override that renamed an
  // object changes what later paths find.
  ObjectDesc* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (step.empty() || step == ".") continue;
    auto it =
        std::find_if(at->children.begin(), at->children.end(), [&](const ObjectDesc& c) { return c.name == step; });
    if (it == at->children.end()) return nullptr;
    at = &*it;
  }
  return at;
}

}  // namespace

// Callers store through the returned pointer, so writing a key again replaces the whole value
// along with its document, path and base. That is how an instance's tag takes the place of the
// prefab's.
DescValue* ObjectDesc::Slot(const std::string& key) {
  if (key == "tag") return &tag;
  if (key == "layer") return &layer;
  if (key == "active") return &active;
  if (key == "position") return &position;
  if (key == "rotation") return &rotation;
  if (key == "scale") return &scale;
  return nullptr;
}

// A path of 300 characters comes out as 80 + 3 + 150 = 233; up to 240 it is kept whole.
std::string DescError(const DescDocument& doc, const std::string& raw, const std::string& message) {
  // A deep or oddly named path keeps its start and its end, which say where to look.
  const std::string path = raw.size() <= 240 ? raw : raw.substr(0, 80) + "..." + raw.substr(raw.size() - 150);
  if (path.empty()) return doc.file + ": " + message;
  if (!message.empty() && message[0] == '[') return doc.file + ": " + path + message;
  return doc.file + ": " + path + ": " + message;
}

std::string DescError(const DescValue& at, const std::string& message) { return DescError(*at.doc, at.path, message); }

// Each document sits in its own allocation because descs keep raw pointers to it and into its
// JSON; growing the vector must not move them. For the same reason the descs must not outlive the
// reader.
const DescDocument& DescReader::Adopt(std::string file, Json json) {
  documents_.push_back(std::make_unique<DescDocument>(DescDocument{std::move(file), std::move(json)}));
  return *documents_.back();
}

std::string DescReader::ReadScene(const DescDocument& doc, std::vector<ObjectDesc>& roots) {
  const Json& j = doc.json;
  if (!j.is_object()) return DescError(doc, "", "expected {\"objects\": [...]}");
  for (const auto& [key, value] : j.items())
    if (key != "objects") return DescError(doc, key, "unknown key (a scene file holds only \"objects\")");
  if (!j.contains("objects") || !j["objects"].is_array())
    return DescError(doc, "objects", "expected an array of objects");
  const Json& objects = j["objects"];
  // Sized once up front, since ReadObject fills roots[i] through a reference that a later resize
  // would break.
  roots.clear();
  roots.resize(objects.size());
  std::string path = "objects";
  for (size_t i = 0; i < objects.size(); ++i) {
    // The step lasts for one turn of the loop, so the path reads objects[0], then objects[1]. Base
    // 0 marks values written directly in the scene.
    PathStep step(path, i);
    if (auto e = ReadObject(objects[i], doc, path, 0, roots[i]); !e.empty()) return e;
  }
  return "";
}

// There is no place where the name was written, so an empty, cyclic or unknown name is reported as
// the bare message.
std::string DescReader::ReadPrefab(const std::string& name, ObjectDesc& root) {
  return ExpandPrefab(name, nullptr, root);
}

std::string DescReader::ReadObject(const Json& j, const DescDocument& doc, std::string& path, int base,
                                   ObjectDesc& out) {
  // Counts this object before checking, so level 100 is accepted and 101 refused. A prefab
  // instance uses two levels, one for itself and one for the root object of the prefab file.
  DepthStep level(depth_);
  if (depth_ > kMaxDepth)
    return DescError(doc, path, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
  if (!j.is_object()) return DescError(doc, path, "expected an object");
  // Tested before the name, because an instance may leave its name out and keep the prefab's.
  if (j.contains("prefab")) return ReadInstance(j, doc, path, base, out);
  if (!j.contains("name")) return DescError(doc, path, "missing \"name\"");
  for (const auto& [key, value] : j.items()) {
    const std::string at = Key(path, key);
    if (key == "name") {
      if (!value.is_string()) return DescError(doc, at, "expected a string");
      out.name = value.get<std::string>();
    } else if (DescValue* slot = out.Slot(key)) {
      *slot = {&value, &doc, at, base};
    } else if (key == "components") {
      if (!value.is_array()) return DescError(doc, at, "expected an array of components");
      // The size is fixed before the loop, as ReadComponent writes into the elements by reference.
      out.components.resize(value.size());
      for (size_t i = 0; i < value.size(); ++i)
        if (auto e = ReadComponent(value[i], doc, Index(at, i), base, out.components[i]); !e.empty()) return e;
    } else if (key == "children") {
      if (auto e = ReadChildren(value, doc, path, base, out); !e.empty()) return e;
    } else {
      return DescError(doc, at,
                       "unknown key (an object has name, tag, layer, active, position, rotation, scale, "
                       "components, children, or is {\"prefab\": ...})");
    }
  }
  return "";
}

std::string DescReader::ReadChildren(const Json& children, const DescDocument& doc, std::string& path, int base,
                                     ObjectDesc& out) {
  // Extends the shared path to "children" before the type check, so the error already names that
  // key.
  PathStep step(path, std::string("children"));
  if (!children.is_array()) return DescError(doc, path, "expected an array of objects");
  // Appends rather than replaces, because an instance already carries its prefab's children. With
  // two of those and three new ones, the new ones land at 2 to 4, while error paths count from
  // children[0] as the file does. Reading a child only grows that child's own lists, so the
  // references into this vector hold throughout the loop.
  const size_t first = out.children.size();
  out.children.resize(first + children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    PathStep item(path, i);
    if (auto e = ReadObject(children[i], doc, path, base, out.children[first + i]); !e.empty()) return e;
  }
  return "";
}

std::string DescReader::ReadComponent(const Json& j, const DescDocument& doc, const std::string& path, int base,
                                      ComponentDesc& out) {
  if (!j.is_object()) return DescError(doc, path, "expected {\"type\": ...}");
  if (!j.contains("type") || !j["type"].is_string()) return DescError(doc, path, "missing \"type\"");
  // Recorded before the type is looked up, so the whole component object stays reachable for later
  // checks.
  out.at = {&j, &doc, path, base};
  const std::string typeName = j["type"].get<std::string>();
  out.type = types_.Find(typeName);
  if (!out.type) return DescError(doc, path, "unknown component type '" + typeName + "'");
  // A type can be registered without a create function; a component of such a type stops the read
  // here, before its fields are looked at.
  if (!out.type->create) return DescError(doc, path, "component type '" + typeName + "' cannot be created");
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    // The values are only stored here, each with its own path, so a bad value can still be
    // reported at the place it was written.
    if (auto e = SetField(out, key, {&value, &doc, Key(path, key), base}); !e.empty()) return e;
  }
  return "";
}

std::string DescReader::SetField(ComponentDesc& component, const std::string& key, DescValue value) {
  // The enabled flag has a slot of its own and is handled before the type's fields are searched,
  // so a registered field of that name would not be reached from here.
  if (key == "enabled") {
    component.enabled = std::move(value);
    return "";
  }
  const FieldInfo* info = component.type->FindField(key);
  // The unknown-field error uses the value's own location, so a mistake in an override is reported
  // in the file that wrote the override, not in the prefab.
  if (!info) return DescError(value, "unknown field '" + key + "' of '" + component.type->name + "'");
  // A later write (an override) replaces the earlier one, so the field is still read once.
  for (auto& f : component.fields)
    if (f.info == info) {
      // If the prefab wrote 5 and an override writes 7, the single entry now holds 7 together with
      // the override's path and base. Its position in the list stays that of the first write.
      f.value = std::move(value);
      return "";
    }
  component.fields.push_back({info, std::move(value)});
  return "";
}

const DescDocument* DescReader::PrefabDocument(const std::string& name, std::string& error, bool& missing) {
  missing = false;
  // Only the parsed document is cached, not an expanded tree: every instance is expanded anew
  // because it needs its own base. A failed read or parse is not remembered, so the next request
  // tries again.
  if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
  const std::string file = "prefabs/" + name + ".json";
  std::string readError;
  auto text = assets_.ReadText(file, readError);
  if (!text) {
    missing = true;
    error = "unknown prefab '" + name + "' (" + readError + ")";
    return nullptr;
  }
  std::optional<Json> json = ParseJson(*text, file, error);
  if (!json) return nullptr;
  const DescDocument* doc = &Adopt(file, std::move(*json));
  prefabs_.emplace(name, doc);
  return doc;
}

std::string DescReader::ExpandPrefab(const std::string& name, const DescValue* at, ObjectDesc& out) {
  // Prefixes the message with the place where the prefab was named, if there is one.
  auto fail = [&](const std::string& message) { return at ? DescError(*at, message) : message; };
  if (name.empty()) return fail("expected a prefab name");
  // Only names still being expanded count, so the same prefab may appear side by side any number
  // of times. If A holds B and B holds A, the message ends in "A -> B -> A".
  if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
    std::string chain;
    for (const auto& n : expanding_) chain += n + " -> ";
    return fail("prefab cycle: " + chain + name);
  }
  std::string error;
  bool missing = false;
  const DescDocument* doc = PrefabDocument(name, error, missing);
  // A file that could not be read is reported at the place that named it; a parse error is passed
  // on as ParseJson worded it.
  if (!doc) return missing ? fail(error) : error;
  // Taken fresh for each expansion, so two instances of one prefab resolve their reference paths
  // from different roots.
  const int base = nextBase_++;
  expanding_.push_back(name);
  // Paths restart from empty here, since errors inside the prefab are located in its own file.
  std::string root;
  std::string e = ReadObject(doc->json, *doc, root, base, out);
  // Comes before the error check so that a failed expansion does not leave its name behind and
  // look like a cycle later.
  expanding_.pop_back();
  if (!e.empty()) return e;
  // Runs after the inner read, so a variant's root lists the inner prefab first: if the variant
  // took base 1 and the prefab it builds on base 2, bases is {2, 1}.
  out.bases.push_back(base);
  return "";
}

std::string DescReader::ReadInstance(const Json& j, const DescDocument& doc, std::string& path, int base,
                                     ObjectDesc& out) {
  const Json& prefabName = j["prefab"];
  const DescValue at{&prefabName, &doc, Key(path, "prefab"), base};
  if (!prefabName.is_string()) return DescError(at, "expected a prefab name");
  const std::string prefab = prefabName.get<std::string>();
  // Fills the desc with the complete prefab first; everything below edits that result.
  if (auto e = ExpandPrefab(prefab, &at, out); !e.empty()) return e;

  for (const auto& [key, value] : j.items())
    if (key != "prefab" && key != "overrides" && key != "children" && key != "name" && !IsTransformOrStateKey(key))
      return DescError(doc, Key(path, key),
                       "unknown key (a prefab instance has prefab, name, tag, layer, active, position, rotation, "
                       "scale, overrides, children)");

  // Overrides first, then the instance's own keys: both are this file's words about the copy.
  if (j.contains("overrides")) {
    const Json& overrides = j["overrides"];
    const std::string overridesPath = Key(path, "overrides");
    if (!overrides.is_object()) return DescError(doc, overridesPath, "expected {\"<path inside the prefab>\": {...}}");
    for (const auto& [target, change] : overrides.items()) {
      const std::string at = overridesPath + "[\"" + target + "\"]";
      // The instance's own children are not added yet, so an override path can only reach objects
      // that came from the prefab.
      ObjectDesc* object = FindDesc(out, target);
      if (!object) return DescError(doc, at, "prefab '" + prefab + "' has no object '" + target + "'");
      // Passes the base of the file that writes the override, so reference paths in the new values
      // start from there and not from the prefab's root.
      if (auto e = ApplyOverride(change, doc, at, base, prefab, *object); !e.empty()) return e;
    }
  }
  // Runs after the overrides, so a tag written on the instance beats a tag that an override of ""
  // or "." gave the same root.
  for (const auto& [key, value] : j.items()) {
    const std::string at = Key(path, key);
    if (key == "name") {
      if (!value.is_string()) return DescError(doc, at, "expected a string");
      out.name = value.get<std::string>();
    } else if (DescValue* slot = out.Slot(key)) {
      *slot = {&value, &doc, at, base};
    }
  }
  if (j.contains("children"))
    if (auto e = ReadChildren(j["children"], doc, path, base, out); !e.empty()) return e;
  return "";
}

std::string DescReader::ApplyOverride(const Json& j, const DescDocument& doc, const std::string& path, int base,
                                      const std::string& prefab, ObjectDesc& target) {
  if (!j.is_object()) return DescError(doc, path, "expected an object of changes");
  for (const auto& [key, value] : j.items()) {
    const std::string at = Key(path, key);
    if (key == "name") {
      if (!value.is_string()) return DescError(doc, at, "expected a string");
      target.name = value.get<std::string>();
    } else if (DescValue* slot = target.Slot(key)) {
      *slot = {&value, &doc, at, base};
    } else if (key == "components") {
      if (!value.is_object()) return DescError(doc, at, "expected {\"<Type>\": {\"<field>\": value}}");
      for (const auto& [typeName, fields] : value.items()) {
        const std::string typeAt = Key(at, typeName);
        // Matching goes through IsA, not through name equality, and the first component that
        // satisfies it receives the change. An override can alter a component but not add one.
        auto it = std::find_if(target.components.begin(), target.components.end(),
                               [&name = typeName](const ComponentDesc& c) { return c.type->IsA(name); });
        if (it == target.components.end())
          return DescError(
              doc, typeAt,
              "object '" + target.name + "' of prefab '" + prefab + "' has no component '" + typeName + "'");
        if (!fields.is_object()) return DescError(doc, typeAt, "expected {\"<field>\": value}");
        for (const auto& [field, fieldValue] : fields.items()) {
          if (field == "type") return DescError(doc, Key(typeAt, field), "an override cannot change the type");
          // SetField also accepts "enabled", so an override can switch a component on or off.
          if (auto e = SetField(*it, field, {&fieldValue, &doc, Key(typeAt, field), base}); !e.empty()) return e;
        }
      }
    } else {
      return DescError(doc, at,
                       "unknown key (an override has name, tag, layer, active, position, rotation, scale, "
                       "components)");
    }
  }
  return "";
}

}  // namespace cr
