/*
 * Loads sprite files into GL textures and keeps one per living Sprite. Get looks up the sprite's
 * address and, on a miss, decodes, premultiplies and uploads; Upload makes its own mip chain with
 * HalfSize. The cache holds the sprites weakly, so it never keeps one alive, and a dead sprite's
 * texture stays until Sweep, the destructor or a new sprite at the same address removes it.
 * Everything that creates or deletes textures needs the GL context to be current.
 */
#include "engine/render/texture_cache.h"

#include <stb_image.h>

#include <algorithm>
#include <vector>

namespace cr {

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) glDeleteTextures(1, &e.texture);
}

namespace {

// The next smaller mip level: each pixel the mean of (up to) four, which is right for premultiplied alpha.
std::vector<unsigned char> HalfSize(const unsigned char* src, int w, int h, int& outW, int& outH) {
  outW = std::max(1, w / 2);
  outH = std::max(1, h / 2);
  std::vector<unsigned char> dst(size_t(outW) * size_t(outH) * 4);
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      // Clamped for a side that is already 1 pixel long: both samples hit the same pixel, which
      // then counts twice and leaves the mean right.
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int c = 0; c < 4; ++c) {
        unsigned sum = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                       src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
        // Adding 2 rounds to nearest: a sum of 10 gives 3, where plain division would give 2.
        dst[(size_t(y) * outW + x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
      }
    }
  return dst;
}

}  // namespace

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba, bool mipmaps) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  // The levels are made here rather than by glGenerateMipmap, which under llvmpipe costs about 100 ms a
  // picture and would hold up the first frame of every scene.
  int level = 0, w = width, h = height;
  std::vector<unsigned char> current;
  const unsigned char* pixels = rgba;
  // Halves until both sides are 1: a 5x3 picture gets levels of 2x1 and 1x1, so level ends at 2.
  while (mipmaps && (w > 1 || h > 1)) {
    int nw = 0, nh = 0;
    std::vector<unsigned char> next = HalfSize(pixels, w, h, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    // The new level must outlive this pass as the source of the next one; the old source is
    // released only after HalfSize has read it.
    current.swap(next);
    pixels = current.data();
    w = nw, h = nh;
  }
  // Tells GL where the chain ends.
  if (mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  return texture;
}

// The sprite must not be null. A failed load stores nothing, so the next call tries the file
// again.
GLuint TextureCache::Get(const SpritePtr& sprite, std::string& error) {
  auto it = entries_.find(sprite.get());
  if (it != entries_.end()) {
    // An address alone proves nothing, since a new Sprite can be allocated where a dead one was;
    // the weak pointer tells them apart.
    if (it->second.sprite.lock() == sprite) return it->second.texture;
    glDeleteTextures(1, &it->second.texture);
    entries_.erase(it);
  }
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, which the loop below relies on.
  unsigned char* pixels = stbi_load(sprite->file.c_str(), &w, &h, &channels, 4);
  if (!pixels || w <= 0 || h <= 0) {
    const char* why = stbi_failure_reason();
    error = "cannot read picture '" + sprite->path + "' (" + sprite->file + "): " + (why ? why : "unknown error");
    if (pixels) stbi_image_free(pixels);
    return 0;
  }
  const size_t count = size_t(w) * size_t(h);
  for (size_t i = 0; i < count; ++i) {
    unsigned char* p = pixels + i * 4;
    const unsigned a = p[3];
    // Rounds to nearest: 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
    for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((p[k] * a + 127) / 255);
  }
  GLuint texture = Upload(w, h, pixels, true);
  stbi_image_free(pixels);
  entries_[sprite.get()] = {sprite, texture};
  return texture;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.sprite.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cr
