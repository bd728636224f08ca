#pragma once
// Shared by the tests that open a real window: one private Xvfb per test suite (skipped with a message
// where Xvfb is not installed), a temporary folder, and reading PNG files back.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_server.h"

namespace crtest {

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    installed_ = !XvfbServer::Program().empty();
    if (!installed_) return;
    server_ = std::make_unique<XvfbServer>();
    if (!server_->Start(why_)) server_.reset();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    if (!installed_) GTEST_SKIP() << "Xvfb is not installed (package xvfb); the window tests need it";
    ASSERT_TRUE(server_) << "Xvfb is installed but did not start: " << why_;
    setenv("DISPLAY", server_->display().c_str(), 1);
  }
  static const std::string& display() { return server_->display(); }

  TempDir temp;

 private:
  static inline bool installed_ = false;
  static inline std::unique_ptr<XvfbServer> server_;
  static inline std::string why_;
};

// An RGBA picture read back from a file.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  bool Load(const std::string& file) {
    int n = 0;
    unsigned char* p = stbi_load(file.c_str(), &width, &height, &n, 4);
    if (!p) return false;
    rgba.assign(p, p + size_t(width) * size_t(height) * 4);
    stbi_image_free(p);
    return true;
  }
  const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
  // Pixels inside `r` (screen pixels, top left origin) whose channels are all above `level`.
  int Bright(const cr::Rect& r, int level = 200) const {
    int count = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(height, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(width, int(r.x + r.width)); ++x) {
        const unsigned char* p = At(x, y);
        count += p[0] > level && p[1] > level && p[2] > level;
      }
    return count;
  }
  // How many different colours the whole picture has (a blank frame has one or two).
  size_t DistinctColours() const {
    std::vector<uint32_t> seen;
    for (size_t i = 0; i < rgba.size(); i += 4 * 7)
      seen.push_back(uint32_t(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    std::sort(seen.begin(), seen.end());
    return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
  }
};

}  // namespace crtest
