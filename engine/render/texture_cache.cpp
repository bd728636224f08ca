#include "engine/render/texture_cache.h"

#include <stb_image.h>

namespace cr {

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) glDeleteTextures(1, &e.texture);
}

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba, bool mipmaps) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

GLuint TextureCache::Get(const SpritePtr& sprite, std::string& error) {
  auto it = entries_.find(sprite.get());
  if (it != entries_.end()) {
    if (it->second.sprite.lock() == sprite) return it->second.texture;
    glDeleteTextures(1, &it->second.texture);
    entries_.erase(it);
  }
  int w = 0, h = 0, channels = 0;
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
