#pragma once
// A scene file's object tree with every prefab instance expanded and every override merged in, before any
// field is read: each field ends up with exactly one JSON value, which the builder reads once.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace cr {

class AssetStore;

// One parsed file; descs point into it.
struct DescDocument {
  std::string file;  // asset path, for messages
  Json json;
};

// A value as written: where (file and JSON path, for messages) and from which object its reference paths
// start (`base`: 0 is the scene root, any other number the root of one prefab instance).
struct DescValue {
  const Json* json = nullptr;
  const DescDocument* doc = nullptr;
  std::string path;
  int base = 0;
  explicit operator bool() const { return json != nullptr; }
};

struct FieldDesc {
  const FieldInfo* info = nullptr;
  DescValue value;
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  DescValue at;  // where the component is written, for the type's check
  DescValue enabled;
  std::vector<FieldDesc> fields;
};

struct ObjectDesc {
  std::string name;
  DescValue tag, layer, active, position, rotation, scale;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::vector<int> bases;  // the prefab instances this object is the root of (a variant's root is two)

  DescValue* Slot(const std::string& key);  // tag/layer/active/position/rotation/scale, else null
};

// "file: path: message" (or "file: path[2]: message" when the message starts with an index).
std::string DescError(const DescDocument& doc, const std::string& path, const std::string& message);
std::string DescError(const DescValue& at, const std::string& message);

class DescReader {
 public:
  // Objects inside objects (children, prefab instances): deeper than this is refused with an error naming the
  // path, so that a broken or hostile file cannot run the loader off its stack.
  static constexpr int kMaxDepth = 100;

  DescReader(AssetStore& assets, const TypeRegistry& types) : assets_(assets), types_(types) {}

  // Keeps a parsed file for the lifetime of the reader.
  const DescDocument& Adopt(std::string file, Json json);
  // The roots of a scene document ({"objects": [...]}); "" or the first error.
  std::string ReadScene(const DescDocument& doc, std::vector<ObjectDesc>& roots);
  // Prefab `name` (assets/prefabs/<name>.json) as one tree whose root defines a fresh base.
  std::string ReadPrefab(const std::string& name, ObjectDesc& root);

 private:
  // `path` is one buffer for the whole walk: each level appends its step and takes it off again.
  std::string ReadObject(const Json& j, const DescDocument& doc, std::string& path, int base, ObjectDesc& out);
  std::string ReadInstance(const Json& j, const DescDocument& doc, std::string& path, int base, ObjectDesc& out);
  std::string ReadChildren(const Json& children, const DescDocument& doc, std::string& path, int base, ObjectDesc& out);
  std::string ReadComponent(const Json& j, const DescDocument& doc, const std::string& path, int base,
                            ComponentDesc& out);
  std::string ApplyOverride(const Json& j, const DescDocument& doc, const std::string& path, int base,
                            const std::string& prefab, ObjectDesc& target);
  std::string SetField(ComponentDesc& component, const std::string& key, DescValue value);
  // Expands the prefab file itself; `at` is where the name was written (null for a template load).
  std::string ExpandPrefab(const std::string& name, const DescValue* at, ObjectDesc& out);
  // Null with `error`; `missing` tells a file that is not there from one that does not parse.
  const DescDocument* PrefabDocument(const std::string& name, std::string& error, bool& missing);

  AssetStore& assets_;
  const TypeRegistry& types_;
  std::vector<std::unique_ptr<DescDocument>> documents_;
  std::map<std::string, const DescDocument*> prefabs_;
  std::vector<std::string> expanding_;  // prefab names being expanded, outermost first
  int nextBase_ = 1;
  int depth_ = 0;  // objects being read, outermost first
};

}  // namespace cr
