// The ads as drawn in a real window under a private Xvfb: the banner at the bottom centre, 320x50, and a
// full-screen ad covering everything with its picture and the close button in the top right corner.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ads/house_ads.h"
#include "engine/device/window_device.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ads/house_ads_fixture.h"
#include "tests/support/window_test_support.h"

namespace {

// A plain picture of one colour.
void WriteSolid(const std::filesystem::path& file, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  std::filesystem::create_directories(file.parent_path());
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
  std::string error;
  ASSERT_TRUE(cr::WritePng(file.string(), w, h, rgba, error)) << error;
}

class AdsWindowTest : public crtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    Admob::ResetForNewProcess();
    WriteSolid(temp / "ads/banner.png", 320, 50, 0, 220, 230);
    WriteSolid(temp / "ads/interstitial.png", 640, 360, 230, 0, 220);
    WriteSolid(temp / "ads/rewarded.png", 640, 360, 240, 200, 0);
    crtest::WriteFile(temp / "ads.json", crtest::AdsJson());
    std::string error;
    window = cr::Window::Open({1280, 720, "ads test", false}, error);
    ASSERT_TRUE(window) << error;
    runtime =
        std::make_unique<cr::Runtime>(cr::RuntimeConfig{.assetRoots = {temp.Path()}, .seed = 1, .echoLog = false});
    auto device = std::make_unique<cr::WindowDevice>(runtime->log);
    device->SetWindowSize(window->DrawableSize());
    runtime->SetDevice(std::move(device));
    renderer = cr::Renderer::Create(runtime->assets, runtime->log, error);
    ASSERT_TRUE(renderer) << error;
    auto scene = std::make_unique<cr::Scene>(runtime->context, "Screen");
    cr::GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<cr::Canvas>();
    cr::GameObject& back = scene->CreateObject("Back", &canvas.transform());
    auto& rt = back.AddComponent<cr::RectTransform>();
    rt.anchorMin = {0, 0}, rt.anchorMax = {1, 1}, rt.sizeDelta = {0, 0};
    back.AddComponent<cr::Image>().color = {0.1f, 0.6f, 0.1f, 1};  // the screen under the ads: green
    runtime->scenes.SetActiveScene(std::move(scene));
    runtime->InstallHouseAds({}, {});
    sdk = std::dynamic_pointer_cast<cr::HouseAds>(runtime->ads);
  }
  void TearDown() override {
    sdk.reset();
    renderer.reset();
    runtime.reset();
    window.reset();
    Admob::ResetForNewProcess();
  }

  bool Pump(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      runtime->Frame(1.0 / 60);
    }
    return done();
  }
  bool Draw(crtest::Picture& p, const char* keep) {
    runtime->Frame(1.0 / 60);
    cr::Vector2 size = window->DrawableSize();
    p.width = int(size.x), p.height = int(size.y);
    if (!renderer->Render(runtime->activeScene(), runtime->device(), p.width, p.height, {}) ||
        !renderer->ReadPixels(p.width, p.height, p.rgba))
      return false;
    std::string error;
    return cr::WritePng((temp / keep).string(), p.width, p.height, p.rgba, error);
  }
  static bool Near(const unsigned char* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 30 && std::abs(px[1] - g) < 30 && std::abs(px[2] - b) < 30;
  }

  std::unique_ptr<cr::Window> window;
  std::unique_ptr<cr::Runtime> runtime;
  std::unique_ptr<cr::Renderer> renderer;
  std::shared_ptr<cr::HouseAds> sdk;
};

TEST_F(AdsWindowTest, TheBannerSitsAtTheBottomAndAFullScreenAdCoversEverything) {
  Admob& ads = Admob::GetInstance(runtime->services);
  ads.ShowBanner();
  ASSERT_TRUE(Pump([&] { return sdk->banner() && sdk->banner()->state == "shown"; }));
  crtest::Picture p;
  ASSERT_TRUE(Draw(p, "banner.png")) << renderer->error();
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(Near(p.At(640, 695), 0, 220, 230));  // the banner: bottom centre
  EXPECT_TRUE(Near(p.At(470, 695), 25, 153, 25));  // just left of its 320 pixels, the screen
  EXPECT_TRUE(Near(p.At(640, 660), 25, 153, 25));  // just above its 50
  EXPECT_TRUE(Near(p.At(640, 360), 25, 153, 25));

  ads.ShowInterstitial();
  ASSERT_TRUE(Pump([&] { return sdk->fullScreen().has_value(); }));
  for (int i = 0; i < 130; ++i) runtime->Frame(1.0 / 60);  // past the 2 s after which its close works
  ASSERT_TRUE(Draw(p, "interstitial.png")) << renderer->error();
  EXPECT_TRUE(Near(p.At(640, 360), 230, 0, 220));            // its picture in the middle
  EXPECT_TRUE(Near(p.At(640, 700), 230, 0, 220));            // over the banner too
  const unsigned char* face = p.At(1280 - 16 - 88, 16 + 8);  // the close button's face, beside its label
  EXPECT_LT(face[0] + face[1] + face[2], 200);
  EXPECT_TRUE(Near(p.At(1280 - 16 - 110, 16 + 8), 230, 0, 220));  // the picture beside it

  // Closed, then a rewarded video: its picture with the countdown over it.
  cr::Vector2 close = runtime->activeScene()
                          ->FindPath("AdsFullScreen/Close")
                          ->GetComponent<cr::RectTransform>()
                          ->ScreenPixelRect()
                          .center();
  runtime->PointerDown(1, close);
  runtime->PointerUp(1, close);
  ASSERT_FALSE(sdk->fullScreen().has_value());
  ads.ShowVideoRewardAd(nullptr, nullptr);
  ASSERT_TRUE(Pump([&] { return sdk->fullScreen().has_value(); }));
  ASSERT_TRUE(Draw(p, "rewarded.png")) << renderer->error();
  EXPECT_TRUE(Near(p.At(640, 360), 240, 200, 0));
  cr::Rect caption =
      runtime->activeScene()->FindPath("AdsFullScreen/Caption")->GetComponent<cr::RectTransform>()->ScreenPixelRect();
  EXPECT_GT(p.Bright(caption), 20);  // the white "Reward in 5"
}

}  // namespace
