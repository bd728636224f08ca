// project.json: layers, the scene table, the start scene.
#include "engine/core/project_settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = crfuzz::Scratch() / "project.json";
  crfuzz::WriteInput(file, data, size);
  cr::ProjectSettings settings;
  std::string error;
  // The lookups need loaded settings. The names are fixed, so an input that defines none of them
  // tests the not-found path too.
  if (settings.Load(file, error)) {
    settings.NameToLayer("UI");
    settings.GetMask({"Default", "Water"});
  }
  return 0;
}
