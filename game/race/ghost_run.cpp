/*
 * Turns a recorded run into bytes and back, and interpolates its poses for playback. The encoder
 * and decoder share one fixed field order with no tags, so a change to one must be made in the
 * other. The decoder rejects non-finite values, a step that is not positive and an empty sample
 * list, so PoseAt can rely on them for a decoded run.
 */
#include "game/race/ghost_run.h"

#include <cmath>

#include "engine/core/byte_io.h"

namespace {

constexpr size_t kMaxText = 64;
// Three position and four rotation floats of 4 bytes each, 28 in all; it must follow any change to
// what a sample stores.
constexpr size_t kSampleBytes = 7 * 4;

bool Finite(const GhostPose& p) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(p.position[i])) return false;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p.rotation[i])) return false;
  return true;
}

}  // namespace

std::optional<GhostPose> GhostRun::PoseAt(float t) const {
  if (samples.empty() || !(sampleStep > 0)) return std::nullopt;
  // Written negated so that NaN, like zero and negative times, gives the first pose and never
  // reaches the cast to an unsigned index.
  if (!(t > 0)) return samples.front();
  const float at = t / sampleStep;
  const size_t i = static_cast<size_t>(at);
  // With 3 samples 0.04 apart, t = 0.06 gives at = 1.5, so i = 1 and f = 0.5, halfway between
  // samples 1 and 2. At exactly 2 there is no next sample and the last pose is returned; beyond
  // that there is none.
  if (i + 1 >= samples.size()) {
    if (i + 1 == samples.size() && at == static_cast<float>(i)) return samples.back();
    return std::nullopt;
  }
  const float f = at - static_cast<float>(i);
  const GhostPose& a = samples[i];
  const GhostPose& b = samples[i + 1];
  GhostPose p;
  p.position = a.position + (b.position - a.position) * f;
  p.rotation = glm::slerp(a.rotation, b.rotation, f);
  return p;
}

std::string EncodeGhostRun(const GhostRun& run) {
  cr::ByteWriter w;
  w.I32(run.circuit);
  w.I32(run.vehicle);
  w.I32(run.accelLevel);
  w.I32(run.speedLevel);
  w.Text(run.bestTime);
  w.F32(run.sampleStep);
  w.F32(run.finishTime);
  w.U32(static_cast<uint32_t>(run.checkpoints.size()));
  for (float c : run.checkpoints) w.F32(c);
  w.U32(static_cast<uint32_t>(run.samples.size()));
  for (const GhostPose& p : run.samples) {
    for (int i = 0; i < 3; ++i) w.F32(p.position[i]);
    w.F32(p.rotation.w);
    w.F32(p.rotation.x);
    w.F32(p.rotation.y);
    w.F32(p.rotation.z);
  }
  return w.Take();
}

std::optional<GhostRun> DecodeGhostRun(std::string_view body, std::string& why) {
  cr::ByteReader r(body);
  GhostRun run;
  run.circuit = r.I32();
  run.vehicle = r.I32();
  run.accelLevel = r.I32();
  run.speedLevel = r.I32();
  run.bestTime = r.Text(kMaxText);
  run.sampleStep = r.F32();
  run.finishTime = r.F32();
  const uint32_t checkpoints = r.Count(4);
  for (uint32_t i = 0; i < checkpoints && r.ok(); ++i) run.checkpoints.push_back(r.F32());
  const uint32_t samples = r.Count(kSampleBytes);
  run.samples.reserve(samples);
  for (uint32_t i = 0; i < samples && r.ok(); ++i) {
    GhostPose p;
    for (int k = 0; k < 3; ++k) p.position[k] = r.F32();
    p.rotation.w = r.F32();
    p.rotation.x = r.F32();
    p.rotation.y = r.F32();
    p.rotation.z = r.F32();
    if (!Finite(p)) return why = "sample " + std::to_string(i) + " is not a number", std::nullopt;
    run.samples.push_back(p);
  }
  // The loops stop quietly when the reader fails, so the failure is reported here. Bytes left over
  // after the last sample are refused as well.
  if (!r.ok() || !r.atEnd()) return why = "its body does not match its counts", std::nullopt;
  // The negated test catches a NaN step, which would pass a plain "<= 0"; infinity passes it and
  // needs the finite test.
  if (!(run.sampleStep > 0) || !std::isfinite(run.sampleStep) || !std::isfinite(run.finishTime))
    return why = "its sample step or finish time is not a positive number", std::nullopt;
  for (float c : run.checkpoints)
    if (!std::isfinite(c)) return why = "a checkpoint time is not a number", std::nullopt;
  if (run.samples.empty()) return why = "it has no samples", std::nullopt;
  return run;
}
