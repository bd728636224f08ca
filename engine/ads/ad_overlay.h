#pragma once
// The ads drawn into the active scene as UI: the banner at the bottom (or top) and the full-screen ad with
// its picture, caption and close button. The objects belong to the scene they were made in; after a scene
// change they are made again in the new one, so an ad stays up across screens.
// The close button also answers the keys: Escape (pad B), Enter and pad A close the ad once it works.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace cr {

class Scene;
class GameObject;
class Text;
class Button;

struct BannerPicture {
  SpritePtr picture;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
};

struct FullScreenPicture {
  SpritePtr picture;
  std::string caption;  // empty: no caption
  std::string closeLabel;
  bool closeActive = false;
};

class AdOverlay {
 public:
  // Above every screen: the banner over the game's canvases, a full-screen ad over everything.
  static constexpr int kBannerSortingOrder = 31000;
  static constexpr int kFullScreenSortingOrder = 32000;
  static constexpr const char* kBannerName = "AdsBanner";
  static constexpr const char* kFullScreenName = "AdsFullScreen";

  // What the close button runs.
  void SetCloseAction(std::function<void()> onClose) { onClose_ = std::move(onClose); }

  // Makes, updates or removes the objects in `scene` (may be null) to show what is given.
  void Sync(Scene* scene, const std::optional<BannerPicture>& banner,
            const std::optional<FullScreenPicture>& fullScreen);

  // A frame's key strokes (read while the game's input is blocked): a close key released runs the close
  // action when the close button works. Only a key that went down while the ad was up counts, so a press
  // begun on the screen before the ad came up closes nothing.
  void HandleKeys(const std::vector<KeyStroke>& strokes);

 private:
  struct Made {
    Ref<GameObject> root;
    SpritePtr picture;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    // Still standing in `scene` (not destroyed, not left behind in a scene that was replaced).
    bool Lives(const Scene* scene) const;
  };
  void Remove(Made& made);
  void MakeBanner(Scene& scene, const BannerPicture& banner);
  void MakeFullScreen(Scene& scene, const FullScreenPicture& ad);

  std::function<void()> onClose_;
  Made banner_;
  Made fullScreen_;
  Ref<Text> caption_;
  Ref<Text> closeLabel_;
  Ref<Button> close_;
  std::set<Key> armed_;  // close keys that went down while the full-screen ad was up
};

}  // namespace cr
