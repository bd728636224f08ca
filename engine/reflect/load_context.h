#pragma once
// What a field codec needs from the scene loader (reading) and from Instantiate (copying).
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/core/object.h"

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
  // References resolve once the whole scene exists; a path that finds nothing is an error of the load.
  // `assign` returns an error text ("" when fine), e.g. when the object lacks what the field wants.
  virtual void ResolveObject(const std::string& path, std::function<std::string(GameObject&)> assign) = 0;
  // Fills `slot` (which outlives the load) with the object at `path`.
  virtual void ResolveObject(const std::string& path, Ref<GameObject>& slot) = 0;
  // Offers the components of the object at `path` in order to `take`, which returns true for the one it
  // keeps; none taken is an error.
  virtual void ResolveComponent(const std::string& path, std::function<bool(Component&)> take) = 0;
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
  virtual Ref<GameObject> Remap(const Ref<GameObject>& original) = 0;
  virtual Component* Remap(Component* original) = 0;
};

}  // namespace cr
