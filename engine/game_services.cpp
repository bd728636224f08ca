/*
 * Gives behaviours direct references to the run's systems and forwards the remaining requests to
 * the host. The context and the host are held by reference, so both must outlive this object. The
 * host is asked on each call, so a replaced save store or device is seen at the next one.
 */
#include "engine/game_services.h"

#include "engine/scene/presentation.h"

namespace cr {

GameServices::GameServices(const SceneContext& context, Input& gameInput, SceneManager& sceneManager,
                           AudioSystem& audioSystem, PlayerSettings& playerSettings, Host& host)
    : log(context.log),
      time(context.time),
      input(gameInput),
      random(context.random),
      project(context.project),
      scenes(sceneManager),
      audio(audioSystem),
      settings(playerSettings),
      context_(context),
      host_(host) {}

SaveStore& GameServices::prefs() const { return host_.prefs(); }
DeviceServices& GameServices::device() const { return host_.device(); }
const std::shared_ptr<AdsSdk>& GameServices::ads() const { return host_.AdsForGame(); }
bool GameServices::SaveSettings() const { return host_.SaveSettings(); }
void GameServices::Quit() const { host_.Quit(); }
bool GameServices::drawsFrames() const { return DrawsFrames(context_); }

}  // namespace cr
