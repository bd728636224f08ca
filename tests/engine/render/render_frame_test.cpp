// Whole frames drawn in a real window under a private Xvfb: the fixture scene's mesh, blob shadow, sky,
// UI text and nine-sliced picture, which camera draws, and a broken picture stopping the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cr_build_paths.h"
#include "engine/device/window_device.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/runtime.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/fixture_meshes.h"
#include "tests/support/window_test_support.h"

namespace {

// A mesh made from scene data, for fixtures (the game's meshes come from the procedural library).
class FixtureMesh : public cr::Component {
 public:
  std::string shape = "box";
  cr::Vector3 size{1, 1, 1};
  cr::Color color;
  void Awake() override {
    auto* r = GetComponent<cr::MeshRenderer>();
    if (!r) return;
    r->mesh = shape == "grid" ? crtest::GridMesh(8, size.x, 0, color, color) : crtest::BoxMesh(size, color);
  }
};

class RenderFrameTest : public crtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WritePictures();
    std::string error;
    window = cr::Window::Open({1280, 720, "render test", false}, error);
    ASSERT_TRUE(window) << error;
    runtime = std::make_unique<cr::Runtime>(
        cr::RuntimeConfig{.assetRoots = {temp.Path(), std::string(CR_TEST_FIXTURES) + "/render", CR_BUILD_ASSETS},
                          .seed = 1,
                          .echoLog = false});
    runtime->types.Register<FixtureMesh>("FixtureMesh").CR_FIELD(shape).CR_FIELD(size).CR_FIELD(color);
    ASSERT_TRUE(runtime->project.Load(*runtime->assets.Resolve("project.json"), error)) << error;
    runtime->scenes.SetSceneTable(runtime->project.scenes);
    auto device = std::make_unique<cr::WindowDevice>(runtime->log);
    device->SetWindowSize(window->DrawableSize());
    runtime->SetDevice(std::move(device));
    renderer = cr::Renderer::Create(runtime->assets, runtime->log, error);
    ASSERT_TRUE(renderer) << error;
  }
  void TearDown() override {
    renderer.reset();  // its GL objects go while the context lives
    runtime.reset();
    window.reset();
  }

  // A 32x32 panel picture with a 6-pixel dark frame and an orange middle, nine-sliced 8 pixels in, and a PNG
  // cut off after its header.
  void WritePictures() {
    std::filesystem::create_directories(temp / "pictures");
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool frame = x < 6 || y < 6 || x >= 26 || y >= 26;
        unsigned char* p = &rgba[(size_t(y) * 32 + x) * 4];
        p[0] = frame ? 20 : 250, p[1] = frame ? 20 : 140, p[2] = frame ? 30 : 20, p[3] = 255;
      }
    std::string error;
    ASSERT_TRUE(cr::WritePng((temp / "pictures/panel.png").string(), 32, 32, rgba, error)) << error;
    crtest::WriteBytes(temp / "pictures/panel.png.json", R"({"border": [8, 8, 8, 8]})");
    std::string whole = crtest::ReadBytes(temp / "pictures/panel.png");
    crtest::WriteBytes(temp / "pictures/broken.png", whole.substr(0, 40));
  }

  // Draws one frame of the loaded scene and reads it back.
  bool Draw(crtest::Picture& picture, const cr::GraphicsLevel& level = cr::GraphicsQuality::Levels().front()) {
    runtime->Frame(1.0 / 60);
    cr::Vector2 size = window->DrawableSize();
    picture.width = static_cast<int>(size.x), picture.height = static_cast<int>(size.y);
    if (!renderer->Render(runtime->activeScene(), runtime->device(), picture.width, picture.height, {}, level))
      return false;
    return renderer->ReadPixels(picture.width, picture.height, picture.rgba);
  }
  // Where a world point lands on the screen through the drawing camera.
  cr::Vector2 OnScreen(cr::Vector3 world, const crtest::Picture& p) {
    cr::Camera* cam = runtime->activeScene()->FindPath("Main Camera")->GetComponent<cr::Camera>();
    cr::Vector4 clip =
        cam->ProjectionMatrix(float(p.width) / float(p.height)) * cam->ViewMatrix() * cr::Vector4(world, 1);
    cr::Vector3 ndc = cr::Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(p.width), (0.5f - ndc.y * 0.5f) * float(p.height)};
  }
  static int Brightness(const unsigned char* p) { return p[0] + p[1] + p[2]; }

  std::unique_ptr<cr::Window> window;
  std::unique_ptr<cr::Runtime> runtime;
  std::unique_ptr<cr::Renderer> renderer;
};

