/*
 * Builds the banner and the full-screen ad as UI objects and keeps them in step with what the
 * caller wants shown. Sync compares each wanted ad with the record of what was built, and removes
 * and rebuilds it only when they differ. The full-screen ad's texts and button state are refreshed
 * in place on each call. A click and a released close key both end in the close action, which is
 * handed to the button at build time, so it has to be set before the ad is first shown.
 */
#include "engine/ads/ad_overlay.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cr {

namespace {

constexpr Color kBackdrop{0, 0, 0, 1};
constexpr Color kCloseFace{0.12f, 0.12f, 0.12f, 1};
constexpr Color kLight{1, 1, 1, 1};
constexpr Vector2 kCloseSize{96, 72};
constexpr float kMargin = 16;

// Anchored to the parent's corners, so the size is relative to the parent's: an inset of 16 takes
// 32 off both width and height.
RectTransform& Stretch(GameObject& o, float inset = 0) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {-2 * inset, -2 * inset};
  return rt;
}

GameObject& Child(Scene& scene, GameObject& parent, const char* name) {
  return scene.CreateObject(name, &parent.transform());
}

// The back key (Escape, the Android back key, pad B) and the keys that click (Enter, pad A).
bool ClosesTheAd(Key key) {
  return key == Key::Escape || key == Key::AndroidBack || key == Key::Return || key == Key::PadA;
}

}  // namespace

// The destroying check matters because a removed object still exists until the end of the frame.
bool AdOverlay::Made::Lives(const Scene* scene) const {
  GameObject* o = root.Get();
  return o && !o->IsDestroying() && scene && o->scene() == scene;
}

void AdOverlay::Remove(Made& made) {
  // Hidden at once (a destroy waits for the end of the frame), so a closed ad takes no more pointers.
  if (GameObject* o = made.root.Get(); o && !o->IsDestroying() && o->scene()) {
    o->SetActive(false);
    o->scene()->Destroy(*o);
  }
  // Clearing the whole record makes the next Sync that wants this ad build it anew.
  made = {};
}

// An ad no longer wanted is removed even without a scene. One that is wanted while `scene` is null
// is left as it is until a later call brings a scene.
void AdOverlay::Sync(Scene* scene, const std::optional<BannerPicture>& banner,
                     const std::optional<FullScreenPicture>& fullScreen) {
  if (!banner) {
    Remove(banner_);
  } else if (scene) {
    bool same = banner_.Lives(scene) && banner_.picture == banner->picture && banner_.size == banner->size &&
                banner_.position == banner->position;
    if (!same) {
      Remove(banner_);
      MakeBanner(*scene, *banner);
    }
  }

  if (!fullScreen) {
    Remove(fullScreen_);
  } else if (scene) {
    // Caption, label and button state are left out of the comparison, so the close button can
    // start working without the ad being rebuilt.
    if (!fullScreen_.Lives(scene) || fullScreen_.picture != fullScreen->picture) {
      Remove(fullScreen_);
      MakeFullScreen(*scene, *fullScreen);
    }
    if (Text* t = caption_.Get()) {
      t->text = fullScreen->caption;
      t->SetEnabled(!fullScreen->caption.empty());
    }
    if (Text* t = closeLabel_.Get()) t->text = fullScreen->closeLabel;
    if (Button* b = close_.Get()) b->interactable = fullScreen->closeActive;
  }
}

void AdOverlay::HandleKeys(const std::vector<KeyStroke>& strokes) {
  GameObject* root = fullScreen_.root.Get();
  if (!root || root->IsDestroying()) {
    // With no ad up, presses are forgotten, so one cannot carry over to the next ad.
    armed_.clear();
    return;
  }
  for (const KeyStroke& s : strokes) {
    // Repeats are skipped, or a key held since before the ad came up would arm itself.
    if (!ClosesTheAd(s.key) || s.repeat) continue;
    if (s.down) {
      armed_.insert(s.key);
      continue;
    }
    // A key that was not armed erases nothing and is passed over. A cancelled release disarms its
    // key without closing. A release while the button is inactive also uses up the press, so the
    // key must go down again.
    if (!armed_.erase(s.key) || s.cancelled) continue;
    const Button* close = close_.Get();
    if (close && close->interactable && onClose_) {
      // Cleared before the action and left right after it, so one call closes at most one ad.
      armed_.clear();
      onClose_();
      return;
    }
  }
}

