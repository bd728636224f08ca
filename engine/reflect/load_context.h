#pragma once
// What a field codec needs from the scene loader (reading) and from Instantiate (copying).
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"

namespace cr {

class GameObject;
class Component;
class TypeRegistry;
class Prefab;
// A prefab loaded as a template tree; whoever holds the pointer keeps the template alive.
using PrefabPtr = std::shared_ptr<const Prefab>;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves an object path once the whole scene exists; `assign` returns an error text ("" when fine),
  // e.g. when the object lacks the component the field wants. A path that finds nothing is an error.
  virtual void ResolveObject(const std::string& path, std::function<std::string(GameObject&)> assign) = 0;
  // Loads (or reuses) an asset; on failure returns null and sets `error`.
  virtual SpritePtr LoadSprite(const std::string& assetPath, std::string& error) = 0;
  virtual AudioClipPtr LoadClip(const std::string& assetPath, std::string& error) = 0;
  // Loads (or reuses) a prefab template by name ("OpponentCar"); on failure returns null and sets `error`.
  virtual PrefabPtr LoadPrefab(const std::string& name, std::string& error) = 0;
  // The component types scene data may name (handler bindings check theirs against it).
  virtual const TypeRegistry& types() const = 0;
};

class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The copy of `original` when it lies inside the tree being copied, else `original` itself.
  virtual GameObject* Remap(GameObject* original) = 0;
  virtual Component* Remap(Component* original) = 0;
};

}  // namespace cr
