#include "engine/scene/scene_manager.h"

#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"

namespace cr {

namespace {

constexpr float kParsedProgress = 0.3f;
constexpr float kBuiltProgress = 0.9f;

}  // namespace

// One load in flight: parse on one frame, build on the next, then wait for the activation gate.
struct SceneManager::LoadJob {
  LoadJob(Runtime& runtime, std::shared_ptr<AsyncOperation> operation, std::string sceneFile)
      : op(std::move(operation)), file(std::move(sceneFile)), loader(runtime) {}
  std::shared_ptr<AsyncOperation> op;
  std::string file;
  SceneLoader loader;
  std::unique_ptr<Scene> built;
  bool parsed = false;
};

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}

SceneManager::~SceneManager() { UnloadAll(); }

std::string SceneManager::UnknownSceneMessage(const std::string& name) const {
  std::string known;
  for (const auto& [sceneName, file] : table_) known += (known.empty() ? "" : ", ") + sceneName;
  return "unknown scene '" + name + "'; known scenes: " + (known.empty() ? "(none)" : known);
}

void SceneManager::Fail(const std::string& message) {
  runtime_.log.Error(message);
  // The callback may start another load; it finds the manager already clear of this one.
  if (onLoadError) {
    auto callback = onLoadError;
    callback(message);
  }
}

void SceneManager::CancelPending(const std::string& reason) {
  if (pending_) {
    pending_->error = reason;
    pending_->isDone = true;
  }
  pending_.reset();
  job_.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  auto it = table_.find(name);
  if (it == table_.end()) {
    // A bad name does not cancel a load already on its way.
    op->error = UnknownSceneMessage(name);
    op->isDone = true;
    Fail(op->error);
    return op;
  }
  if (pending_) runtime_.log.Info("scene load of '" + pending_->sceneName + "' replaced by '" + name + "'");
  CancelPending("replaced by a load of '" + name + "'");
  job_ = std::make_unique<LoadJob>(runtime_, op, it->second);
  pending_ = op;
  return op;
}

void SceneManager::Process() {
  if (!job_) return;
  AsyncOperation& op = *job_->op;
  std::string error;
  if (!job_->parsed) {
    if (!job_->loader.Parse(job_->file, error)) return FailJob(error);
    job_->parsed = true;
    op.progress = kParsedProgress;
    return;
  }
  if (!job_->built) {
    job_->built = job_->loader.Build(op.sceneName, error);
    if (!job_->built) return FailJob(error);
    op.progress = kBuiltProgress;
  }
  if (!op.allowSceneActivation) return;

  // Off the manager before any hook runs: an Awake may already ask for the next scene.
  std::unique_ptr<LoadJob> job = std::move(job_);
  std::shared_ptr<AsyncOperation> done = std::move(pending_);
  done->progress = 1.f;
  done->isDone = true;
  Swap(std::move(job->built), true);
}

void SceneManager::FailJob(const std::string& message) {
  std::shared_ptr<AsyncOperation> op = std::move(pending_);
  job_.reset();
  op->error = message;
  op->isDone = true;
  Fail(message);
}

void SceneManager::Swap(std::unique_ptr<Scene> scene, bool inFrame) {
  // The old scene ends first (OnDisable/OnDestroy), then the new one wakes.
  active_.reset();
  active_ = std::move(scene);
  if (active_ && onActivating) onActivating(*active_, inFrame);
  if (active_ && !active_->live()) active_->Activate();
}

bool SceneManager::LoadNow(const std::string& name, std::string* error) {
  std::string message;
  std::unique_ptr<Scene> scene;
  if (auto it = table_.find(name); it == table_.end())
    message = UnknownSceneMessage(name);
  else
    scene = SceneLoader::Load(runtime_, name, it->second, message);
  if (!scene) {
    if (error) *error = message;
    Fail(message);
    return false;
  }
  CancelPending("replaced by a load of '" + name + "'");
  Swap(std::move(scene));
  return true;
}

void SceneManager::SetActiveScene(std::unique_ptr<Scene> scene) { Swap(std::move(scene)); }

void SceneManager::UnloadAll() {
  CancelPending("the scenes were unloaded");
  active_.reset();
}

}  // namespace cr
