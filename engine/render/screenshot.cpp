/*
 * Checks that a frame is complete, hands it to stb's PNG writer and turns a failure into a message
 * with a cause.
 */
#include "engine/render/screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace cr {

bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
  // Widened to size_t before multiplying, so a large frame can't overflow int in this check.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    error = "no frame to write to '" + file + "'";
    return false;
  }
  // Cleared so that a value found after a failed write does not stem from an earlier call.
  errno = 0;
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    // Passed so that the folder test reports trouble here instead of throwing.
    std::error_code ec;
    auto dir = std::filesystem::path(file).parent_path();
    std::string why = !dir.empty() && !std::filesystem::is_directory(dir, ec) ? "no folder " + dir.string()
                      : errno                                                 ? std::strerror(errno)
                                                                              : "write failed";
    error = "cannot write screenshot '" + file + "': " + why;
    return false;
  }
  return true;
}

}  // namespace cr
