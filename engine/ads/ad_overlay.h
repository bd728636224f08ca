#pragma once
// The ads drawn into the active scene as UI: the banner at the bottom (or top) and the full-screen ad with
// its picture, caption and close button. The objects belong to the scene they were made in; after a scene
// change they are made again in the new one, so an ad stays up across screens.
#include <functional>
#include <optional>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/assets/sprite.h"
#include "engine/core/object.h"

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
};

}  // namespace cr
