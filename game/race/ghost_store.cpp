/*
 * Keeps ghost runs on disk, one file per circuit. Saving encodes the run and wraps it in a record
 * with a kind and version; loading unwraps it with the same two constants, decodes it and checks
 * its circuit. A file whose contents fail any of these steps is moved aside, and the race goes on
 * without a ghost.
 */
#include "game/race/ghost_store.h"

#include "engine/core/log.h"
#include "engine/core/record_file.h"
#include "engine/core/text_file.h"

namespace {

constexpr char kKind[] = "CRGHOST1";
constexpr uint32_t kVersion = 1;

}  // namespace

std::filesystem::path GhostPath(const std::filesystem::path& saveFile, int circuit) {
  if (saveFile.empty()) return {};
  // A bare file name has no parent path, so "save.dat" and circuit 3 give
  // "./ghosts/circuit3.ghost".
  const std::filesystem::path folder = saveFile.has_parent_path() ? saveFile.parent_path() : ".";
  return folder / "ghosts" / ("circuit" + std::to_string(circuit) + ".ghost");
}

LoadedGhost LoadGhost(const std::filesystem::path& file, int circuit, cr::Logger& log) {
  LoadedGhost out;
  std::error_code ec;
  // Looks at the link itself, so a dangling link counts as present and goes on to the read, where
  // its failure is logged.
  if (file.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return out;
  std::string why;
  std::optional<std::string> bytes = cr::ReadTextFile(file, why);
  // A failed read says nothing about the contents, so the file stays where it is.
  if (!bytes) {
    log.Warning("ghost " + file.string() + " could not be read (" + why + "); racing without it");
    return out;
  }
  std::string problem;
  out.run = ReadGhost(*bytes, circuit, problem);
  if (out.run) return out;
  if (auto aside = cr::SetFileAside(file, why)) {
    out.setAside = *aside;
    log.Warning("ghost " + file.string() + " is damaged or foreign (" + problem + "); moved it to " + aside->string());
  } else {
    log.Warning("ghost " + file.string() + " is damaged or foreign (" + problem + ") and could not be moved aside (" +
                why + "); racing without it");
  }
  return out;
}

std::optional<GhostRun> ReadGhost(std::string_view bytes, int circuit, std::string& why, bool* damaged) {
  const cr::UnwrappedRecord record = cr::UnwrapRecord(bytes, kKind, kVersion);
  if (damaged) *damaged = record.problem == cr::RecordProblem::Damaged;
  if (record.problem != cr::RecordProblem::None) return why = record.why, std::nullopt;
  std::optional<GhostRun> run = DecodeGhostRun(record.body, why);
  if (!run) {
    // The frame was sound but the body was not, which still counts as damage; a wrong circuit
    // below leaves the flag false.
    if (damaged) *damaged = true;
    return std::nullopt;
  }
  if (run->circuit != circuit) {
    why = "it is the ghost of circuit " + std::to_string(run->circuit);
    return std::nullopt;
  }
  return run;
}

bool SaveGhost(const std::filesystem::path& file, const GhostRun& run, cr::Logger& log) {
  if (file.empty()) return false;
  std::string why;
  if (cr::WriteFileAtomically(file, cr::WrapRecord(kKind, kVersion, EncodeGhostRun(run)), why)) return true;
  log.Error("ghost could not be written: " + why);
  return false;
}
