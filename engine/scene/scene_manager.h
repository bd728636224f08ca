#pragma once
// The scene table (name -> file, from assets/project.json) and asynchronous loading: progress 0-1, a done
// flag and an activation gate. While activation is held back the progress stays at 0.9. The new scene
// replaces the whole current one at the start of a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/scene.h"

namespace cr {

class Runtime;

struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string error;  // set when the load failed; isDone is then true
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  // name -> file relative to the assets folder ("scenes/inicio.json").
  void SetSceneTable(std::map<std::string, std::string> table) { table_ = std::move(table); }
  const std::map<std::string, std::string>& sceneTable() const { return table_; }
  bool HasScene(const std::string& name) const { return table_.count(name) != 0; }

  // Starts loading; an unknown name fails at once with a clear error (logged, and in the operation) and
  // leaves a load already under way alone. A second load requested while one is running replaces it: the
  // first operation ends (isDone) with an error saying so. Each Process() advances the load one step:
  // read and parse (progress 0.3), build and resolve (0.9), then, once allowSceneActivation holds, the old
  // scene is destroyed and the new one activated (1, isDone). A failing step leaves the old scene running.
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  // Builds and activates a scene right now (tests, start-up); replaces a pending load when it succeeds.
  // Returns false with `error` set on failure. Not for use from inside the active scene's hooks.
  bool LoadNow(const std::string& name, std::string* error = nullptr);
  // Installs a scene built from code (tests).
  void SetActiveScene(std::unique_ptr<Scene> scene);

  Scene* activeScene() const { return active_.get(); }
  const std::shared_ptr<AsyncOperation>& pendingLoad() const { return pending_; }

  // Frame loop: advances the pending load by one step; may swap the active scene.
  void Process();
  // Called just before a new scene wakes (after the old one ended): `inFrame` is true when a load finished inside
  // a frame, false for LoadNow and SetActiveScene.
  std::function<void(Scene& scene, bool inFrame)> onActivating;
  // Called with the message when a scene file fails to load.
  std::function<void(const std::string&)> onLoadError;

  // Ends the current scene (end of program).
  void UnloadAll();

 private:
  struct LoadJob;
  std::string UnknownSceneMessage(const std::string& name) const;
  // Logs at error level and tells onLoadError.
  void Fail(const std::string& message);
  void FailJob(const std::string& message);
  // Ends the pending load, if any, leaving its operation done with `reason` as the error.
  void CancelPending(const std::string& reason);
  // Destroys the current scene, then installs and activates `scene`.
  void Swap(std::unique_ptr<Scene> scene, bool inFrame = false);

  Runtime& runtime_;
  std::map<std::string, std::string> table_;
  std::unique_ptr<Scene> active_;
  std::shared_ptr<AsyncOperation> pending_;
  std::unique_ptr<LoadJob> job_;
};

}  // namespace cr
