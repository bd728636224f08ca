/*
 * Converts a replay to and from a compact run of fields wrapped in a record. EncodeReplay and
 * DecodeReplay walk the same fields in the same order with no tags between them, so a change to
 * one needs the same change to the other and a new kVersion. Both carry the last frame length and
 * the last value of each axis along, and store these only when they change. Read failures are
 * gathered in the reader and judged at the end, so the caller gets a whole replay or none.
 */
#include "engine/replay/replay_data.h"

#include <cmath>

#include "engine/core/byte_io.h"
#include "engine/core/record_file.h"

namespace cr {

namespace {

constexpr char kKind[] = "CRREPLAY";
constexpr uint32_t kVersion = 2;
constexpr size_t kMaxText = 1 << 16;

// A frame's first byte: what follows it.
constexpr uint8_t kNewDelta = 1, kSuspended = 2, kHasKeys = 4, kHasClicks = 8, kHasFrameClicks = 16;
constexpr int kDeviceShift = 5;  // two bits: the input device
// A key event's second byte.
constexpr uint8_t kRepeat = 1, kShift = 2, kCancelled = 4;
// A read's byte: the axis index in the low bits, and whether a new value follows (else the axis's last value).
constexpr uint8_t kNewValue = 0x80;

// Order and widths here are part of the format; ReadClock mirrors them field by field.
void WriteClock(ByteWriter& w, const Time& t) {
  w.F32(t.timeScale);
  w.F32(t.deltaTime);
  w.F32(t.unscaledDeltaTime);
  w.F32(t.fixedDeltaTime);
  w.F64(t.time);
  w.F64(t.unscaledTime);
  w.F64(t.fixedTime);
  w.U64(static_cast<uint64_t>(t.frameCount));
}

Time ReadClock(ByteReader& r) {
  Time t;
  t.timeScale = r.F32();
  t.deltaTime = r.F32();
  t.unscaledDeltaTime = r.F32();
  t.fixedDeltaTime = r.F32();
  t.time = r.F64();
  t.unscaledTime = r.F64();
  t.fixedTime = r.F64();
  t.frameCount = static_cast<int64_t>(r.U64());
  return t;
}

}  // namespace

// Suspended frames count as well, and a replay without frames gives 0.
double ReplayData::Seconds() const {
  double s = 0;
  for (const ReplayFrame& f : frames) s += f.unscaledDelta;
  return s;
}

std::string EncodeReplay(const ReplayData& replay) {
  ByteWriter w;
  w.Text(replay.gameVersion);
  w.Text(replay.scene);
  w.U8(replay.startedInFrame ? 1 : 0);
  WriteClock(w, replay.clock);
  w.F64(replay.fixedAccumulator);
  w.Text(replay.randomState);
  w.U32(static_cast<uint32_t>(replay.saveKeys.size()));
  for (const auto& [key, value] : replay.saveKeys) {
    w.Text(key);
    // The byte after the key tells the value's type: 0 for an integer, 1 for text.
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      w.U8(0);
      w.I32(*i);
    } else {
      w.U8(1);
      w.Text(std::get<std::string>(value));
    }
  }
  w.U32(static_cast<uint32_t>(replay.context.size()));
  for (const auto& [name, value] : replay.context) {
    w.Text(name);
    w.Text(value);
  }
  w.U32(static_cast<uint32_t>(replay.heldKeys.size()));
  for (uint8_t k : replay.heldKeys) w.U8(k);
  w.U32(static_cast<uint32_t>(replay.axes.size()));
  for (const std::string& a : replay.axes) w.Text(a);

  w.U32(static_cast<uint32_t>(replay.frames.size()));
  // No valid length is negative, so -1 makes the first frame store its own; the decoder has no
  // earlier one to repeat.
  double lastDelta = -1;
  // Zero on both sides at the start, so an axis whose first read is plain 0 costs no value bytes.
  std::vector<float> last(replay.axes.size(), 0.f);
  for (const ReplayFrame& f : replay.frames) {
    const bool newDelta = f.unscaledDelta != lastDelta;
    // Bits 0 to 4 say what follows and bits 5 and 6 hold the device: a new length, some keys and
    // device 2 give 1 + 4 + 64 = 69. Bit 7 stays clear, and DecodeReplay refuses a frame that sets
    // it.
    w.U8(static_cast<uint8_t>((newDelta ? kNewDelta : 0) | (f.suspended ? kSuspended : 0) |
                              (f.keys.empty() ? 0 : kHasKeys) | (f.clicks.empty() ? 0 : kHasClicks) |
                              (f.frameClicks.empty() ? 0 : kHasFrameClicks) | ((f.device & 3) << kDeviceShift)));
    if (newDelta) w.F64(lastDelta = f.unscaledDelta);
    if (!f.keys.empty()) {
      w.U32(static_cast<uint32_t>(f.keys.size()));
      for (const ReplayKeyEvent& k : f.keys) {
        // Bit 7 carries the press, so key codes have to stay below 128: key 5 is 0x85 going down
        // and 0x05 coming up.
        w.U8(static_cast<uint8_t>(k.key | (k.down ? 0x80 : 0)));
        w.U8(static_cast<uint8_t>((k.repeat ? kRepeat : 0) | (k.shift ? kShift : 0) | (k.cancelled ? kCancelled : 0)));
      }
    }
    for (const auto* clicks : {&f.clicks, &f.frameClicks}) {
      if (clicks->empty()) continue;
      w.U32(static_cast<uint32_t>(clicks->size()));
      for (const std::string& c : *clicks) w.Text(c);
    }
    w.U32(static_cast<uint32_t>(f.reads.size()));
    for (const auto& [axis, value] : f.reads) {
      // Bit for bit: -0 and 0 differ to the game as much as anything else.
      const bool same = axis < last.size() && std::signbit(value) == std::signbit(last[axis]) && value == last[axis];
      // Axis 2 changing to 0.5 and then read as 0.5 again gives 0x82 with four value bytes, then
      // 0x02 alone. A NaN is unequal even to itself, so it is stored at each read.
      w.U8(static_cast<uint8_t>(axis | (same ? 0 : kNewValue)));
      if (!same) {
        w.F32(value);
        if (axis < last.size()) last[axis] = value;
      }
    }
  }
  return WrapRecord(kKind, kVersion, w.bytes());
}

