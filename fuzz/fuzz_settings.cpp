// The player's settings file (this input): read, one setting changed, written back over it.
#include "engine/core/log.h"
#include "engine/settings/settings_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = crfuzz::Scratch() / "settings.json";
  static cr::Logger log;
  static bool ready = [] {
    log.SetEcho(false);
    return true;
  }();
  (void)ready;
  crfuzz::WriteInput(file, data, size);
  cr::SettingsFile settingsFile(file, log);
  cr::PlayerSettings settings;
  settingsFile.Load(settings);
  std::error_code ec;
  // Removed so that copies set aside for bad inputs do not pile up over many runs; a failed
  // removal is ignored.
  if (!settingsFile.damagedCopy().empty()) std::filesystem::remove(settingsFile.damagedCopy(), ec);
  // Flipped so that what is saved differs from what was loaded.
  settings.fullscreen = !settings.fullscreen;
  settings.keys.Bind(cr::DriveAction::Brake, 1, cr::Key::J);
  settingsFile.Save(settings);
  // The logger outlives the run, so its messages would otherwise add up from input to input.
  log.Clear();
  return 0;
}
