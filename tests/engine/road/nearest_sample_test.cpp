// The cell search answers exactly what a scan of every sample answers, ties and far points included.
#include "engine/road/nearest_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

int Scan(const std::vector<cr::Vector3>& samples, const cr::Vector3& p) {
  float best = 1e30f;
  int at = -1;
  for (size_t i = 0; i < samples.size(); ++i) {
    const cr::Vector3 d = samples[i] - p;
    const float dd = glm::dot(d, d);
    if (dd < best) best = dd, at = static_cast<int>(i);
  }
  return at;
}

TEST(NearestSample, AgreesWithTheWholeScan) {
  // A lap of 0.75 m samples with a hill, crossing under itself like a figure of eight, and a repeated point.
  std::vector<cr::Vector3> samples;
  for (int i = 0; i < 2400; ++i) {
    const float t = static_cast<float>(i) / 2400 * 6.2831853f;
    samples.push_back({300 * std::sin(t), 8 * std::sin(2 * t), 150 * std::sin(2 * t)});
  }
  samples.push_back(samples[17]);
  cr::road::NearestSample grid;
  grid.Build(samples);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> near(-320, 320), height(-20, 20), far(-5000, 5000);
  for (int q = 0; q < 20000; ++q) {
    const cr::Vector3 p =
        q % 10 == 0 ? cr::Vector3{far(rng), height(rng), far(rng)} : cr::Vector3{near(rng), height(rng), near(rng) / 2};
    ASSERT_EQ(grid.Find(p), Scan(samples, p)) << p.x << " " << p.y << " " << p.z;
  }
  for (size_t i = 0; i < samples.size(); i += 97) EXPECT_EQ(grid.Find(samples[i]), Scan(samples, samples[i]));
  EXPECT_EQ(grid.Find(samples[17]), 17);  // the first of two equal samples
}

TEST(NearestSample, TiesAcrossCellEdgesGoToTheFirstSample) {
  // Samples half a metre either side of the 16 m cell edges, numbered from the far corner so the first of two
  // equally near ones is often in a cell the search reaches later; queries on a quarter-metre lattice, many
  // of them exactly between two samples, or on an edge.
  std::vector<cr::Vector3> samples;
  for (int i = 4; i >= 0; --i)
    for (int j = 4; j >= 0; --j)
      for (float side : {-0.5f, 0.5f})
        samples.push_back({16.f * static_cast<float>(i) + side, 0, 16.f * static_cast<float>(j) - side});
  cr::road::NearestSample grid;
  grid.Build(samples);
  for (float x = -4; x <= 70; x += 0.25f)
    for (float z = -4; z <= 70; z += 0.25f) ASSERT_EQ(grid.Find({x, 0, z}), Scan(samples, {x, 0, z})) << x << " " << z;
}

TEST(NearestSample, NoSamplesFindNothing) {
  cr::road::NearestSample grid;
  grid.Build({});
  EXPECT_EQ(grid.Find({0, 0, 0}), -1);
  grid.Build({{5, 0, 5}});
  EXPECT_EQ(grid.Find({-1e6f, 0, 1e6f}), 0);
}

}  // namespace
