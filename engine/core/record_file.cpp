/*
 * Frames bytes as a checked record and replaces or sets aside whole files. WrapRecord puts a fixed
 * 20-byte header before the body, and UnwrapRecord reads the same layout back, so the two must
 * change together. The file functions know nothing of that layout: a caller wraps a body first and
 * then passes the result to WriteFileAtomically.
 */
#include "engine/core/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/core/byte_io.h"
#include "engine/core/timestamp.h"

namespace cr {

namespace fs = std::filesystem;

namespace {

constexpr size_t kKindBytes = 8;
constexpr size_t kHeaderBytes = kKindBytes + 4 + 4 + 4;  // kind, version, body length, checksum

// Each entry is the result of eight single-bit CRC steps for one byte value, worked out ahead so
// that Crc32 can take a whole byte at a time.
std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// Cuts or pads the tag to exactly 8 bytes, so writing and checking use the same form. Tags that
// differ only after the eighth character count as the same kind.
std::string Kind(std::string_view kind) {
  std::string k(kind.substr(0, kKindBytes));
  k.resize(kKindBytes, ' ');
  return k;
}

// Flushes a file or folder to the disk; false with `why` on failure.
bool Sync(const fs::path& path, int flags, std::string& why) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return why = path.string() + ": " + std::strerror(errno), false;
  const bool ok = ::fsync(fd) == 0;
  if (!ok) why = path.string() + ": " + std::strerror(errno);
  ::close(fd);
  return ok;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string WrapRecord(std::string_view kind, uint32_t version, std::string_view body) {
  ByteWriter w;
  std::string out = Kind(kind);
  w.U32(version);
  w.U32(static_cast<uint32_t>(body.size()));
  w.U32(Crc32(body));
  out += w.bytes();
  out.append(body);
  return out;
}

UnwrappedRecord UnwrapRecord(std::string_view bytes, std::string_view kind, uint32_t version) {
  UnwrappedRecord r;
  // The kind is tested before the header size, so a short file with another tag is OtherKind, and
  // "cut short" is kept for files that begin with the right one.
  if (bytes.size() < kKindBytes || bytes.substr(0, kKindBytes) != Kind(kind)) {
    r.problem = RecordProblem::OtherKind;
    // The message drops the tag's eighth character: "CRGHOST1" gives "not a CRGHOST file".
    r.why = "not a " + std::string(kind.substr(0, kKindBytes - 1)) + " file";
    return r;
  }
  if (bytes.size() < kHeaderBytes) {
    r.problem = RecordProblem::Damaged;
    r.why = "cut short";
    return r;
  }
  ByteReader header(bytes.substr(kKindBytes, kHeaderBytes - kKindBytes));
  const uint32_t fileVersion = header.U32();
  const uint32_t length = header.U32();
  const uint32_t crc = header.U32();
  // Judged before the length and checksum, so a file of another version is reported as that even
  // if its body would fail too.
  if (fileVersion != version) {
    r.problem = RecordProblem::OtherVersion;
    r.why = "format version " + std::to_string(fileVersion) + ", this game reads " + std::to_string(version);
    return r;
  }
  const std::string_view body = bytes.substr(kHeaderBytes);
  // Extra bytes after the body count as damage, just as missing ones do.
  if (body.size() != length) {
    r.problem = RecordProblem::Damaged;
    r.why = "length " + std::to_string(body.size()) + " where the header says " + std::to_string(length);
    return r;
  }
  if (Crc32(body) != crc) {
    r.problem = RecordProblem::Damaged;
    r.why = "checksum mismatch";
    return r;
  }
  r.body = std::string(body);
  return r;
}

// The side file is flushed before the rename; otherwise a crash could leave the final name on data
// that never reached the disk. A failure up to the rename leaves the old file as it was, but if
// only the last folder flush fails, the result is false with the new file already in place.
bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string& why) {
  std::error_code ec;
  // A bare file name has no parent path, so the current folder stands in for it.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(folder, ec);
  if (ec) return why = folder.string() + ": " + ec.message(), false;
  const fs::path side = fs::path(path.string() + ".tmp");
  const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return why = side.string() + ": " + std::strerror(errno), false;
  size_t done = 0;
  // write may take fewer bytes than asked, so each pass goes on from `done`; after EINTR the same
  // piece is tried again.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = side.string() + ": " + std::strerror(errno);
      ::close(fd);
      fs::remove(side, ec);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  // Kept before close, which may set errno itself.
  const int syncError = errno;
  ::close(fd);
  if (!synced) {
    why = side.string() + ": " + std::strerror(syncError);
    fs::remove(side, ec);
    return false;
  }
  fs::rename(side, path, ec);
  if (ec) {
    why = path.string() + ": " + ec.message();
    fs::remove(side, ec);
    return false;
  }
  // The rename itself reaches the disk with the folder.
  return Sync(folder, O_RDONLY | O_DIRECTORY, why);
}

std::optional<fs::path> SetFileAside(const fs::path& path, std::string& why) {
  const std::string base = path.string() + ".damaged-" + FileTimestamp();
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // rename would replace an existing file, so taken names are passed over. symlink_status does
    // not follow links, so a dangling link counts as taken too.
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    fs::rename(path, candidate, ec);
    if (ec) return why = ec.message(), std::nullopt;
    return candidate;
  }
  why = "no free name beside it";
  return std::nullopt;
}

}  // namespace cr