TEST_F(RenderFrameTest, DrawsTheMeshTheSkyTheShadowAndTheText) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  crtest::Picture p;
  ASSERT_TRUE(Draw(p)) << renderer->error();
  EXPECT_GT(p.DistinctColours(), 40u);

  // The sky at the top is blue, the box red, the ground green.
  const unsigned char* sky = p.At(p.width / 2, 5);
  EXPECT_GT(sky[2], sky[0]);
  cr::Vector2 box = OnScreen({0, 0.5f, 0}, p);
  const unsigned char* red = p.At(int(box.x), int(box.y));
  EXPECT_GT(red[0], 2 * red[1]);
  cr::Vector2 grass = OnScreen({6, 0, -2}, p);
  const unsigned char* green = p.At(int(grass.x), int(grass.y));
  EXPECT_GT(green[1], green[0]);
  EXPECT_GT(green[1], green[2]);

  // The ground just in front of the box lies in its blob shadow; the same ground further out does not.
  const unsigned char* shaded = p.At(int(OnScreen({0, 0, -1.1f}, p).x), int(OnScreen({0, 0, -1.1f}, p).y));
  const unsigned char* open = p.At(int(OnScreen({5, 0, -1.1f}, p).x), int(OnScreen({5, 0, -1.1f}, p).y));
  EXPECT_LT(Brightness(shaded), Brightness(open) * 0.9) << Brightness(shaded) << " vs " << Brightness(open);

  // The label's rect has ink; the ordinal sign alone draws too.
  auto rectOf = [&](const char* path) {
    return runtime->activeScene()->FindPath(path)->GetComponent<cr::RectTransform>()->ScreenPixelRect();
  };
  cr::Rect label = rectOf("Canvas/Position");
  EXPECT_GT(p.Bright(label), int(label.width * label.height * 0.03f));
  EXPECT_GT(p.Bright(rectOf("Canvas/Ordinal")), 40);
  EXPECT_EQ(p.Bright({label.x, label.y + label.height + 20, label.width, 40}), 0);

  // The panel picture: its dark frame keeps its width at the edge, the orange middle stretches.
  cr::Rect panel = rectOf("Canvas/Panel");
  const unsigned char* middle = p.At(int(panel.center().x), int(panel.center().y));
  EXPECT_GT(middle[0], 200);
  EXPECT_LT(middle[2], 60);
  const unsigned char* edge = p.At(int(panel.x + 2), int(panel.center().y));
  EXPECT_LT(Brightness(edge), 120);
  const unsigned char* inside = p.At(int(panel.x + 10), int(panel.center().y));
  EXPECT_GT(inside[0], 200);
}

TEST_F(RenderFrameTest, TheHighestDepthCameraDraws) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Cameras", &error)) << error;
  crtest::Picture p;
  ASSERT_TRUE(Draw(p)) << renderer->error();
  const unsigned char* centre = p.At(p.width / 2, p.height / 2);
  EXPECT_GT(centre[2], 200);
  EXPECT_LT(centre[0], 50);

  runtime->activeScene()->FindPath("Blue Camera")->GetComponent<cr::Camera>()->SetEnabled(false);
  ASSERT_TRUE(Draw(p)) << renderer->error();
  centre = p.At(p.width / 2, p.height / 2);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[2], 50);
}

