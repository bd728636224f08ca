#pragma once
// A small binary file the game keeps beside the save (a ghost, a replay): a kind tag, a format version and a
// checksum over the body, written to a side file and renamed over the old one, so a crash leaves either the old
// file or the new one, never half of one. A file that fails its checks is moved aside under a name that says
// so, as a damaged save is.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cr {

// `kind` is 8 characters ("CRGHOST1").
std::string WrapRecord(std::string_view kind, uint32_t version, std::string_view body);

enum class RecordProblem {
  None,
  Damaged,       // short, or the checksum does not match
  OtherKind,     // not a file of this kind
  OtherVersion,  // this kind, another format version
};

struct UnwrappedRecord {
  RecordProblem problem = RecordProblem::None;
  std::string why;   // for a message: "checksum mismatch", "format version 3, this game reads 1"
  std::string body;  // when problem is None
};

UnwrappedRecord UnwrapRecord(std::string_view bytes, std::string_view kind, uint32_t version);

// Writes `bytes` to "<path>.tmp", flushes it to the disk and renames it over `path` (making the folder first).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& why);

// Moves `path` to "<path>.damaged-<timestamp>" (or "-2", "-3"... when taken); the new path, or nullopt with `why`.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path, std::string& why);

uint32_t Crc32(std::string_view bytes);

}  // namespace cr
