#pragma once
// What a scene has to draw: its live mesh renderers, cameras, light, environment and blob shadows. The
// components enter on OnEnable and leave on OnDisable, so the renderer never walks the whole scene. After
// LateUpdate it points the audio listener along the drawing camera.
#include <algorithm>
#include <vector>

#include "engine/scene/scene.h"

namespace cr {

class MeshRenderer;
class Camera;
class Light;
class Environment;
class BlobShadow;

class RenderWorld final : public SceneService {
 public:
  explicit RenderWorld(Scene& scene) : scene_(scene) {}

  // Enabled, in the order they were enabled.
  template <class T>
  struct Members {
    std::vector<T*> items;
    void Add(T* item) {
      if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    void Remove(T* item) { items.erase(std::remove(items.begin(), items.end(), item), items.end()); }
  };
  Members<MeshRenderer> renderers;
  Members<Camera> cameras;
  Members<Light> lights;
  Members<Environment> environments;
  Members<BlobShadow> blobShadows;

  // The enabled camera with the highest depth (the latest enabled among equals), or null.
  Camera* DrawingCamera() const;
  // The first enabled light / environment, or null.
  Light* MainLight() const { return lights.items.empty() ? nullptr : lights.items.front(); }
  Environment* environment() const { return environments.items.empty() ? nullptr : environments.items.front(); }

  void AfterLateUpdate() override;

  // Set by the renderer once it has read every picture of the scene's images.
  bool picturesLoaded = false;

 private:
  Scene& scene_;
};

}  // namespace cr