TEST_F(RenderFrameTest, AnUnreadablePictureStopsTheFrameAndNamesTheFile) {
  std::string error;
  // The header is fine, so the scene loads; the renderer reads every picture when the scene arrives, even
  // those of panels still hidden.
  ASSERT_TRUE(runtime->scenes.LoadNow("BrokenPicture", &error)) << error;
  crtest::Picture p;
  EXPECT_FALSE(Draw(p));
  EXPECT_NE(renderer->error().find("pictures/broken.png"), std::string::npos) << renderer->error();
}

// Half the render scale draws the 3D view at a quarter of the pixels and stretches it over the window: the
// mesh, the sky and the shadow stay where they were, and the UI is still drawn at full resolution.
TEST_F(RenderFrameTest, AHalfScaleFrameKeepsTheSceneInPlaceAndTheUiSharp) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  crtest::Picture full, half;
  ASSERT_TRUE(Draw(full)) << renderer->error();
  ASSERT_TRUE(Draw(half, {0.5f, 1.f})) << renderer->error();
  ASSERT_EQ(half.width, full.width);
  const cr::Vector2 box = OnScreen({0, 0.5f, 0}, half);
  const unsigned char* red = half.At(int(box.x), int(box.y));
  EXPECT_GT(red[0], 2 * red[1]);
  const unsigned char* sky = half.At(half.width / 2, 5);
  EXPECT_GT(sky[2], sky[0]);
  const cr::Vector2 shaded = OnScreen({0, 0, -1.1f}, half), open = OnScreen({5, 0, -1.1f}, half);
  EXPECT_LT(Brightness(half.At(int(shaded.x), int(shaded.y))), Brightness(half.At(int(open.x), int(open.y))) * 0.9);
  // Text keeps its ink: as much of the label's rect is lit as at full scale.
  cr::Rect label =
      runtime->activeScene()->FindPath("Canvas/Position")->GetComponent<cr::RectTransform>()->ScreenPixelRect();
  EXPECT_NEAR(half.Bright(label), full.Bright(label), full.Bright(label) * 0.1);
}

// A mesh marked as detail (the circuits' scenery) is left out beyond the scenery reach, and only it.
TEST_F(RenderFrameTest, DetailBeyondTheSceneryReachIsLeftOut) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  crtest::Picture p;
  for (cr::MeshRenderer* r : runtime->activeScene()->Service<cr::RenderWorld>().renderers.items)
    if (r->gameObject().name == "Box") r->detail = true;
  ASSERT_TRUE(Draw(p, {1.f, 0.001f})) << renderer->error();
  const cr::Vector2 box = OnScreen({0, 0.5f, 0}, p);
  const unsigned char* gone = p.At(int(box.x), int(box.y));
  EXPECT_LT(gone[0], 2 * gone[1]);
  ASSERT_TRUE(Draw(p, {1.f, 1.f})) << renderer->error();
  const unsigned char* there = p.At(int(box.x), int(box.y));
  EXPECT_GT(there[0], 2 * there[1]);
}

