#pragma once
// UI pictures on the GPU, decoded with stb_image the first time they are needed and kept with premultiplied
// alpha (so filtered edges carry no dark fringe) and mipmaps (so large pictures shown small stay smooth).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/sprite.h"

namespace cr {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // 0 with `error` naming the picture when its file cannot be read or decoded.
  GLuint Get(const SpritePtr& sprite, std::string& error);
  // Frees the pictures that nothing holds any more.
  void Sweep();
  size_t size() const { return entries_.size(); }

  // A texture from premultiplied RGBA pixels, top row first.
  static GLuint Upload(int width, int height, const unsigned char* rgba, bool mipmaps);

 private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;
    GLuint texture = 0;
  };
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace cr
