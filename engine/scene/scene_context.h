#pragma once
// What a scene and its components are handed: the clock, the log, the random source, the registered types,
// the assets and the project's settings, and the services of the layers above the scene (audio for audio
// sources, input and the device for the UI, the shape catalogue for meshes...), each provided by whoever
// assembles the engine. A component reads it through its scene (Component::context()); it never sees the
// frame loop or the rest of the program. A layer names only the services it may use: the include rules and
// the per-layer libraries keep it so.
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace cr {

class Logger;
struct Time;
class Random;
class TypeRegistry;
class AssetStore;
class ProjectSettings;

class SceneContext {
 public:
  SceneContext(Logger& logger, Time& clock, Random& randomSource, const TypeRegistry& typeRegistry,
               AssetStore& assetStore, const ProjectSettings& projectSettings)
      : log(logger),
        time(clock),
        random(randomSource),
        types(typeRegistry),
        assets(assetStore),
        project(projectSettings) {}
  SceneContext(const SceneContext&) = delete;
  SceneContext& operator=(const SceneContext&) = delete;

  Logger& log;
  Time& time;
  Random& random;
  const TypeRegistry& types;
  AssetStore& assets;
  const ProjectSettings& project;

  // Hands in (or replaces) the one service of type T; it must outlive every scene of this context.
  template <class T>
  void Provide(T& service) {
    const size_t slot = SlotOf<T>();
    if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
    services_[slot] = &service;
  }
  // The service of type T, or null when none was provided.
  template <class T>
  T* Find() const {
    const size_t slot = SlotOf<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }
  // The service of type T; one that was never provided is a wiring fault, reported by name.
  template <class T>
  T& Get() const {
    if (T* service = Find<T>()) return *service;
    throw std::logic_error(std::string("no service provided of type ") + typeid(T).name());
  }

 private:
  // A small number per service type, given on first use: behaviours reach their services every frame, so a
  // lookup is an index rather than a hash.
  static size_t NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
  }
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }
  std::vector<void*> services_;  // by slot; null where nothing was provided
};

}  // namespace cr