// Land 400 m ahead draws its stand-in: far fewer triangles than without one, and still there on screen (a
// stand-in wound the wrong way would be culled and leave the sky); at the camera the same land draws in full.
TEST_F(RenderFrameTest, FarLandDrawsItsCoarserStandIn) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  cr::GameObject* ground = runtime->activeScene()->FindPath("Ground");
  ASSERT_TRUE(ground);
  auto* r = ground->GetComponent<cr::MeshRenderer>();
  auto bumps = [](float x, float z) { return 0.6f * std::sin(x * 0.3f) * std::cos(z * 0.25f); };
  for (float z : {340.f, -20.f}) {  // the land's near edge; it is 120 m square
    SCOPED_TRACE("land from z = " + std::to_string(z));
    const cr::Vector3 corner(-60, -1, z);
    ground->transform().SetPosition(corner);
    size_t drawn[2] = {0, 0};
    for (int withStandIn : {0, 1}) {
      r->mesh = crtest::HeightFieldMesh(120, 120, bumps, {0.2f, 0.8f, 0.2f, 1});  // new: the cache builds it anew
      r->farCell = withStandIn ? 8.f : 0.f;
      r->farLand = true;
      crtest::Picture p;
      ASSERT_TRUE(Draw(p)) << renderer->error();
      drawn[withStandIn] = renderer->lastFrame().triangles;
      const cr::Vector2 land = OnScreen(corner + cr::Vector3(60, 0, 60), p);
      const unsigned char* px = p.At(int(land.x), int(land.y));
      EXPECT_GT(px[1], px[2] + 40) << "the land, not the sky, at " << land.x << ", " << land.y;
    }
    if (z > 150)
      EXPECT_LT(drawn[1] * 4, drawn[0]);
    else
      EXPECT_EQ(drawn[1], drawn[0]);
  }
}

// At night a glowing colour (a vertex alpha below 1) keeps its brightness while the same colour lit by the
// scene's dim light goes dark; half a glow sits between.
TEST_F(RenderFrameTest, GlowingColoursShowInTheDark) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  auto* sun = runtime->activeScene()->FindPath("Sun")->GetComponent<cr::Light>();
  sun->intensity = 0.05f;
  sun->ambientColor = {0.05f, 0.05f, 0.06f, 1};
  auto* box = runtime->activeScene()->FindPath("Box")->GetComponent<cr::MeshRenderer>();
  const cr::Color red{0.9f, 0.15f, 0.1f, 1};
  int brightness[3] = {0, 0, 0};
  const float alphas[3] = {1, 0.5f, 0};
  for (int i = 0; i < 3; ++i) {
    cr::Color c = red;
    c.a = alphas[i];
    box->mesh = crtest::BoxMesh({1, 1, 1}, c);
    crtest::Picture p;
    ASSERT_TRUE(Draw(p)) << renderer->error();
    const cr::Vector2 at = OnScreen({0, 0.5f, 0}, p);
    const unsigned char* px = p.At(int(at.x), int(at.y));
    brightness[i] = px[0];
    if (i == 2) {
      EXPECT_GT(px[0], 200) << "red at its own brightness";
      EXPECT_LT(px[1], 80);
    }
  }
  EXPECT_LT(brightness[0], 60) << "lit by the night";
  EXPECT_GT(brightness[1], brightness[0] + 40);
  EXPECT_LT(brightness[1], brightness[2] - 40);
  EXPECT_EQ(cr::palette::Glowing(red).a, 0.f);
}

}  // namespace

namespace {

// The box's shadow, drawn as a pass of its own over the frame: all round the box at 1.3 m (inside the disc,
// so a patch cut too small would leave some of it lit), at half the render scale too, and as dark over two
// grounds lying at one depth as over one (each blob darkens a pixel once).
TEST_F(RenderFrameTest, TheBlobShadowFallsAllRoundItsDiscAndOnlyOnce) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  const cr::Vector3 ring[] = {{1.3f, 0, 0}, {-1.3f, 0, 0}, {0, 0, -1.3f}, {0.92f, 0, 0.92f}, {-0.92f, 0, 0.92f},
                              {0.92f, 0, -0.92f}, {-0.92f, 0, -0.92f}};
  auto shadeOf = [&](const cr::GraphicsLevel& level, std::vector<float>& shade) {
    crtest::Picture p;
    ASSERT_TRUE(Draw(p, level)) << renderer->error();
    shade.clear();
    for (const cr::Vector3& at : ring) {
      const cr::Vector3 open = at + cr::Vector3(at.x < 0 ? -6.f : 6.f, 0, 0);  // the same ground, out of reach
      const cr::Vector2 s = OnScreen(at, p), o = OnScreen(open, p);
      shade.push_back(float(Brightness(p.At(int(s.x), int(s.y)))) / float(Brightness(p.At(int(o.x), int(o.y)))));
    }
  };
  std::vector<float> one, half, two;
  shadeOf({1.f, 1.f}, one);
  shadeOf({0.5f, 1.f}, half);
  cr::GameObject& second = runtime->activeScene()->CreateObject("Second ground");
  second.AddComponent<cr::MeshRenderer>().mesh =
      runtime->activeScene()->FindPath("Ground")->GetComponent<cr::MeshRenderer>()->mesh;
  shadeOf({1.f, 1.f}, two);
  for (size_t i = 0; i < std::size(ring); ++i) {
    SCOPED_TRACE("at " + std::to_string(ring[i].x) + ", " + std::to_string(ring[i].z));
    EXPECT_LT(one[i], 0.88f) << "in the shadow";
    EXPECT_GT(one[i], 0.6f) << "the disc's soft edge, not its dark middle";
    EXPECT_LT(half[i], 0.88f) << "in the shadow at half scale";
    EXPECT_NEAR(two[i], one[i], 0.03f) << "darkened once over two grounds";
  }
}

}  // namespace

