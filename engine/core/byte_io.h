#pragma once
// Little-endian fields for the game's binary records (ghosts, replays): a writer that appends and a reader
// that never reads past the end (a short record sets `ok` false and reads zeros from then on).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cr {

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    U32(u);
  }
  void F64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    U64(u);
  }
  void Text(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    bytes_.append(s);
  }
  const std::string& bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  uint8_t U8() {
    if (at_ >= bytes_.size()) return ok_ = false, 0;
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(U8()) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t u = U32();
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
  double F64() {
    uint64_t u = U64();
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
  // A text no longer than `maxLength`; a longer one marks the record bad.
  std::string Text(size_t maxLength) {
    const uint32_t n = U32();
    if (!ok_ || n > maxLength || n > bytes_.size() - at_) return ok_ = false, std::string();
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  // A count of items of `itemBytes` each that the rest of the record can hold; anything more marks it bad, so a
  // damaged count never makes a reader reserve gigabytes.
  uint32_t Count(size_t itemBytes) {
    const uint32_t n = U32();
    if (!ok_ || (itemBytes > 0 && n > (bytes_.size() - at_) / itemBytes)) return ok_ = false, 0;
    return n;
  }
  void Fail() { ok_ = false; }
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace cr