// Checks the wrapper, then the game version, which is the first field so that another build's
// replay is refused before the rest of its body is read.
DecodedReplay DecodeReplay(std::string_view bytes, const std::string& gameVersion) {
  DecodedReplay out;
  const UnwrappedRecord record = UnwrapRecord(bytes, kKind, kVersion);
  if (record.problem != RecordProblem::None) {
    out.damaged = record.problem == RecordProblem::Damaged;
    out.error = record.problem == RecordProblem::OtherKind ? "not a replay file" : record.why;
    if (record.problem == RecordProblem::OtherVersion) out.error = "a replay of another version (" + record.why + ")";
    return out;
  }
  ByteReader r(record.body);
  ReplayData d;
  d.gameVersion = r.Text(kMaxText);
  // A failed read of the version is not reported as a mismatch; it falls through to the damage
  // check at the end.
  if (r.ok() && d.gameVersion != gameVersion) {
    out.error = "a replay of another version of the game (" + (d.gameVersion.empty() ? "unknown" : d.gameVersion) +
                "; this is " + (gameVersion.empty() ? "unknown" : gameVersion) + ")";
    return out;
  }
  d.scene = r.Text(kMaxText);
  d.startedInFrame = r.U8() != 0;
  d.clock = ReadClock(r);
  d.fixedAccumulator = r.F64();
  d.randomState = r.Text(kMaxText);
  const uint32_t keys = r.Count(5);
  for (uint32_t i = 0; i < keys && r.ok(); ++i) {
    std::string key = r.Text(kMaxText);
    if (r.U8() == 0)
      d.saveKeys.emplace_back(std::move(key), r.I32());
    else
      d.saveKeys.emplace_back(std::move(key), r.Text(kMaxText));
  }
  const uint32_t context = r.Count(8);
  for (uint32_t i = 0; i < context && r.ok(); ++i) {
    // Read in a statement of its own, because C++ does not fix the order of argument evaluation
    // and two reads in one call could swap.
    std::string name = r.Text(kMaxText);
    d.context.emplace_back(std::move(name), r.Text(kMaxText));
  }
  const uint32_t held = r.Count(1);
  for (uint32_t i = 0; i < held && r.ok(); ++i) d.heldKeys.push_back(r.U8());
  const uint32_t axes = r.Count(4);
  for (uint32_t i = 0; i < axes && r.ok(); ++i) d.axes.push_back(r.Text(kMaxText));
  if (d.axes.size() > 0x7F) r.Fail();  // more axes than a read's byte can name

  // Five bytes is the least a frame takes: one of flags and four for the count of reads.
  const uint32_t frames = r.Count(5);
  double delta = 0;
  std::vector<float> last(d.axes.size(), 0.f);
  d.frames.reserve(frames);
  for (uint32_t i = 0; i < frames && r.ok(); ++i) {
    ReplayFrame f;
    const uint8_t flags = r.U8();
    if (flags & kNewDelta) delta = r.F64();
    f.unscaledDelta = delta;
    f.suspended = (flags & kSuspended) != 0;
    f.device = static_cast<uint8_t>((flags >> kDeviceShift) & 3);
    if (flags & 0x80) r.Fail();
    if (flags & kHasKeys) {
      const uint32_t n = r.Count(2);
      for (uint32_t k = 0; k < n && r.ok(); ++k) {
        const uint8_t b = r.U8();
        const uint8_t more = r.U8();
        f.keys.push_back({static_cast<uint8_t>(b & 0x7F), (b & 0x80) != 0, (more & kRepeat) != 0,
                          (more & kShift) != 0, (more & kCancelled) != 0});
      }
    }
    for (auto [flag, clicks] : {std::pair{kHasClicks, &f.clicks}, std::pair{kHasFrameClicks, &f.frameClicks}}) {
      if (!(flags & flag)) continue;
      const uint32_t n = r.Count(4);
      for (uint32_t k = 0; k < n && r.ok(); ++k) clicks->push_back(r.Text(kMaxText));
    }
    const uint32_t reads = r.Count(1);
    f.reads.reserve(reads);
    for (uint32_t k = 0; k < reads && r.ok(); ++k) {
      const uint8_t b = r.U8();
      const uint8_t axis = b & 0x7F;
      // Fail alone would not stop the indexing below, so the loop is left at once.
      if (axis >= last.size()) {
        r.Fail();
        break;
      }
      // Without the flag the axis repeats its last value, which may come from an earlier frame.
      if (b & kNewValue) last[axis] = r.F32();
      f.reads.emplace_back(axis, last[axis]);
    }
    if (!std::isfinite(f.unscaledDelta) || f.unscaledDelta < 0) r.Fail();
    d.frames.push_back(std::move(f));
  }
  // Bytes left over count as damage just as bytes that ran out do.
  if (!r.ok() || !r.atEnd()) {
    out.damaged = true;
    out.error = "its body does not match its counts";
    return out;
  }
  out.replay = std::move(d);
  return out;
}

}  // namespace cr