namespace {

// Land moved out step by step through the last metres before the stand-in distance: nearer it draws in full,
// beyond in its stand-in, between both (each on its share of the pixels, so its triangles add up), and at no
// step does the sky show through it.
TEST_F(RenderFrameTest, LandCrossesOverToItsStandInWithoutAHole) {
  std::string error;
  ASSERT_TRUE(runtime->scenes.LoadNow("Frame", &error)) << error;
  runtime->activeScene()->FindPath("Box")->SetActive(false);
  cr::GameObject* ground = runtime->activeScene()->FindPath("Ground");
  auto* r = ground->GetComponent<cr::MeshRenderer>();
  auto bumps = [](float x, float z) { return 0.6f * std::sin(x * 0.3f) * std::cos(z * 0.25f); };
  r->mesh = crtest::HeightFieldMesh(30, 60, bumps, {0.2f, 0.8f, 0.2f, 1});  // one chunk
  r->farCell = 8.f;
  r->farLand = true;
  const cr::Vector3 camera(0, 3, -8);
  const float radius = std::sqrt(2.f * 30 * 30);  // the 60 m square's bounds, near enough
  std::map<std::string, int> seen;
  size_t full = 0, standIn = 0;
  for (float nearest = cr::kFarDistance - cr::kFadeDistance - 10; nearest < cr::kFarDistance + 10; nearest += 4) {
    SCOPED_TRACE("nearest point " + std::to_string(nearest) + " m away");
    const cr::Vector3 centre = camera + cr::Vector3(0, -3, nearest + radius);
    ground->transform().SetPosition(centre - cr::Vector3(30, 1, 30));
    crtest::Picture p;
    ASSERT_TRUE(Draw(p)) << renderer->error();
    const size_t drawn = renderer->lastFrame().triangles;
    for (float x : {-12.f, 0.f, 12.f})
      for (float z : {-6.f, 0.f, 6.f}) {
        const cr::Vector2 at = OnScreen(centre + cr::Vector3(x, -1, z), p);
        const unsigned char* px = p.At(int(at.x), int(at.y));
        EXPECT_GT(px[1], px[2] + 20) << "the land, not the sky, at " << at.x << ", " << at.y;
      }
    // The frame's own triangles give away which of the land was drawn.
    if (nearest < cr::kFarDistance - cr::kFadeDistance - 2) {
      full = drawn;
      ++seen["full"];
    } else if (nearest > cr::kFarDistance + 2) {
      standIn = drawn;
      ++seen["stand-in"];
    } else if (nearest > cr::kFarDistance - cr::kFadeDistance + 2 && nearest < cr::kFarDistance - 2) {
      ++seen["both"];
      EXPECT_GT(drawn, full) << "both drawn";
    }
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_LT(standIn * 2, full);
}

}  // namespace