void AdOverlay::MakeBanner(Scene& scene, const BannerPicture& banner) {
  GameObject& root = scene.CreateObject(kBannerName);
  root.AddComponent<Canvas>().sortingOrder = kBannerSortingOrder;

  GameObject& picture = Child(scene, root, "Picture");
  auto& rt = picture.AddComponent<RectTransform>();
  // Anchor and pivot share this value, so the picture sits flush with its edge, centred across the
  // screen.
  const float edge = banner.position == AdPosition::Top ? 1.f : 0.f;
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, edge};
  rt.sizeDelta = {static_cast<float>(banner.size.width), static_cast<float>(banner.size.height)};
  auto& image = picture.AddComponent<Image>();
  image.sprite = banner.picture;
  // A house banner leads nowhere when tapped: the screen's own buttons under it keep working.
  image.raycastTarget = false;

  banner_.root.Reset(&root);
  banner_.picture = banner.picture;
  banner_.size = banner.size;
  banner_.position = banner.position;
}

void AdOverlay::MakeFullScreen(Scene& scene, const FullScreenPicture& ad) {
  GameObject& root = scene.CreateObject(kFullScreenName);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kFullScreenSortingOrder;
  canvas.receivesWhileBlocked = true;

  // The backdrop takes every pointer that misses the close button, so nothing under the ad is touched.
  GameObject& backdrop = Child(scene, root, "Backdrop");
  Stretch(backdrop);
  backdrop.AddComponent<Image>().color = kBackdrop;

  GameObject& picture = Child(scene, root, "Picture");
  Stretch(picture, kMargin);
  auto& image = picture.AddComponent<Image>();
  image.sprite = ad.picture;
  image.preserveAspect = true;
  image.raycastTarget = false;

  GameObject& caption = Child(scene, root, "Caption");
  auto& captionRect = caption.AddComponent<RectTransform>();
  captionRect.anchorMin = {0, 1};
  captionRect.anchorMax = {1, 1};
  captionRect.pivot = {0.5f, 1};
  captionRect.anchoredPosition = {0, -kMargin};
  // Takes 96 + 2 * 16 = 128 off each side. The button covers 16 to 112 from the right edge, so the
  // caption clears it by 16 and stays centred.
  captionRect.sizeDelta = {-2 * (kCloseSize.x + 2 * kMargin), kCloseSize.y};
  auto& captionText = caption.AddComponent<Text>();
  captionText.fontSize = 32;
  captionText.alignment = TextAnchor::MiddleCenter;
  captionText.color = kLight;

  GameObject& close = Child(scene, root, "Close");
  auto& closeRect = close.AddComponent<RectTransform>();
  closeRect.anchorMin = closeRect.anchorMax = closeRect.pivot = {1, 1};
  closeRect.anchoredPosition = {-kMargin, -kMargin};
  closeRect.sizeDelta = kCloseSize;
  close.AddComponent<Image>().color = kCloseFace;
  auto& button = close.AddComponent<Button>();
  button.interactable = ad.closeActive;
  button.onClick.listeners.push_back(onClose_);

  GameObject& label = Child(scene, close, "Label");
  Stretch(label);
  auto& labelText = label.AddComponent<Text>();
  labelText.fontSize = 28;
  labelText.alignment = TextAnchor::MiddleCenter;
  labelText.color = kLight;

  fullScreen_.root.Reset(&root);
  fullScreen_.picture = ad.picture;
  caption_.Reset(&captionText);
  closeLabel_.Reset(&labelText);
  close_.Reset(&button);
}

}  // namespace cr
