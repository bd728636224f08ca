#pragma once
// Reads a scene file and builds it as a Scene that is not live yet (no hooks have run); SceneManager swaps it
// in. The first error stops the load and nothing that was built survives.
//
// Scene file (assets/scenes/<name>.json):
//
//   { "objects": [ OBJECT, ... ] }
//
//   OBJECT := { "name": "Canvas",              required
//               "tag": "Untagged",             default "Untagged"
//               "layer": "Default",            a layer name of assets/project.json
//               "active": true,
//               "position": [0, 0, 0],         local
//               "rotation": [0, 0, 0],         local Euler degrees (z, then x, then y)
//               "scale": [1, 1, 1],
//               "components": [ { "type": "UIController", "enabled": true, "<field>": value, ... }, ... ],
//               "children": [ OBJECT, ... ] }
//           | { "prefab": "OpponentCar",       assets/prefabs/OpponentCar.json
//               any of name / tag / layer / active / position / rotation / scale (for the copy's root),
//               "overrides": { "<path inside the prefab, \"\" for its root>":
//                                { name / tag / layer / active / position / rotation / scale,
//                                  "components": { "<Type>": { "enabled": false, "<field>": value } } } },
//               "children": [ OBJECT, ... ] }   extra children of the copy's root
//
// A prefab file is one OBJECT (which may itself be a prefab instance: a variant). Prefabs may use prefabs;
// a cycle is an error. An override names a component by its type (the object's first of that type) and may
// only change what exists; the instance's own keys are applied after its overrides.
//
// Components: "type" is a registered component type; "enabled" sets Component::enabled before activation;
// every other key is a field the type registered. A field the file does not give keeps its C++ default.
// Overrides are merged before any field is read, so each field is read exactly once.
//
// Field values by kind: bool true/false; int an integer (1.5 is an error); float any number; string;
// Vector2 [x, y]; Vector3 [x, y, z]; Color [r, g, b] / [r, g, b, a] in 0-1 or "#rrggbb" / "#rrggbbaa";
// Curve [[time, value], ...] sorted by time; sprite / audio clip an asset path ("ui/button.png");
// prefab a prefab name ("Coin"), loaded as a template; object / component reference a path (below);
// handler list [ {"target": PATH, "component": "UIController", "handler": "SetPause", "arg": 2}, ... ]
// ("arg" as the handler takes it: none, an integer, a number, a boolean or a string); arrays [ value, ... ].
//
// Reference paths are child names joined by '/', resolved once the whole scene exists, from the root of the
// file that wrote them: in a scene file from the scene root ("Canvas/PauseMenu/Resume", the first step being
// a root object); inside a prefab file from the prefab's root ("." is the root itself, "Body/Wheel FL" a
// child). A value given in a scene file's overrides is the scene file's, so it resolves from the scene root.
// null or "" means no reference. A path that finds nothing, or an object without the wanted component, is
// an error.
//
// Errors are one line: "<file>: <JSON path>: <what is wrong>", e.g.
//   scenes/bad.json: objects[0].components[1].speed: expected a number
//   scenes/bad.json: objects[2].overrides["Body"].components.Car.top: unknown field 'top' of 'Car'
//   prefabs/Car.json: children[0].components[0].target: no object at 'Wheel' below the prefab's root
#include <memory>
#include <optional>
#include <string>

#include "engine/reflect/field_codec.h"
#include "engine/scene/scene.h"

namespace cr {

class SceneContext;

class SceneLoader {
 public:
  explicit SceneLoader(SceneContext& context);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // First step: reads and parses the file at an asset path ("scenes/inicio.json").
  bool Parse(const std::string& assetPath, std::string& error);
  // The same from text in memory; `file` names it in messages.
  bool ParseText(const std::string& text, const std::string& file, std::string& error);
  // Second step: builds the parsed file as a scene that is not live and resolves every reference.
  // Null with `error` on failure.
  std::unique_ptr<Scene> Build(const std::string& sceneName, std::string& error);

  // Both steps at once.
  static std::unique_ptr<Scene> Load(SceneContext& context, const std::string& sceneName, const std::string& assetPath,
                                     std::string& error);
  // A prefab as a template (see prefab.h).
  static PrefabPtr LoadPrefab(SceneContext& context, const std::string& name, std::string& error);

 private:
  SceneContext& context_;
  std::string file_;
  std::optional<Json> document_;
};

}  // namespace cr
