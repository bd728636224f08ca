#pragma once
// A recorded time-trial run: the player's vehicle pose at a fixed rate of race time from the clock's start, the
// vehicle and its levels, and the race time at each checkpoint and at the finish. What the ghost car replays
// and the splits compare against.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

struct GhostPose {
  cr::Vector3 position{0, 0, 0};
  cr::Quaternion rotation{1, 0, 0, 0};
};

struct GhostRun {
  // Seconds of race time between samples: 25 a second, smooth once interpolated and about 40 KB a minute.
  static constexpr float kSampleStep = 0.04f;

  int32_t circuit = 0;
  int32_t vehicle = 0;  // GlobalVars::buggyElegido when it was driven
  int32_t accelLevel = 0;
  int32_t speedLevel = 0;
  std::string bestTime;  // the "circuitoTime" text of this run; a ghost counts only while the record says so
  float sampleStep = kSampleStep;
  std::vector<GhostPose> samples;  // sample i at race time i * sampleStep
  std::vector<float> checkpoints;  // race time at each checkpoint passed, in order
  float finishTime = 0;            // race time at the finish

  // The pose at race time `t`, between the two samples around it; the first before the start, nullopt after
  // the last (the ghost has finished) or when there are none.
  std::optional<GhostPose> PoseAt(float t) const;
  float Duration() const { return samples.empty() ? 0.f : sampleStep * static_cast<float>(samples.size() - 1); }
};

// The ghost file's body (see engine/core/record_file.h for the frame around it).
std::string EncodeGhostRun(const GhostRun& run);
// nullopt with `why` when the body does not hold a sound run (counts past the end, non-finite numbers...).
std::optional<GhostRun> DecodeGhostRun(std::string_view body, std::string& why);
