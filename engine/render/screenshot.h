#pragma once
// Frames to PNG files.
#include <string>
#include <vector>

namespace cr {

// `rgba` is width x height pixels, top row first. False with `error` naming the file when it cannot be
// written.
bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

}  // namespace cr
