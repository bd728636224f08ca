/*
 * Walks a scene's canvases and turns images, texts, the focus ring, the toast and the overlay line
 * into quads in a UiBatch. Painter first works out which graphics are tinted by buttons, then
 * paints canvas by canvas in draw order, and adds the toast and the overlay last so that they lie
 * on top. Layout happens in canvas units with y up; a CanvasFrame converts each rect to screen
 * pixels just before it is added.
 */
#include "engine/render/ui_painter.h"

#include <unordered_map>

#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"

namespace cr {

namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Painter {
 public:
  Painter(const DeviceServices& device, const UiPaintState& state, FontAtlas& font, UiBatch& batch)
      : device_(device), state_(state), font_(font), batch_(batch) {}

  // Without a scene the toast and the overlay are still painted.
  void Paint(Scene* scene) {
    if (scene) {
      std::vector<Canvas*> canvases = CanvasesInDrawOrder(*scene);
      // Done for all canvases before any painting, since a button's target graphic may be painted
      // before the button itself is reached.
      CollectTints(*scene, canvases);
      for (Canvas* canvas : canvases) PaintCanvas(*canvas);
    }
    if (state_.toast) PaintToast(*state_.toast);
    if (!state_.overlay.empty()) PaintOverlay(state_.overlay);
  }

 private:
  // Fills tints_ with one colour for each target graphic; if two buttons share a target, the one
  // visited later wins.
  void CollectTints(Scene& scene, const std::vector<Canvas*>& canvases) {
    GameObject* hovered = nullptr;
    // Hit-tested once for the frame, so at most one object counts as hovered.
    if (state_.hoverPoint) hovered = scene.Service<EventSystem>().HitTest(*state_.hoverPoint);
    for (Canvas* canvas : canvases) {
      ForEachInDrawOrder(*canvas, [&](GameObject& object, const RectPlacement&) {
        for (Button* b : object.GetComponents<Button>()) {
          if (!b->isActiveAndEnabled()) continue;
          Graphic* target = b->TargetGraphic();
          if (!target) continue;
          // A pressed or non-interactable button is never highlighted and falls back to its
          // CurrentTint, even under the pointer.
          bool highlighted = b->interactable && !b->isPressed() && (&object == hovered || b == state_.focused);
          tints_[target] = highlighted ? b->highlightedColor : b->CurrentTint();
        }
      });
    }
  }

  Color TintedColor(const Graphic& g) const {
    // Graphics that no active button targets keep their own colour.
    auto it = tints_.find(&g);
    return it == tints_.end() ? g.color : Multiply(g.color, it->second);
  }

  void PaintCanvas(Canvas& canvas) {
    const CanvasFrame frame = canvas.Frame();
    std::optional<Rect> focusRect;
    ForEachInDrawOrder(canvas, [&](GameObject& object, const RectPlacement& placement) {
      // Components are painted in the order the object holds them, so an image listed before a
      // text on the same object lies behind it.
      for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(g))
          PaintImage(*image, placement, frame);
        else if (auto* text = dynamic_cast<Text*>(g))
          PaintText(*text, placement, frame);
      }
      // Only remembered here and drawn after the walk, so that no later element of this canvas
      // covers the ring. It stays unset when the focused button isn't visited in this canvas.
      if (state_.focused && &state_.focused->gameObject() == &object)
        focusRect = frame.ToScreenRect(placement.CanvasRect());
    });
    if (focusRect) {
      // A ring just outside the focused button, so gamepad and keyboard players see where Enter/A goes.
      float grow = 5 * frame.scale;
      // Already in screen pixels, so the margin is scaled by the frame: 5 canvas units at a scale
      // of 2 are 10 pixels on every side.
      Rect r{focusRect->x - grow, focusRect->y - grow, focusRect->width + 2 * grow, focusRect->height + 2 * grow};
      float b = kShapeRadius * 0.6f * frame.scale;
      const float border[4] = {b, b, b, b};
      // The cut as a fraction of the shape's texture; it doesn't depend on the size at which the
      // corners are drawn.
      const float uv = kShapeRadius / kShapeSize;
      const float uvBorder[4] = {uv, uv, uv, uv};
      batch_.AddSliced(r, border, uvBorder, {1.f, 0.82f, 0.18f, 0.95f}, UiTexture::RoundedRing);
    }
  }

  void PaintImage(const Image& image, const RectPlacement& placement, const CanvasFrame& frame) {
    Color color = TintedColor(image);
    Rect canvasRect = placement.CanvasRect();
    const Sprite* sprite = image.sprite.get();
    // No picture means a plain block of colour over the whole rect.
    if (!sprite) {
      batch_.AddQuad(frame.ToScreenRect(canvasRect), {0, 0}, {1, 1}, color, UiTexture::White);
      return;
    }
    const RectTransform* rt = image.GetComponent<RectTransform>();
    // An image without a RectTransform is placed about its centre.
    Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    Rect screen = frame.ToScreenRect(image.DrawRect(canvasRect, pivot));
    const int* bd = sprite->border;
    // Nine-slicing stretches the picture's middle, so it is left out when the aspect must be kept.
    // The size tests also guard the divisions by width and height below.
    bool sliced = !image.preserveAspect && (bd[0] > 0 || bd[1] > 0 || bd[2] > 0 || bd[3] > 0) && sprite->width > 0 &&
                  sprite->height > 0;
    if (!sliced) {
      batch_.AddQuad(screen, {0, 0}, {1, 1}, color, UiTexture::Sprite, image.sprite);
      return;
    }
    // One picture pixel is one canvas unit, as the element's scale and the canvas scale make it.
    const float sx = placement.scale.x * frame.scale, sy = placement.scale.y * frame.scale;
    // A 12-pixel border at element scale 1 and canvas scale 2 is 24 screen pixels wide, while its
    // uv cut in a 48-pixel picture is 12 / 48 = 0.25.
    const float border[4] = {bd[0] * sx, bd[1] * sy, bd[2] * sx, bd[3] * sy};
    const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
    const float uvBorder[4] = {bd[0] / w, bd[1] / h, bd[2] / w, bd[3] / h};
    batch_.AddSliced(screen, border, uvBorder, color, UiTexture::Sprite, image.sprite);
  }

  void PaintText(const Text& text, const RectPlacement& placement, const CanvasFrame& frame) {
    if (text.text.empty()) return;
    // Only the vertical scale sizes the text, so uneven scaling doesn't distort the letters.
    float size = static_cast<float>(text.fontSize) * placement.scale.y;
    TextLayout layout = LayoutText(font_, DecodeUtf8(text.text), size, text.alignment, placement.CanvasRect());
    EmitGlyphs(layout, size, TintedColor(text), frame);
  }

  // Glyph boxes are stored per unit of font size: an x0 of 0.1 at size 20 starts 2 canvas units
  // right of the pen. The size must be the one the layout was made with, or glyphs and spacing
  // would disagree.
  void EmitGlyphs(const TextLayout& layout, float size, const Color& color, const CanvasFrame& frame) {
    constexpr float kAtlas = static_cast<float>(FontAtlas::kAtlasSize);
    for (const PlacedGlyph& pg : layout.glyphs) {
      const GlyphInfo& g = font_.Glyph(pg.codepoint);
      Rect canvasQuad = Rect::FromCorners(pg.pen + Vector2(g.x0, g.y0) * size, pg.pen + Vector2(g.x1, g.y1) * size);
      // Atlas positions are in texels; dividing by the atlas size gives the 0 to 1 range that the
      // batch expects.
      Vector2 uv0(g.atlasX / kAtlas, g.atlasY / kAtlas);
      Vector2 uv1((g.atlasX + g.atlasW) / kAtlas, (g.atlasY + g.atlasH) / kAtlas);
      batch_.AddQuad(frame.ToScreenRect(canvasQuad), uv0, uv1, color, UiTexture::Font);
    }
  }

  void PaintToast(const ToastView& toast) {
    const CanvasFrame frame = CanvasFrame::ForDevice(device_);
    constexpr float kSize = 26, kPadX = 28, kPadY = 14, kAboveBottom = 96, kMaxWidth = 900;
    std::u32string text = DecodeUtf8(toast.text);
    // The height isn't known until the text is wrapped, so a rect of height 0 is laid out first,
    // just to measure it.
    Rect wide{(frame.size.x - kMaxWidth) / 2, kAboveBottom + kPadY, kMaxWidth, 0};
    TextLayout probe = LayoutText(font_, text, kSize, TextAnchor::LowerCenter, wide);
    float height = probe.bounds.height;
    Rect textRect{wide.x, kAboveBottom + kPadY, kMaxWidth, height};
    // Laid out again in a rect of the measured height, with each line centred.
    TextLayout layout = LayoutText(font_, text, kSize, TextAnchor::MiddleCenter, textRect);
    // Follows the text's real width, not the 900 it may use. Text 60 high sits at 110 to 170,
    // which puts the panel at 96 to 184.
    Rect panel{layout.bounds.x - kPadX, textRect.y - kPadY, layout.bounds.width + 2 * kPadX, height + 2 * kPadY};
    float b = kShapeRadius * 0.8f * frame.scale;
    const float border[4] = {b, b, b, b};
    const float uv = kShapeRadius / kShapeSize;
    const float uvBorder[4] = {uv, uv, uv, uv};
    // Added before the glyphs so that they lie on it; the toast's opacity fades both together.
    batch_.AddSliced(frame.ToScreenRect(panel), border, uvBorder, {0.07f, 0.08f, 0.1f, 0.86f * toast.opacity},
                     UiTexture::RoundedPanel);
    EmitGlyphs(layout, kSize, {1, 1, 1, toast.opacity}, frame);
  }

  // The frame-rate line (F3) in the top left corner, over everything.
  void PaintOverlay(const std::string& line) {
    const CanvasFrame frame = CanvasFrame::ForDevice(device_);
    constexpr float kSize = 18, kPad = 8, kMargin = 10;
    // As wide as the screen allows: the line wraps only where the screen is too narrow for it.
    const float width = frame.size.x - 2 * (kMargin + kPad);
    // Canvas y runs upwards, so the top margin is taken off the height: on a canvas 1080 high the
    // box starts at 1038.6, and the panel around it ends at 1070, 10 below the edge.
    const Rect box{kMargin + kPad, frame.size.y - kMargin - kPad - kSize * 1.3f, width, kSize * 1.3f};
    TextLayout layout = LayoutText(font_, DecodeUtf8(line), kSize, TextAnchor::MiddleLeft, box);
    // Fits the width the text takes, but keeps the height of one line.
    const Rect panel{box.x - kPad, box.y - kPad, layout.bounds.width + 2 * kPad, box.height + 2 * kPad};
    batch_.AddQuad(frame.ToScreenRect(panel), Vector2(0), Vector2(1), {0, 0, 0, 0.6f}, UiTexture::White);
    EmitGlyphs(layout, kSize, {1, 1, 0.6f, 1}, frame);
  }

  const DeviceServices& device_;
  const UiPaintState& state_;
  FontAtlas& font_;
  UiBatch& batch_;
  // Keyed by address and valid for this paint only, as the Painter lives for a single call.
  std::unordered_map<const Graphic*, Color> tints_;
};

}  // namespace

// Appends to whatever the batch already holds; clearing it between frames is up to the caller.
void PaintUi(Scene* scene, const DeviceServices& device, const UiPaintState& state, FontAtlas& font, UiBatch& batch) {
  Painter(device, state, font, batch).Paint(scene);
}

}  // namespace cr
